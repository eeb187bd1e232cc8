#pragma once
#include <QByteArray>
#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

// Field pictures drawn from a world map in TopoJSON (world-atlas: the objects "land" and
// "countries"), in degrees: one picture a Maidenhead field, 20 degrees of longitude by 10 of
// latitude, north up, linear in longitude and latitude.
class WorldMap {
  public:
    static constexpr int FieldWidth = 480; // 24 pixels a degree both ways
    static constexpr int FieldHeight = 240;
    static inline const QRgb Sea = qRgb(165, 205, 240);
    static inline const QRgb Land = qRgb(235, 225, 190);
    static inline const QRgb Border = qRgb(120, 90, 70);
    static inline const QRgb Rule = qRgb(128, 128, 128);

    // Empty with a reason when the text is not TopoJSON with those objects.
    static std::optional<WorldMap> fromTopoJson(const QByteArray& json, QString* error = nullptr);

    // The field's picture: sea, land, coasts and borders, the squares ruled. hasLand tells
    // whether any land shows.
    QImage drawField(const QString& field, bool* hasLand = nullptr) const;

  private:
    struct Shape {
        std::vector<QPolygonF> rings; // longitude, latitude
        QRectF bounds;
    };
    std::vector<Shape> land_;
    std::vector<Shape> lines_; // every arc of the countries: coasts and borders
};
