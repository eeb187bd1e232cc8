/*
 * Tests for the statistics window T_Statistika and the drawing functions behind its pages. A band
 * of QSOs goes into showStatistics, which fills tabbed pages of hour and distance bar charts, a
 * prefix table, a heading diagram, worked squares and maps. The charts are read back from their
 * series, category axes and scene text items, so what is checked is what the window shows. The
 * Save As buttons take their file name from the fixture's queued file-chooser answers (files) and
 * report errors through prompter. Saved pictures are read back with giflib, QImage and, if it is
 * installed, ImageMagick's identify.
 */
#include "common/HomeFixture.h"
#include "common/TestSupport.h"
#include "core/Locator.h"
#include "library/Country.h"
#include "platform/FileChooser.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "settings/Options.h"
#include "stats/StatisticsPictures.h"
#include "stats/gui/QSOMapUnit.h"
#include "stats/gui/StatistikaUnit.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <array>
#include <cmath>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <numbers>
#include <sys/stat.h>

namespace {

// Only the fields the statistics read are set; the time is parsed as hh:mm.
QsoRecord qso(const QString& call, const QString& time, int km, int points, const QString& wwl) {
    QsoRecord q;
    q.Call = call;
    q.Time = QTime::fromString(time, "hh:mm");
    q.QSO_distance = km;
    q.QSO_points = points;
    q.Received_WWL = wwl;
    return q;
}

// Four QSOs in hours 10 and 13 with three distinct locators; the last repeats S51A with 0 points.
std::vector<QsoRecord> band() {
    return {qso("S51A", "10:05", 150, 150, "JN76PO"), qso("9A2X", "10:40", 350, 350, "JN85AA"),
            qso("S53B", "13:20", 900, 900, "JN96XX"), qso("S51A", "13:25", 150, 0, "JN76PO")};
}

CountryTable countries() {
    // Two prefixes, Slovenia and Croatia, enough for the prefix table to have two rows.
    return CountryTable({{"S5", "S5", true, "Slovenia"}, {"9A", "9A", true, "Croatia"}});
}

QList<qreal> barValues(QChartView* view) {
    const auto series = view->chart()->series();
    // Anything other than one series holding one bar set yields an empty list, so the comparison
    // fails instead of crashing.
    if (series.size() != 1) return {};
    const auto* bars = qobject_cast<QBarSeries*>(series.first());
    if (!bars || bars->count() != 1) return {};
    QList<qreal> values;
    for (int i = 0; i < bars->barSets().first()->count(); ++i)
        values << bars->barSets().first()->at(i);
    return values;
}

// A label as the chart draws it: axis labels are rich text, and repeated hours carry
// zero-width marks that show nothing.
QString asDrawn(const QString& label, bool richText) {
    // Axis labels go through the HTML-to-text step; scene texts passed with richText false are
    // taken as they are.
    QString text = richText ? QTextDocumentFragment::fromHtml(label).toPlainText() : label;
    return text.remove(QChar(0x200B));
}

// What a bar chart shows, read back from its series and category axis: each category's label
// with the value and colour of its bar (stacked sets add up; the colour is the set that holds
// the value).
struct ShownBar {
    QString category;
    qreal value = 0;
    QColor colour;
    // Defaulted equality and PrintTo let gtest compare vectors of bars and print a differing one.
    bool operator==(const ShownBar&) const = default;
    friend void PrintTo(const ShownBar& b, std::ostream* os) {
        *os << b.category.toStdString() << " = " << b.value << " " << b.colour.name().toStdString();
    }
};
std::vector<ShownBar> shownBars(QChartView* view) {
    std::vector<ShownBar> bars;
    const auto series = view->chart()->series();
    if (series.size() != 1) return bars;
    auto* barSeries = qobject_cast<QAbstractBarSeries*>(series.first());
    if (!barSeries) return bars;
    QBarCategoryAxis* axis = nullptr;
    for (QAbstractAxis* a : barSeries->attachedAxes())
        if (auto* c = qobject_cast<QBarCategoryAxis*>(a)) axis = c;
    if (!axis) return bars;
    const QStringList categories = axis->categories();
    for (int i = 0; i < categories.size(); ++i) {
        // The category label is read as drawn, so zero-width marks added to repeated hours do not
        // count.
        ShownBar bar{asDrawn(categories[i], true), 0, QColor()};
        for (QBarSet* set : barSeries->barSets()) {
            // A zero value adds no colour, so an empty category keeps an invalid QColor; when
            // several sets hold values, the last one's colour wins.
            if (i >= set->count() || set->at(i) == 0) continue;
            bar.value += set->at(i);
            bar.colour = set->color();
        }
        bars.push_back(bar);
    }
    // A bar beyond the last category would be drawn without a label.
    for (QBarSet* set : barSeries->barSets())
        for (int i = int(categories.size()); i < set->count(); ++i)
            bars.push_back({QString(), set->at(i), set->color()});
    return bars;
}

// The texts the chart's scene shows (title, axis labels, value marks), once the chart has
// laid itself out and dropped the items of the axes it replaced.
QStringList shownTexts(QChartView* view) {
    // Posted events run first and deferred deletes are flushed, so text items of axes that were
    // replaced have left the scene before it is read.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    // Only visible text items count.
    for (const QGraphicsItem* item : view->scene()->items())
        if (const auto* t = dynamic_cast<const QGraphicsTextItem*>(item); t && t->isVisible())
            texts << asDrawn(t->toPlainText(), false);
    return texts;
}

// HomeFixture supplies the home folder, files and prompter used below.
struct StatisticsWindow : HomeFixture {};

} // namespace

TEST_F(StatisticsWindow, ShowsTheBandsPassesOnItsPages) {
    T_Statistika w;
    // An empty band returns false and leaves the window hidden.
    EXPECT_FALSE(w.showStatistics({}, "JN76TO", 0, countries(), home.path()));
    EXPECT_FALSE(w.isVisible()) << "a band without QSOs opens nothing";

    ASSERT_TRUE(w.showStatistics(band(), "JN76TO", 1400, countries(), home.path()));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Statistics");
    EXPECT_EQ(w.PageControlStatistics->count(), 9);
    EXPECT_EQ(w.PageControlStatistics->tabText(5), "Statistics by Azimuth");
    EXPECT_EQ(w.PageControlStatistics->tabText(8), "Worked UL-map");

    EXPECT_EQ(w.GrafQSOH->chart()->title(), "Number of QSO's per hour");
    // Hours run from 10 to 13, four bars: two QSOs at 10, none at 11 or 12, and one at 13, since
    // the 13:25 repeat is not counted.
    EXPECT_EQ(barValues(w.GrafQSOH), (QList<qreal>{2, 0, 0, 1}));
    EXPECT_EQ(barValues(w.GrafPtsH), (QList<qreal>{0, 0, 0, 1}));
    EXPECT_EQ(barValues(w.GrafCumulativeQSOH), (QList<qreal>{2, 2, 2, 4}));
    EXPECT_EQ(barValues(w.GrafCumulativePTSH), (QList<qreal>{0, 0, 0, 1}));
    EXPECT_FALSE(w.GrafQSOH->chart()->legend()->isVisible());
    // 467 is 1400 / 3 rounded, matching the three QSOs that carry points.
    EXPECT_EQ(w.GrafQSOQRB->chart()->title(), "QRB/QSO = 467 km/QSO");

    ASSERT_EQ(w.QSOsByPrefixGrid->rowCount(), 2);
    EXPECT_EQ(w.QSOsByPrefixGrid->item(0, 0)->text(), "9A");
    EXPECT_EQ(w.QSOsByPrefixGrid->item(1, 0)->text(), "S5");
    EXPECT_EQ(w.QSOsByPrefixGrid->item(1, 2)->text(), "1"); // S51A
    EXPECT_EQ(w.QSOsByPrefixGrid->item(1, 4)->text(), "1"); // S53B
    EXPECT_EQ(w.QSOsByPrefixGrid->item(1, 13)->text(), "75");
    // Three locators: S51A's two QSOs share JN76PO.
    EXPECT_EQ(w.StLokatorjev->text(), "Number of locators: 3");

    // Shown again: the same table, not a second copy of it.
    w.close();
    ASSERT_TRUE(w.showStatistics(band(), "JN76TO", 1400, countries(), home.path()));
    EXPECT_EQ(w.QSOsByPrefixGrid->rowCount(), 2);
    EXPECT_EQ(w.QSOsByPrefixGrid->item(1, 11)->text(), "2");
}

TEST_F(StatisticsWindow, DistanceBarsStandInTheirOwnRowsWithTheirLabels) {
    const QColor fuchsia(255, 0, 255), red(Qt::red), blue(Qt::blue), navy(0, 0, 128),
        teal(0, 128, 128);
    const QStringList captions{">800 km",    "700-800 km", "600-700 km", "500-600 km", "400-500 km",
                               "300-400 km", "200-300 km", "100-200 km", "<100 km"};
    const QColor colours[] = {fuchsia, red, blue, blue, blue, navy, navy, teal, teal};
    const struct {
        std::vector<int> km;
        std::array<int, 9> counts; // from ">800 km" down
    } cases[] = {
        {{139, 148}, {0, 0, 0, 0, 0, 0, 0, 2, 0}},
        {std::vector<int>(23, 1500), {23, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{99, 100, 800, 1500}, {2, 0, 0, 0, 0, 0, 0, 1, 1}},
        {{50, 150, 250, 350, 450, 550, 650, 750, 900}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {{0, 120}, {0, 0, 0, 0, 0, 0, 0, 1, 0}}, // 0 km is in no class
    };
    T_Statistika w;
    for (const auto& c : cases) {
        std::vector<QsoRecord> qsos;
        for (int km : c.km)
            qsos.push_back(qso("S51A", "10:05", km, std::max(km, 1), "JN76PO"));
        ASSERT_TRUE(w.showStatistics(qsos, "JN76TO", 1000, countries(), home.path()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        std::vector<ShownBar> want;
        for (int k = 0; k < 9; ++k)
            want.push_back({captions[k], qreal(c.counts[size_t(k)]),
                            c.counts[size_t(k)] ? colours[k] : QColor()});
        EXPECT_EQ(shownBars(w.GrafQSOQRB), want) << c.km.front();
        const QStringList texts = shownTexts(w.GrafQSOQRB);
        for (const QString& caption : captions)
            EXPECT_TRUE(texts.contains(caption)) << caption.toStdString() << " is not drawn";
        // Whole-number ticks: no "0" twice for a tick at 0.5 (zero bars show no mark).
        EXPECT_EQ(texts.count("0"), 1) << c.km.front() << texts.join("|").toStdString();
    }
}

TEST_F(StatisticsWindow, HourBarsKeepTheirLabelsWhenAnHourComesRound) {
    // From 14:05 to 14:10 the next day: 25 hours, hour 14 twice.
    const std::vector<QsoRecord> qsos{
        qso("S51A", "14:05", 150, 150, "JN76PO"), qso("S52A", "20:00", 150, 150, "JN76PO"),
        qso("S53A", "13:50", 150, 150, "JN76PO"), qso("S54A", "14:10", 150, 150, "JN76PO")};
    T_Statistika w;
    ASSERT_TRUE(w.showStatistics(qsos, "JN76TO", 600, countries(), home.path()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QStringList hours;
    for (int i = 0; i < 25; ++i)
        hours << QString::number((14 + i) % 24);
    for (QChartView* chart : {w.GrafQSOH, w.GrafPtsH, w.GrafCumulativeQSOH, w.GrafCumulativePTSH}) {
        // The chart's page is made current before its bars and texts are read.
        w.PageControlStatistics->setCurrentWidget(chart->parentWidget());
        const std::vector<ShownBar> bars = shownBars(chart);
        ASSERT_EQ(bars.size(), 25u) << chart->objectName().toStdString();
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(bars[size_t(i)].category, hours[i]) << i;
        const QStringList texts = shownTexts(chart);
        // Both 14s must be drawn as plain "14" once the zero-width marks are stripped.
        EXPECT_EQ(texts.count("14"), 2) << chart->objectName().toStdString();
    }
    const std::vector<ShownBar> qsoBars = shownBars(w.GrafQSOH);
    // Bar 0 is 14:05, bar 6 is 20:00, bar 23 is 13:50 and bar 24 is 14:10.
    for (int i : {0, 6, 23, 24})
        EXPECT_EQ(qsoBars[size_t(i)].value, 1) << hours[i].toStdString();
    EXPECT_EQ(qsoBars[1].value, 0);
    EXPECT_EQ(shownBars(w.GrafCumulativeQSOH).back().value, 4);
}

TEST_F(StatisticsWindow, SpaceAndAltSWalkTheVisiblePagesEscCloses) {
    IniFile settings(home.filePath("Ostrelog.ini"));
    // Two pages are hidden through the ini before the options are loaded and applied.
    settings.writeBool("Statistics", "VisiblePointsh", false);
    settings.writeBool("Statistics", "QSOsByPrefix", false);
    Options options;
    options.Load(settings);
    T_Statistika w;
    w.applyOptions(options.statistics());
    ASSERT_TRUE(w.showStatistics(band(), "JN76TO", 1400, countries(), home.path()));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Page 2 is hidden, so Space goes from 1 straight to 3.
    EXPECT_FALSE(w.PageControlStatistics->isTabVisible(2));

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {{Qt::Key_Space, Qt::NoModifier, 1}, {Qt::Key_Space, Qt::NoModifier, 3},
                 {Qt::Key_S, Qt::AltModifier, 4},    {Qt::Key_Space, Qt::NoModifier, 5},
                 {Qt::Key_Space, Qt::NoModifier, 7}, {Qt::Key_Space, Qt::NoModifier, 8}};
    for (const auto& s : steps) {
        QTest::keyClick(&w, s.key, s.modifiers);
        EXPECT_EQ(w.PageControlStatistics->currentIndex(), s.page);
        EXPECT_TRUE(w.isVisible());
    }
    // Space on the last page closes the window and resets it to page 0 for the next show.
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_FALSE(w.isVisible()) << "the last page closes the window";
    EXPECT_EQ(w.PageControlStatistics->currentIndex(), 0);

    ASSERT_TRUE(w.showStatistics(band(), "JN76TO", 1400, countries(), home.path()));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(StatisticsWindow, SaveAsWritesAGifThatOtherReadersRead) {
    T_Statistika w;
    w.resize(800, 560);
    ASSERT_TRUE(w.showStatistics(band(), "JN76TO", 1400, countries(), home.path()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString identify = QStandardPaths::findExecutable("identify");
    const struct {
        T_Statistika::Page page;
        const char* proposed;
    } pages[] = {{T_Statistika::TabQSOh, "QSOsPerH.gif"},
                 {T_Statistika::TabStatisticsByAzimuth, "StatByAzimuth.gif"},
                 {T_Statistika::TabWorkedULFIelds, "WorkedULFields.gif"}};
    for (const auto& c : pages) {
        w.PageControlStatistics->setCurrentIndex(c.page);
        // The chosen path has no extension; the saved file is expected at path + ".gif".
        const QString path = home.filePath(QString("saved%1").arg(c.page)); // no extension
        files.paths.push_back(path);
        // Each page's button is named SaveAs followed by its page index.
        QPushButton* button = w.findChild<QPushButton*>(QString("SaveAs%1").arg(c.page));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_FALSE(files.requests.empty());
        const FileDialogRequest& r = files.requests.back();
        EXPECT_EQ(r.title, "Save graph as...");
        EXPECT_EQ(r.filter, "GIF|*.gif");
        EXPECT_EQ(r.fileName, c.proposed);
        EXPECT_EQ(r.initialDir, home.path());

        // The page's own picture gives the size and colours the GIF must match.
        const QImage expected = w.pagePicture(c.page);
        int error = 0;
        GifFileType* gif = DGifOpenFileName(QFile::encodeName(path + ".gif").constData(), &error);
        ASSERT_TRUE(gif) << c.proposed << ": " << GifErrorString(error);
        // DGifSlurp reads every frame; exactly one image of the picture's size is expected.
        ASSERT_EQ(DGifSlurp(gif), GIF_OK);
        EXPECT_EQ(gif->SWidth, expected.width());
        EXPECT_EQ(gif->SHeight, expected.height());
        EXPECT_EQ(gif->ImageCount, 1);
        DGifCloseFile(gif, &error);

        const QImage back(path + ".gif");
        ASSERT_FALSE(back.isNull());
        // Error diffusion keeps the colour of an area on average: the picture's corner.
        auto mean = [](const QImage& image) {
            const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
            double r = 0, g = 0, b = 0;
            const int n = 16;
            for (int y = rgb.height() - n; y < rgb.height(); ++y)
                for (int x = rgb.width() - n; x < rgb.width(); ++x) {
                    r += qRed(rgb.pixel(x, y));
                    g += qGreen(rgb.pixel(x, y));
                    b += qBlue(rgb.pixel(x, y));
                }
            return std::array<double, 3>{r / (n * n), g / (n * n), b / (n * n)};
        };
        const auto want = mean(expected), got = mean(back);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[size_t(k)], want[size_t(k)], 12) << c.proposed << " channel " << k;
        // Without identify the external check is skipped here, but the test still fails at the
        // end.
        if (identify.isEmpty()) continue;
        QProcess p;
        p.start(identify, {"-format", "%m %w %h", path + ".gif"});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(QString::fromLatin1(p.readAllStandardOutput()).trimmed(),
                  QString("GIF %1 %2").arg(expected.width()).arg(expected.height()));
    }
    EXPECT_FALSE(identify.isEmpty()) << "scripts/install-deps installs ImageMagick";

    // Cancel writes nothing; a folder that cannot take the file is told, not taken for saved.
    const auto before = folderFiles(home.path());
    QTest::mouseClick(w.findChild<QPushButton*>("SaveAs1"), Qt::LeftButton);
    EXPECT_EQ(folderFiles(home.path()), before);
    // A folder that does not exist makes the write fail; exactly one prompt must report it.
    files.paths.push_back(home.filePath("missing/x.gif"));
    QTest::mouseClick(w.findChild<QPushButton*>("SaveAs1"), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith("Cannot write "))
        << prompter.messages[0].toStdString();
}

TEST_F(StatisticsWindow, HeadingPictureDrawsItsCircleWhereTheGeometrySays) {
    const int width = 760, height = 500;
    const HeadingGeometry g = HeadingDiagram(width, height);
    const std::vector<QsoRecord> qsos = band();
    const HeadingStats stats = HeadingPass(qsos, "JN76TO", 30, 1400);
    QImage image(width, height, QImage::Format_RGB32);
    {
        QPainter p(&image);
        DrawHeadingPicture(p, width, height, stats);
    }
    auto darkNear = [&](double x, double y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (qGray(image.pixel(int(std::lround(x)) + dx, int(std::lround(y)) + dy)) < 128)
                    return true;
        return false;
    };
    // The outer and inner circles at 45 and 225 degrees, where no diameter runs.
    const double c = std::cos(std::numbers::pi / 4);
    // Outer circle at the full radius and inner circle at half of it, rounded; cos 45° ≈ 0.707
    // places each point on the diagonals.
    for (double radius : {double(g.radius), std::round(g.radius / 2.0)}) {
        EXPECT_TRUE(darkNear(g.cx + radius * c, g.cy - radius * c)) << radius;
        EXPECT_TRUE(darkNear(g.cx - radius * c, g.cy + radius * c)) << radius;
    }
    // Three quarters of the radius toward the lower right falls between the circles, and 1.1
    // radius lies outside, so both stay light.
    EXPECT_FALSE(darkNear(g.cx + 0.75 * g.radius * c, g.cy + 0.75 * g.radius * c));
    EXPECT_FALSE(darkNear(g.cx + 1.1 * g.radius * c, g.cy - 1.1 * g.radius * c));
    // The frame of the diagram area.
    EXPECT_EQ(image.pixel(160, height / 3), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(width - 1, height / 3), qRgb(0, 0, 0));
}

TEST_F(StatisticsWindow, QsoMapMarksTheTypedLocatorOnItsField) {
    QDir(home.path()).mkpath("Maps");
    QImage field(480, 480, QImage::Format_RGB32);
    field.fill(QColor(0, 0, 200));
    // One all-blue 480 × 480 picture for field JN; IN gets none.
    ASSERT_TRUE(WriteGif(field, home.filePath("Maps/JN.gif")));

    T_QSOMap map;
    map.setMapsFolder(home.filePath("Maps"));
    map.WorkedWWL->setFixedSize(480, 480);
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    const QRgb lime = qRgb(0, 255, 0), blue = qRgb(0, 0, 200), white = qRgb(255, 255, 255);
    const struct {
        const char* text;
        QString shown; // the locator the map keeps
        QPoint at;
        QRgb colour;
    } cases[] = {
        {"JN00AA", "JN00AA", {1, 479}, lime}, // sx = 2: x = 1
        {"JN09AX", "JN09AX", {1, 1}, lime},   // the first sub-square's centre
        {"JN90AX", "JN90AX", {433, 433}, lime},
        {"JN76", "JN90AX", {433, 433}, lime}, // four characters do not reach the map
        {"JN7?TO", "JN90AX", {433, 433}, lime},
        {"JN09AX", "JN09AX", {433, 433}, blue},
        {"IN90AX", "IN90AX", {240, 240}, white}, // no picture for IN: blank
    };
    for (const auto& c : cases) {
        map.setLocator(c.text);
        EXPECT_EQ(map.locator(), c.shown) << c.text;
        const QImage shot = map.WorkedWWL->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.pixel(c.at), c.colour) << c.text;
    }
}

TEST_F(StatisticsWindow, WorkedMapLaysTheFieldsSideBySideAndMarksScoringLocators) {
    QDir(home.path()).mkpath("Maps");
    const struct {
        const char* field;
        // JN is blue and LN red, 480 × 240 tiles, so the tiles' colours show where each field
        // lands.
        QColor colour;
    } tiles[] = {{"JN", QColor(0, 0, 200)}, {"LN", QColor(200, 0, 0)}};
    for (const auto& t : tiles) {
        QImage tile(480, 240, QImage::Format_RGB32);
        tile.fill(t.colour);
        ASSERT_TRUE(WriteGif(tile, home.filePath(QString("Maps/%1.gif").arg(t.field))));
    }
    const std::vector<QsoRecord> qsos{qso("S51A", "10:00", 900, 900, "LN45MM"),
                                      qso("S52A", "10:01", 900, 0, "JN50MM"), // no points
                                      qso("S53A", "10:02", 900, 900, "JN5")};
    const QRgb green = qRgb(0, 128, 0);
    auto draw = [&](int width) {
        QImage image(width, 240, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        DrawWorkedMap(p, width, 240, home.filePath("Maps"), "JN76TO", qsos);
        return image;
    };
    auto greenPixels = [&](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == green;
        return n;
    };
    // Wide enough: home tile at 960, LN two tiles east at 1920; LN45MM at 2137, 107.
    const QImage wide = draw(2400);
    EXPECT_EQ(wide.pixel(1000, 120), qRgb(0, 0, 200));
    EXPECT_EQ(wide.pixel(2000, 120), qRgb(200, 0, 0));
    EXPECT_EQ(wide.pixel(2137, 107), green);
    EXPECT_EQ(wide.pixel(1500, 120), qRgb(255, 255, 255)) << "KN has no picture";
    const int marks = greenPixels(wide);
    EXPECT_GT(marks, 4);
    EXPECT_LT(marks, 30) << "one mark only: the zero-point QSO and the bad locator get none";
    // Too narrow for the second tile east: the mark is clipped.
    EXPECT_EQ(greenPixels(draw(1000)), 0);
}

TEST_F(StatisticsWindow, SavedPicturesKeepFlatColoursExactAndFollowTheUmask) {
    T_Statistika w;
    w.resize(800, 560);
    ASSERT_TRUE(w.showStatistics(band(), "JN76TO", 1400, countries(), home.path()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // umask 027 strips group write and all access for others, so the saved file is expected at
    // 0640; the old mask is restored right after the click.
    const mode_t mask = ::umask(027);
    const QString path = home.filePath("WorkedULFields.gif");
    files.paths.push_back(path);
    w.PageControlStatistics->setCurrentIndex(T_Statistika::TabWorkedULFIelds);
    QTest::mouseClick(
        w.findChild<QPushButton*>(QString("SaveAs%1").arg(T_Statistika::TabWorkedULFIelds)),
        Qt::LeftButton);
    ::umask(mask);
    // 0x7777 keeps every owner, user, group and other permission bit of QFile.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ReadUser | QFile::WriteUser |
                                                          QFile::ReadGroup);
    const QImage expected =
        w.pagePicture(T_Statistika::TabWorkedULFIelds).convertToFormat(QImage::Format_RGB32);
    const QImage back = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), expected.size());
    // White stays white and the ramp's cells keep their colour: no dithering speckles.
    int speckles = 0, flat = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            // Only white and the two ramp colours are checked; all other pixels are skipped.
            if (want != qRgb(255, 255, 255) && want != RampColour(100) && want != RampColour(50))
                continue;
            ++flat;
            if (back.pixel(x, y) != want) ++speckles;
        }
    // Flat areas must cover over half the picture, so the zero-speckle check means something.
    EXPECT_GT(flat, expected.width() * expected.height() / 2);
    EXPECT_EQ(speckles, 0);
}

TEST_F(StatisticsWindow, WorkedSquaresStandNorthUpAndEastRight) {
    const int width = 760, height = 500;
    // Home JN76; JN77 lies one square north, JN86 one square east.
    const WorkedSquaresResult squares = WorkedSquares(
        {qso("S51A", "10:00", 80, 80, "JN77AA"), qso("S52A", "10:01", 90, 90, "JN86AA")});
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        DrawWorkedSquares(p, width, height, "JN76TO", squares);
    }
    // Cells are as wide as "MM00" and as tall as a line of 12-point Arial; the home square's cell
    // is centred, with its top-left at x0, y0.
    const QFontMetrics fm(QFont("Arial", 12), &image);
    const int w = fm.horizontalAdvance("MM00"), h = fm.height();
    const int x0 = int(std::lround((width - w) / 2.0)), y0 = int(std::lround((height - h) / 2.0));
    const QRgb worked = RampColour(100), white = qRgb(255, 255, 255);
    // A pixel inside each neighbour's cell, clear of its name (bottom left corner).
    EXPECT_EQ(image.pixel(x0 + 1, y0 - 2), worked);         // north: JN77
    EXPECT_EQ(image.pixel(x0 + 1, y0 + h + h - 2), white);  // south: nothing
    EXPECT_EQ(image.pixel(x0 + w + 1, y0 + h - 2), worked); // east: JN86
    EXPECT_EQ(image.pixel(x0 - w + 1, y0 + h - 2), white);  // west: nothing
}

TEST_F(StatisticsWindow, HeadingRaysPointAlongTheirBearing) {
    const int width = 760, height = 500;
    const HeadingGeometry g = HeadingDiagram(width, height);
    // One QSO to the north-east, its bearing well away from 45 degrees: sine and cosine
    // taken for each other would draw it mirrored about 45, north-down mirrored about 90.
    const QString home = "JN76TO", worked = "KN49MM";
    const int bearing = Azimuth(home, worked);
    // A bearing of 60–75° keeps 90 − b, 180 − b and 360 − b well apart from b.
    ASSERT_GT(bearing, 60);
    ASSERT_LT(bearing, 75);
    QsoRecord q = qso("UR5A", "10:00", Distance(home, worked), 1, worked);
    const HeadingStats stats = HeadingPass({q}, home, 30, q.QSO_distance);
    QImage image(width, height, QImage::Format_RGB32);
    {
        QPainter p(&image);
        DrawHeadingPicture(p, width, height, stats);
    }
    auto at = [&](int degrees, double fraction) {
        const double a = degrees * std::numbers::pi / 180.0;
        // Screen points with north up and east right: x grows with the sine, y shrinks with the
        // cosine.
        return QPoint(g.cx + int(std::lround(fraction * g.radius * std::sin(a))),
                      g.cy - int(std::lround(fraction * g.radius * std::cos(a))));
    };
    // Within a pixel of the point: the ray's end is rounded, its pixels follow the line.
    auto dark = [&](QPoint p) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (qGray(image.pixel(p + QPoint(dx, dy))) < 128) return true;
        return false;
    };
    for (double fraction : {0.3, 0.7}) {
        EXPECT_TRUE(dark(at(bearing, fraction))) << fraction;
        // Each wrong direction is checked at the same two fractions of the radius and must stay
        // light.
        EXPECT_FALSE(dark(at(90 - bearing, fraction))) << fraction;  // swapped
        EXPECT_FALSE(dark(at(180 - bearing, fraction))) << fraction; // north-down
        EXPECT_FALSE(dark(at(360 - bearing, fraction))) << fraction; // west
    }
}

TEST_F(StatisticsWindow, HeadingTextsNeitherTouchNorReachTheDiagram) {
    HeadingStats stats;
    stats.angle = 180;
    // Large, uneven numbers make the texts as wide as they get.
    stats.best = {335, 359, 180};
    stats.bestDistance = {123456, 23456, 3456};
    stats.bestCount = {1234, 234, 34};
    stats.totalDistance = 200000;
    stats.max = 100;
    stats.mid = 50;
    QImage image(760, 500, QImage::Format_RGB32);
    const std::vector<PlacedText> texts = HeadingTexts(stats);
    QPainter p(&image);
    const QFont font = HeadingTextFont(p.font(), texts, &image);
    const std::vector<QRect> rects = TextRects(texts, QFontMetrics(font, &image));
    ASSERT_EQ(rects.size(), texts.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        // Every text box must end left of x = 160, where the diagram area starts, and no two boxes
        // may overlap.
        EXPECT_LT(rects[i].right(), 160) << texts[i].text.toStdString();
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j]))
                << texts[i].text.toStdString() << " / " << texts[j].text.toStdString();
    }
}

TEST_F(StatisticsWindow, WorkedSquaresLegendHasDistinctSteps) {
    for (int m : {1, 3, 5, 9, 10, 11, 37}) {
        const std::vector<LegendStep> steps = WorkedSquaresLegend(m);
        // Up to ten steps, one for each count below that; the labels must differ and the last step
        // is at 100 percent.
        ASSERT_EQ(int(steps.size()), std::min(m, 10)) << m;
        QStringList labels;
        for (const LegendStep& s : steps)
            labels << s.label;
        EXPECT_EQ(labels.removeDuplicates(), 0) << m << ": " << labels.join(", ").toStdString();
        EXPECT_EQ(steps.back().percent, 100) << m;
    }
    // A small log: one step a count, in the colour its squares get.
    const std::vector<LegendStep> three = WorkedSquaresLegend(3);
    EXPECT_EQ(three[0].label, "1");
    // For 3 the first step is 100 / 3, truncated to 33.
    EXPECT_EQ(three[0].percent, 33);
    EXPECT_EQ(three[2].label, "3");
    // A count of 0 gives no steps.
    EXPECT_TRUE(WorkedSquaresLegend(0).empty());
}

TEST_F(StatisticsWindow, PrefixTableFitsWithoutScrollingSideways) {
    T_Statistika w;
    ASSERT_TRUE(w.showStatistics(band(), "JN76TO", 1400, countries(), home.path()));
    w.PageControlStatistics->setCurrentIndex(T_Statistika::TabQSOsByPrefix);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    // A scroll-bar maximum of 0 means every column fits in the view.
    EXPECT_EQ(w.QSOsByPrefixGrid->horizontalScrollBar()->maximum(), 0);
    // Every column still shows its title.
    const QFontMetrics fm(w.QSOsByPrefixGrid->horizontalHeader()->font());
    // Each column must be at least as wide as its header title's text.
    for (int c = 0; c < w.QSOsByPrefixGrid->columnCount(); ++c)
        EXPECT_GE(w.QSOsByPrefixGrid->columnWidth(c),
                  fm.horizontalAdvance(w.QSOsByPrefixGrid->horizontalHeaderItem(c)->text()))
            << c;
}
