/*
 * Draws the statistics window's heading diagram, worked-squares chart and field maps with a
 * QPainter onto any paint device, and turns a finished picture into GIF bytes. The heading picture
 * lays out its text column with HeadingTexts and picks a font with HeadingTextFont, which tests
 * candidate sizes through TextRects. It then draws the compass and one ray per degree, scaled by
 * the HeadingStats maximum. Both map drawings fetch field pictures through LoadFieldPicture, whose
 * process-wide cache they share. GifBytes reduces an RGB32 copy of the image to at most 256
 * palette entries with exactPalette and streams it through giflib into a QByteArray, which
 * WriteGif hands to FileWrite::replace.
 */
#include "StatisticsPictures.h"

#include "core/Rounding.h"
#include "platform/FileWrite.h"
#include "platform/Platform.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gif_lib.h>
#include <limits>
#include <numbers>

namespace {

// Every rounding to a pixel or to a printed whole number in this file goes through here, so one
// rounding rule applies throughout; for example, 15.4 gives 15.
int nearestInt(double x) {
    return int(RoundHalfEven(x));
}

// Text with its top-left corner at (x, y), as the pictures place their captions.
void textAt(QPainter& p, int x, int y, const QString& text) {
    // QPainter::drawText takes the baseline, so the font's ascent is added to turn the top-left
    // corner into a baseline.
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

// Prints up to twelve significant digits with trailing zeros dropped: a percentage of 12.5 prints
// as 12.5 and 12.0 as 12.
QString plain(double value) {
    return QString::number(value, 'g', 12);
}

} // namespace

// The header and scale rows sit 15 pixels apart from y 5. Below them come three blocks of four
// rows, 75 pixels apart from y 95, one block per best heading. Labels stand at x 4, or at x 50 for
// the scale names, and values at x 100. The half window is rounded from half the antenna angle: an
// angle of 30 prints as ± 15.
std::vector<PlacedText> HeadingTexts(const HeadingStats& s) {
    std::vector<PlacedText> t;
    const int x = 4;
    auto add = [&](int ax, int ay, const QString& text) { t.push_back({QPoint(ax, ay), text}); };
    add(x, 5, "(QRB/QTF)/Sum points(%)");
    add(x, 20, "Scale:");
    add(50, 20, "- max");
    add(100, 20, "= " + QString::number(s.max) + "%");
    add(50, 35, "- mid");
    add(100, 35, "= " + QString::number(s.mid) + "%");
    add(50, 50, "- min");
    add(100, 50, "= " + QString::number(s.min) + "%");
    add(x, 65, "Antena angle");
    add(100, 65, "= " + QString::number(s.angle) + QChar(0xB0));
    const int half = nearestInt(s.angle / 2.0);
    for (int k = 0; k < 3; ++k) {
        const int y0 = 95 + 75 * k;
        const QString heading = QString::number(s.best[size_t(k)]);
        add(x, y0, "QTF max " + QString::number(k + 1));
        add(100, y0, "= " + heading + QChar(0xB0));
        add(x, y0 + 15,
            "Pts in " + heading + " " + QChar(0xB1) + " " + QString::number(half) + QChar(0xB0));
        add(100, y0 + 15, "= " + plain(s.bestPercent(k)) + " %");
        add(x, y0 + 30, "Average QRB");
        add(100, y0 + 30, "= " + QString::number(s.bestAverage(k)) + " km");
        add(x, y0 + 45, "QSOs");
        add(100, y0 + 45, "= " + QString::number(s.bestCount[size_t(k)]));
    }
    return t;
}

// Each rectangle starts at the text's top-left corner, the same corner textAt draws from, and is
// as wide as the text's advance and as tall as the font's line height.
std::vector<QRect> TextRects(const std::vector<PlacedText>& texts, const QFontMetrics& fm) {
    std::vector<QRect> rects;
    for (const PlacedText& t : texts)
        rects.emplace_back(t.at, QSize(fm.horizontalAdvance(t.text), fm.height()));
    return rects;
}

QFont HeadingTextFont(const QFont& base, const std::vector<PlacedText>& texts,
                      QPaintDevice* device) {
    // The column's places are fixed 15 pixels apart and 50 wide: the font shrinks until no
    // text runs into its neighbour or into the diagram.
    QFont font = base;
    // When no size from 12 down to 6 pixels is clear, the loop ends with 6 pixels set, and that
    // font is returned anyway.
    for (int pixels = 12; pixels >= 6; --pixels) {
        font.setPixelSize(pixels);
        const std::vector<QRect> rects = TextRects(texts, QFontMetrics(font, device));
        bool clear = true;
        for (size_t i = 0; clear && i < rects.size(); ++i) {
            // Right edges must stay below x 158, which leaves a gap before the diagram's frame at
            // x 160.
            clear = rects[i].right() < 158;
            for (size_t j = i + 1; clear && j < rects.size(); ++j)
                clear = !rects[i].intersects(rects[j]);
        }
        if (clear) break;
    }
    return font;
}

void DrawHeadingPicture(QPainter& p, int width, int height, const HeadingStats& s) {
    // The save and restore pair leaves the caller's pen, brush and font as they were.
    p.save();
    p.fillRect(0, 0, width, height, Qt::white);
    p.setPen(Qt::black);
    const std::vector<PlacedText> texts = HeadingTexts(s);
    const QFont base = p.font();
    p.setFont(HeadingTextFont(base, texts, p.device()));
    for (const PlacedText& t : texts)
        textAt(p, t.at.x(), t.at.y(), t.text);
    // The compass letters use the painter's original font, not the shrunk column font.
    p.setFont(base);
    p.drawLine(4, 85, 156, 85);
    for (int k = 0; k < 3; ++k)
        p.drawLine(4, 95 + 75 * k + 65, 156, 95 + 75 * k + 65);

    p.drawRect(160, 0, width - 160 - 1, height - 1);
    const HeadingGeometry g = HeadingDiagram(width, height);
    const QFontMetrics fm = p.fontMetrics();
    const int diagramMiddle = 160 + (width - 160) / 2;
    // N and S are centred on the middle of the frame and set one pixel outside the outer circle,
    // with N a full line height above it.
    textAt(p, diagramMiddle - fm.horizontalAdvance("N") / 2, g.cy - g.radius - 1 - fm.height(),
           "N");
    textAt(p, diagramMiddle - fm.horizontalAdvance("S") / 2, g.cy + g.radius + 1, "S");
    const int middleY = (height - fm.height()) / 2;
    textAt(p, g.cx - g.radius - 1 - fm.horizontalAdvance("W"), middleY, "W");
    textAt(p, g.cx + g.radius + 1, middleY, "E");

    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(g.cx, g.cy), g.radius, g.radius);
    // The inner circle marks half the radius, rounded.
    const int inner = nearestInt(g.radius / 2.0);
    p.drawEllipse(QPoint(g.cx, g.cy), inner, inner);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // Draws dotted diameters every 30 degrees; each line joins the point at deg with the opposite
    // point through the centre.
    for (int deg = 0; deg <= 180; deg += 30) {
        const double a = deg * std::numbers::pi / 180.0;
        const int dx = nearestInt(g.radius * std::cos(a)), dy = nearestInt(g.radius * std::sin(a));
        p.drawLine(g.cx + dx, g.cy - dy, g.cx - dx, g.cy + dy);
    }
    p.setPen(Qt::black);
    // Degree i is measured clockwise from north, so x grows with sin and y shrinks with cos,
    // because screen y points down. A ray's length is its percentage over the scale maximum times
    // the radius: 4.5 % against a max of 9 on a radius of 120 gives 60 pixels.
    for (int i = 0; i < 360; ++i) {
        // A scale of 0 (nothing worked) draws no rays instead of dividing by it.
        const int length = s.max == 0 ? 0 : nearestInt(s.percent[size_t(i)] / s.max * g.radius);
        // Headings whose rays round to less than one pixel are skipped.
        if (length == 0) continue;
        const double a = i * std::numbers::pi / 180.0;
        p.drawLine(g.cx, g.cy, g.cx + nearestInt(length * std::sin(a)),
                   g.cy - nearestInt(length * std::cos(a)));
    }
    p.restore();
}

QString DrawWorkedSquares(QPainter& p, int width, int height, const QString& homeLocator,
                          const WorkedSquaresResult& r) {
    p.save();
    p.fillRect(0, 0, width, height, Qt::white);
    QFont font("Arial", 12);
    p.setFont(font);
    const QFontMetrics fm(font, p.device());
    // Each cell is the size of "MM00" in 12-point Arial, and the home cell is centred in the box.
    const int w = fm.horizontalAdvance("MM00"), h = fm.height();
    const int x0 = nearestInt((width - w) / 2.0), y0 = nearestInt((height - h) / 2.0);
    const QString home = homeLocator.left(4).toUpper();
    for (const WorkedSquare& sq : r.squares) {
        const auto d = SquareOffset(home, sq.square);
        // Squares whose offset from the home square cannot be computed are left out of the
        // picture.
        if (!d) continue;
        const QColor colour = QColor::fromRgb(RampColour(sq.percent));
        // The north offset is subtracted because screen y grows downwards: a square one east and
        // two north lands at (x0 + w, y0 - 2h).
        const QRect cell(x0 + d->x() * w, y0 - d->y() * h, w, h);
        p.fillRect(cell, colour);
        p.setPen(colour);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        // A worked home square is named once, in bold, below.
        if (*d != QPoint(0, 0))
            textAt(p, cell.left() + nearestInt(w / 10.0), cell.top(), sq.square);
    }
    // The home cell is outlined and named in bold whether or not it was worked, as long as the
    // home square itself has a valid offset.
    if (SquareOffset(home, home)) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(x0, y0, w - 1, h - 1);
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        textAt(p, x0 + nearestInt(w / 10.0), y0, home);
        p.setFont(font);
    }

    p.setPen(Qt::black);
    const QRect caption = fm.boundingRect("QSO's in UL");
    // Painted after the cells, so a cell reaching under the caption is covered there.
    p.fillRect(QRect(10, 10, caption.width(), fm.height()), Qt::white);
    textAt(p, 10, 10, "QSO's in UL");
    const int g = fm.height(), v = fm.horizontalAdvance("100%");
    // Legend rows start at row 1, one line height apart below the caption. Each box is as wide as
    // "100%" plus a tenth of that on both sides, and its label is indented by that tenth.
    for (const LegendStep& step : WorkedSquaresLegend(r.maxCount)) {
        const int k = step.row;
        const QRect box(QPoint(10, 10 + k * g),
                        QPoint(10 + v + 2 * nearestInt(v / 10.0) - 1, 10 + (k + 1) * g - 1));
        p.fillRect(box, QColor::fromRgb(RampColour(step.percent)));
        textAt(p, 10 + nearestInt(v / 10.0), 10 + k * g, step.label);
    }
    p.restore();
    return "Number of locators: " + QString::number(r.distinct);
}

// A maxCount of 23 gives ten boxes at 10 % to 100 %, labelled < 2, < 5 and so on up to < 23. A
// maxCount of 4 gives four boxes at 25, 50, 75 and 100 %, labelled 1 to 4. A maxCount of 0 gives
// no steps and never divides.
std::vector<LegendStep> WorkedSquaresLegend(int maxCount) {
    std::vector<LegendStep> steps;
    if (maxCount >= 10) {
        // Tenths of the busiest square: at least one QSO apart, so every label differs.
        for (int k = 1; k <= 10; ++k)
            steps.push_back({k, 10 * k, "< " + QString::number(nearestInt(maxCount * k / 10.0))});
        return steps;
    }
    // Fewer QSOs than steps: one step a count, in the very colour its squares get.
    for (int n = 1; n <= maxCount; ++n)
        steps.push_back({n, nearestInt(double(n) / maxCount * 100.0), QString::number(n)});
    return steps;
}

QImage LoadFieldPicture(const QString& mapsFolder, const QString& field) {
    // Pictures are read once; typing a locator repaints the map at every keystroke.
    static QHash<QString, QImage> cache;
    // Anything but a two-character field gives a null image without touching the disk.
    if (field.size() != 2) return {};
    const QString path = mapsFolder + "/" + field.toUpper() + ".gif";
    const auto it = cache.constFind(path);
    if (it != cache.constEnd()) return *it;
    QImage image(path);
    if (!image.isNull()) cache.insert(path, image);
    return image;
}

QString MapsFolder() {
    return Platform::dataFile("Maps");
}

void DrawQsoMap(QPainter& p, int width, int height, const QString& mapsFolder,
                const QString& locator) {
    // Boxes of 10 pixels or less, and locators shorter than a field, draw nothing over the
    // caller's background.
    if (width <= 10 || height <= 10 || locator.size() < 2) return;
    const QString field = locator.left(2).toUpper();
    const QImage picture = LoadFieldPicture(mapsFolder, field);
    if (picture.isNull()) return;
    const QRect r = QsoMapRect(width, height, picture.width(), picture.height());
    p.drawImage(r, picture);
    // The picture is shown for any locator of two characters or more, but the mark needs a full
    // six-character locator.
    if (locator.size() != 6) return;
    const auto point = PlaceOnField(locator, field, r.x(), r.y(), r.width(), r.height());
    if (!point) return;
    p.save();
    p.setPen(Qt::black);
    p.setBrush(QColor(0, 255, 0));
    p.drawEllipse(*point, 4, 4);
    p.restore();
}

void DrawWorkedMap(QPainter& p, int width, int height, const QString& mapsFolder,
                   const QString& homeLocator, const std::vector<QsoRecord>& qsos) {
    // The home field's picture sets the tile size for every neighbour; without that picture
    // nothing is drawn.
    const QString field = homeLocator.left(2).toUpper();
    const QImage home = LoadFieldPicture(mapsFolder, field);
    if (home.isNull()) return;
    const int w = home.width(), h = home.height();
    const WorkedMapLayout l = WorkedMapTiles(width, height, w, h);
    // Tiles run from -columns to +columns east and from -rows to +rows north of home, with north
    // upwards. Fields outside A to R come back empty, and missing pictures leave gaps.
    for (int dx = -l.columns; dx <= l.columns; ++dx)
        for (int dy = -l.rows; dy <= l.rows; ++dy) {
            const QString neighbour = NeighbourField(field, dx, dy);
            if (neighbour.isEmpty()) continue;
            const QImage tile = LoadFieldPicture(mapsFolder, neighbour);
            if (!tile.isNull()) p.drawImage(l.ox + dx * w, l.oy - dy * h, tile);
        }
    p.save();
    const QColor green(0, 128, 0);
    p.setPen(green);
    p.setBrush(green);
    for (const QsoRecord& q : qsos) {
        // Only QSOs with points are marked, placed against the home tile's corner and size.
        if (q.QSO_points <= 0) continue;
        const auto point = PlaceOnField(q.Received_WWL, field, l.ox, l.oy, w, h);
        if (point) p.drawEllipse(*point, 2, 2);
    }
    p.restore();
}

namespace {

// The palette of a picture without dithering: drawn pictures hold a few flat colours, which
// must stay exact; with more than 256 colours (smoothed edges, map tiles) the 256 most
// frequent ones are kept and every other colour takes its nearest.
QImage exactPalette(const QImage& rgb) {
    // Alpha is forced to opaque so that colours differing only in alpha count as one entry.
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xFF000000u];
    }
    std::vector<std::pair<qint64, QRgb>> byCount;
    byCount.reserve(size_t(counts.size()));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.emplace_back(-it.value(), it.key());
    // Most frequent first; equal counts in colour order so that the file does not depend on
    // the hash's order.
    std::sort(byCount.begin(), byCount.end());
    // Beyond 256 entries, the least frequent colours drop out of the table and are matched to
    // their nearest entry below.
    if (byCount.size() > 256) byCount.resize(256);
    QList<QRgb> table;
    QHash<QRgb, int> index;
    for (const auto& [count, colour] : byCount) {
        index.insert(colour, int(table.size()));
        table << colour;
    }
    // Uses squared RGB distance, with the first entry winning ties. For example, (10,10,10) lies
    // 300 from black and far more from white, so it takes black.
    auto nearest = [&](QRgb c) {
        int best = 0;
        qint64 bestDistance = std::numeric_limits<qint64>::max();
        for (int i = 0; i < table.size(); ++i) {
            const qint64 dr = qRed(c) - qRed(table[i]), dg = qGreen(c) - qGreen(table[i]),
                         db = qBlue(c) - qBlue(table[i]);
            const qint64 d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    };
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = in[x] | 0xFF000000u;
            auto it = index.constFind(c);
            // Each colour outside the table is matched once and its index stored, so later pixels
            // of that colour need only a hash lookup.
            if (it == index.constEnd()) it = index.insert(c, nearest(c));
            out[x] = uchar(*it);
        }
    }
    return indexed;
}

// This is the giflib output callback: the QByteArray given to EGifOpen arrives as UserData, and
// returning the full length reports every byte as written.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

} // namespace

std::optional<QByteArray> GifBytes(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    const QImage indexed = exactPalette(image.convertToFormat(QImage::Format_RGB32));
    const QList<QRgb> table = indexed.colorTable();
    // giflib colour maps hold a power of two entries, so bits is the smallest exponent from 1 up
    // that covers the table. For example, 5 colours give 3 bits and a map of 8, with the last 3
    // entries filled with black.
    int bits = 1;
    while ((1 << bits) < table.size())
        ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map) return std::nullopt;
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        map->Colors[i] =
            GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    QByteArray bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, appendBytes, &code);
    if (!gif) {
        GifFreeMapObject(map);
        return std::nullopt;
    }
    // Writes one screen and one image of the same size at 0,0, without a local map or interlace;
    // the global map carries the palette.
    bool ok =
        EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK &&
        EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    // Rows are copied into a writable buffer because EGifPutLine takes a non-const pointer.
    std::vector<GifPixelType> line(size_t(indexed.width()));
    for (int y = 0; ok && y < indexed.height(); ++y) {
        std::copy(indexed.constScanLine(y), indexed.constScanLine(y) + indexed.width(),
                  line.begin());
        ok = EGifPutLine(gif, line.data(), indexed.width()) == GIF_OK;
    }
    GifFreeMapObject(map);
    // Closing writes the end of the stream, and a failure there also fails the whole result.
    if (EGifCloseFile(gif, &code) != GIF_OK) ok = false;
    if (!ok) return std::nullopt;
    return bytes;
}

bool WriteGif(const QImage& image, const QString& path, QString* error) {
    // Stores the message only when the caller asked for one, and always yields false.
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const auto bytes = GifBytes(image);
    if (!bytes) return fail("Cannot write " + path + ": the picture could not be encoded");
    // Through a temporary file: a picture saved before stays whole when this one fails.
    const QString message = FileWrite::replace(path, *bytes);
    // FileWrite::replace returns an empty message on success.
    return message.isEmpty() || fail(message);
}
