#pragma once
#include "stats/StatisticsPasses.h"

#include <QImage>
#include <QString>

class QPainter;

// Drawings of the statistics window, on any paint device, so that the window, its "Save as..."
// and ostrelog-tool draw the same picture.

void DrawHeadingPicture(QPainter& painter, int width, int height, const HeadingStats& stats);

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

// Reduces the picture to a palette with error diffusion and writes it as a GIF. False with a
// reason when the file cannot be written.
bool WriteGif(const QImage& image, const QString& path, QString* error = nullptr);
