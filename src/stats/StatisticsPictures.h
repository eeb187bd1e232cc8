#pragma once
#include "stats/StatisticsPasses.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;
class QPaintDevice;

// Drawings of the statistics window, on any paint device, so that the window, its "Save as..."
// and ostrelog-tool draw the same picture.

void DrawHeadingPicture(QPainter& painter, int width, int height, const HeadingStats& stats);

// The text column of the heading picture: each text with its top-left corner.
struct PlacedText {
    QPoint at;
    QString text;
};
std::vector<PlacedText> HeadingTexts(const HeadingStats& stats);
// Where texts stand in a font: one rectangle each, in order.
std::vector<QRect> TextRects(const std::vector<PlacedText>& texts, const QFontMetrics& metrics);
// The largest font (12 pixels down to 6) in which the column's texts neither touch each other
// nor reach the diagram.
QFont HeadingTextFont(const QFont& base, const std::vector<PlacedText>& texts,
                      QPaintDevice* device);

// The legend of the worked squares: its row (1 from the top under the caption), the ramp
// percentage of its box and its label. Distinct labels whatever the busiest square's count.
struct LegendStep {
    int row;
    int percent;
    QString label;
};
std::vector<LegendStep> WorkedSquaresLegend(int maxCount);

// The worked squares round the home square, then the legend. Returns the text of the label
// under the picture ("Number of locators: N").
QString DrawWorkedSquares(QPainter& painter, int width, int height, const QString& homeLocator,
                          const WorkedSquaresResult& squares);

// Map pictures: <folder>/<field>.gif; a null image when there is none.
QImage LoadFieldPicture(const QString& mapsFolder, const QString& field);
// The folder Maps below the home folder, else the shipped one.
QString MapsFolder();

// The QSO map: the field of the locator stretched over the box, the locator marked.
void DrawQsoMap(QPainter& painter, int width, int height, const QString& mapsFolder,
                const QString& locator);
// The worked map: the fields round the home field and the scoring QSOs' locators.
void DrawWorkedMap(QPainter& painter, int width, int height, const QString& mapsFolder,
                   const QString& homeLocator, const std::vector<QsoRecord>& qsos);

// The picture as GIF bytes, reduced to a palette without dithering (flat colours stay exact).
std::optional<QByteArray> GifBytes(const QImage& image);
// Writes the picture as a GIF through a temporary file, so that an earlier file is kept when
// the write fails. False with the message for the operator ("Cannot write PATH: No space left
// on device").
bool WriteGif(const QImage& image, const QString& path, QString* error = nullptr);
