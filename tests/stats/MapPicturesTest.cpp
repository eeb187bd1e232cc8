#include "stats/MapPictures.h"
#include "stats/StatisticsPictures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A quantized topology (as world-atlas writes it) with one square island from 10.5 E to 12.5 E
// and 44.5 N to 46.5 N, its ring made of two arcs, one of them used reversed.
const char* const Island = R"({
  "type": "Topology",
  "transform": {"scale": [0.5, 0.5], "translate": [0, 0]},
  "objects": {
    "land": {"type": "GeometryCollection",
             "geometries": [{"type": "MultiPolygon", "arcs": [[[0, -2]]]}]},
    "countries": {"type": "GeometryCollection",
                  "geometries": [{"type": "Polygon", "arcs": [[0, -2]]}]}
  },
  "arcs": [
    [[21, 89], [4, 0], [0, 4]],
    [[21, 89], [0, 4], [4, 0]]
  ]
})";

// Pixel of a longitude and latitude on a field picture whose south-west corner is given.
QPoint pixel(double lon, double lat, double west, double south) {
    return QPoint(int((lon - west) * 24), int((south + 10 - lat) * 24));
}

} // namespace

TEST(WorldMap, FieldPictureFromTopoJson) {
    QString error;
    const auto map = WorldMap::fromTopoJson(Island, &error);
    ASSERT_TRUE(map) << error.toStdString();
    bool hasLand = false;
    const QImage jn = map->drawField("JN", &hasLand);
    ASSERT_EQ(jn.size(), QSize(480, 240));
    EXPECT_TRUE(hasLand);
    const struct {
        double lon, lat;
        QRgb colour;
    } points[] = {
        {11.3, 45.3, WorldMap::Land}, {10.7, 44.7, WorldMap::Land}, {10.3, 45.3, WorldMap::Sea},
        {11.3, 46.8, WorldMap::Sea},  {13, 43.3, WorldMap::Sea},
    };
    for (const auto& p : points)
        EXPECT_EQ(jn.pixel(pixel(p.lon, p.lat, 0, 40)), p.colour) << p.lon << " " << p.lat;
    // The coast is drawn, and the squares are ruled every 2 and 1 degrees.
    const QPoint coast = pixel(11.5, 46.5, 0, 40);
    bool coastDrawn = false;
    for (int dy = -1; dy <= 1; ++dy)
        coastDrawn = coastDrawn || jn.pixel(coast + QPoint(0, dy)) == WorldMap::Border;
    EXPECT_TRUE(coastDrawn);
    EXPECT_EQ(jn.pixel(48, 10), WorldMap::Rule);
    EXPECT_EQ(jn.pixel(10, 24), WorldMap::Rule);

    map->drawField("AA", &hasLand);
    EXPECT_FALSE(hasLand);
    EXPECT_TRUE(map->drawField("SA").isNull());

    EXPECT_FALSE(WorldMap::fromTopoJson("{\"type\": \"Topology\", \"objects\": {}}", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WorldMap::fromTopoJson("not json"));
}

TEST(WorldMap, ShippedFieldJnShowsTheAdriaticCoast) {
    const QString path = QStringLiteral(OSTRELOG_DATA_DIR) + "/Maps/JN.gif";
    const QImage jn = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(jn.isNull()) << "tools/make-maps writes " << path.toStdString();
    ASSERT_EQ(jn.size(), QSize(480, 240));
    const struct {
        const char* place;
        double lon, lat;
        QRgb colour;
    } points[] = {
        {"Ljubljana", 14.5, 46.05, WorldMap::Land},
        {"Rome", 12.5, 41.9, WorldMap::Land},
        {"Zagreb", 15.95, 45.85, WorldMap::Land},
        {"between Ancona and Split", 15.1, 43.1, WorldMap::Sea},
        {"off Bari", 17.5, 41.6, WorldMap::Sea},
        {"Tyrrhenian Sea", 11.0, 40.5, WorldMap::Sea},
    };
    for (const auto& p : points)
        EXPECT_EQ(jn.pixel(pixel(p.lon, p.lat, 0, 40)) & 0xffffff, p.colour & 0xffffff) << p.place;
    // Every shipped picture covers one field at the same size.
    const QImage io = QImage(QStringLiteral(OSTRELOG_DATA_DIR) + "/Maps/IO.gif");
    EXPECT_EQ(io.size(), QSize(480, 240));
}
