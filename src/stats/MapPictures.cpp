/*
 * Builds a WorldMap from TopoJSON text and draws one Maidenhead field from it. Parsing decodes the
 * shared arcs into polygons in degrees, assembles the "land" geometry into filled shapes made of
 * rings, and keeps each arc that the "countries" geometry uses as a separate line, every shape
 * with its bounding box. Drawing maps the field's 20 by 10 degrees onto the fixed picture size. It
 * fills the land shapes and strokes the lines whose boxes meet the field, checks the result for
 * land pixels, and then rules the squares on top.
 */
#include "MapPictures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <set>

namespace {

using Arcs = std::vector<QPolygonF>;

// Arcs are quantized and delta-encoded; the transform gives degrees.
Arcs decodeArcs(const QJsonObject& topology) {
    const QJsonObject transform = topology["transform"].toObject();
    const QJsonArray scale = transform["scale"].toArray();
    const QJsonArray translate = transform["translate"].toArray();
    // Without a transform the points are taken as absolute degrees, with no delta decoding.
    const bool quantized = !transform.isEmpty();
    const double sx = quantized ? scale[0].toDouble() : 1, sy = quantized ? scale[1].toDouble() : 1;
    const double tx = quantized ? translate[0].toDouble() : 0;
    const double ty = quantized ? translate[1].toDouble() : 0;
    Arcs arcs;
    for (const QJsonValue& arcValue : topology["arcs"].toArray()) {
        QPolygonF arc;
        // The running position restarts at zero for each arc.
        double x = 0, y = 0;
        for (const QJsonValue& p : arcValue.toArray()) {
            const QJsonArray xy = p.toArray();
            if (quantized) {
                // Each quantized point is an offset from the one before it, and the running sum is
                // scaled and shifted. With scale 0.1 and translate -180, deltas of 10 and then 5
                // give x 10 and 15, so longitudes -179 and -178.5.
                x += xy[0].toDouble();
                y += xy[1].toDouble();
                arc << QPointF(x * sx + tx, y * sy + ty);
            } else {
                arc << QPointF(xy[0].toDouble(), xy[1].toDouble());
            }
        }
        arcs.push_back(arc);
    }
    return arcs;
}

QPolygonF arcAt(const Arcs& arcs, int index) {
    // A negative index n names arc ~n walked backwards: -1 is arc 0 reversed and -3 is arc 2
    // reversed.
    const bool reversed = index < 0;
    const size_t i = size_t(reversed ? ~index : index);
    // An index past the decoded arcs gives an empty arc, which adds nothing to a ring.
    if (i >= arcs.size()) return {};
    QPolygonF arc = arcs[i];
    if (reversed) std::reverse(arc.begin(), arc.end());
    return arc;
}

QPolygonF ring(const Arcs& arcs, const QJsonArray& indices) {
    QPolygonF r;
    // The arcs are joined in the listed order, and the point at each join is kept once.
    for (const QJsonValue& v : indices) {
        const QPolygonF arc = arcAt(arcs, v.toInt());
        // Each arc starts where the last one ended.
        for (qsizetype i = r.isEmpty() ? 0 : 1; i < arc.size(); ++i)
            r << arc[i];
    }
    return r;
}

// The polygons of a geometry (Polygon, MultiPolygon or a collection of them).
void collectPolygons(const Arcs& arcs, const QJsonObject& geometry,
                     std::vector<std::vector<QPolygonF>>& out) {
    // Any type other than the three handled adds nothing.
    const QString type = geometry["type"].toString();
    if (type == "GeometryCollection") {
        for (const QJsonValue& g : geometry["geometries"].toArray())
            collectPolygons(arcs, g.toObject(), out);
        return;
    }
    // The first ring of a polygon is its outer boundary and the rest are holes, which the odd-even
    // fill cuts out when drawing.
    auto polygon = [&](const QJsonArray& rings) {
        std::vector<QPolygonF> p;
        for (const QJsonValue& r : rings)
            p.push_back(ring(arcs, r.toArray()));
        out.push_back(std::move(p));
    };
    if (type == "Polygon") polygon(geometry["arcs"].toArray());
    if (type == "MultiPolygon")
        for (const QJsonValue& p : geometry["arcs"].toArray())
            polygon(p.toArray());
}

// Every arc index a geometry uses.
void collectArcs(const QJsonValue& value, std::set<int>& out) {
    // Each number is an arc index, and a reversed index is mapped back to its arc, so every arc
    // enters the set once, whichever way it is used.
    if (value.isDouble()) {
        const int i = value.toInt();
        out.insert(i < 0 ? ~i : i);
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            collectArcs(v, out);
    } else if (value.isObject()) {
        const QJsonObject o = value.toObject();
        // Only the "arcs" and "geometries" members are searched, so numbers held in other members
        // are never taken as indices.
        collectArcs(o["arcs"], out);
        collectArcs(o["geometries"], out);
    }
}

QRectF boundsOf(const std::vector<QPolygonF>& rings) {
    // The box starts as a null rectangle, which united ignores, so the result is the joint box of
    // the rings.
    QRectF b;
    for (const QPolygonF& r : rings)
        b = b.united(r.boundingRect());
    return b;
}

} // namespace

std::optional<WorldMap> WorldMap::fromTopoJson(const QByteArray& json, QString* error) {
    // error is written only when a pointer is given.
    auto fail = [&](const QString& why) -> std::optional<WorldMap> {
        if (error) *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Valid JSON whose top level is an array is refused here as well.
    if (!doc.isObject()) return fail("not JSON: " + parseError.errorString());
    const QJsonObject topology = doc.object();
    if (topology["type"].toString() != "Topology") return fail("not a TopoJSON topology");
    const QJsonObject objects = topology["objects"].toObject();
    if (!objects.contains("land") || !objects.contains("countries"))
        return fail("the topology has no \"land\" and \"countries\" objects");
    // The arcs are decoded once and shared by the land shapes and the lines.
    const Arcs arcs = decodeArcs(topology);
    WorldMap map;
    std::vector<std::vector<QPolygonF>> polygons;
    collectPolygons(arcs, objects["land"].toObject(), polygons);
    for (auto& p : polygons)
        map.land_.push_back(Shape{p, boundsOf(p)});
    std::set<int> used;
    collectArcs(objects["countries"], used);
    // The set yields indices in ascending order, so the lines follow arc order with no duplicates;
    // an index past the arcs is dropped.
    for (int i : used)
        if (size_t(i) < arcs.size())
            map.lines_.push_back(Shape{{arcs[size_t(i)]}, arcs[size_t(i)].boundingRect()});
    return map;
}

QImage WorldMap::drawField(const QString& field, bool* hasLand) const {
    if (hasLand) *hasLand = false;
    const QString f = field.toUpper();
    // Only two letters from A to R, in either case, name a field; anything else gives a null image
    // and leaves hasLand false.
    if (f.size() != 2 || f[0] < 'A' || f[0] > 'R' || f[1] < 'A' || f[1] > 'R') return {};
    // Example: "JO" gives west -180 + 20·9 = 0 and south -90 + 10·14 = 50.
    const double west = -180.0 + 20.0 * (f[0].unicode() - 'A');
    const double south = -90.0 + 10.0 * (f[1].unicode() - 'A');
    // Shapes are tested against the field widened by half a degree on each side, so shapes lying
    // just outside it are still drawn.
    const QRectF area(west - 0.5, south - 0.5, 21, 11);
    QImage image(FieldWidth, FieldHeight, QImage::Format_RGB32);
    image.fill(Sea);
    QPainter p(&image);
    // Degrees to pixels: east to the right, north up.
    const double kx = FieldWidth / 20.0, ky = FieldHeight / 10.0;
    // kx and ky are both 24. Longitude west maps to x 0 and west + 20 to x 480; latitude south +
    // 10 maps to y 0 and south to y 240.
    p.setTransform(QTransform(kx, 0, 0, -ky, -west * kx, (south + 10.0) * ky));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Land));
    for (const Shape& s : land_) {
        if (!s.bounds.intersects(area)) continue;
        QPainterPath path;
        // Odd-even fill leaves a polygon's holes unfilled.
        path.setFillRule(Qt::OddEvenFill);
        for (const QPolygonF& r : s.rings)
            path.addPolygon(r);
        p.drawPath(path);
    }
    QPen line(QColor(Border), 0); // cosmetic: one pixel whatever the scale
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    for (const Shape& s : lines_)
        if (s.bounds.intersects(area)) p.drawPolyline(s.rings.front());
    // The rules below are drawn in pixels, so the transform is cleared first.
    p.resetTransform();
    if (hasLand) {
        // The scan runs before the grey rules are drawn, so they never hide land. The alpha byte
        // is masked off, and the scan stops at the first pixel in the land colour.
        for (int y = 0; y < image.height() && !*hasLand; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((row[x] & 0xffffff) == (Land & 0xffffff)) {
                    *hasLand = true;
                    break;
                }
        }
    }
    // The squares: ten by ten, 2 degrees by 1.
    p.setPen(QColor(Rule));
    for (int i = 1; i < 10; ++i) {
        // Nine lines each way, every 48 pixels across and every 24 down, split the field into its
        // ten by ten squares.
        p.drawLine(i * FieldWidth / 10, 0, i * FieldWidth / 10, FieldHeight - 1);
        p.drawLine(0, i * FieldHeight / 10, FieldWidth - 1, i * FieldHeight / 10);
    }
    return image;
}
