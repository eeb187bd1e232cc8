/*
 * Shows one band's statistics in a top-level window of nine tabbed pages. Five Qt Charts pages
 * show the hourly pass, three painted pages show the heading picture, worked squares and worked
 * map, and one table lists prefixes. showStatistics runs every pass once into run_, fills the
 * charts and table, then repaints the painted pages, whose draw callbacks read run_ at paint time.
 * Every page except the prefix table gets a "Save as..." button that writes that page's picture as
 * a GIF. applyOptions sets the visible tabs and the antenna angle, and must come before
 * showStatistics for the angle to count.
 */
#include "StatistikaUnit.h"

#include "platform/FileChooser.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "stats/StatisticsPictures.h"
#include "ui/FormLayout.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <array>
#include <cmath>

namespace {

const char* const Section = "_Statistika";

// Indexed by Page, which is also each tab's index.
const char* const PageCaptions[StatisticsOptions::PageCount] = {
    "QSOs/QRB",         "QSO/h",
    "Points/h",         "Cumulative QSO/h",
    "Cumulative PTS/h", "Statistics by Azimuth",
    "QSO's by prefix",  "Worked UL fields",
    "Worked UL-map"};

const QColor Fuchsia(255, 0, 255), Lime(0, 255, 0), Navy(0, 0, 128), Teal(0, 128, 128);

// A category axis keeps only the first of equal names and shifts every later label against its
// bar. Hours come round again in a contest of more than a day or when the serial order runs
// back in time; a repeat gets invisible marks so that each bar keeps its own label.
QStringList hourCategories(const std::vector<HourBar>& hours) {
    QStringList categories;
    std::array<int, 24> seen{};
    for (const HourBar& bar : hours) {
        const int repeat = seen[size_t(bar.hour)]++;
        categories << QString::number(bar.hour) + QString(repeat, QChar(0x200B));
    }
    return categories;
}

void clearChart(QChart* chart, const QString& title) {
    chart->removeAllSeries();
    // Removing an axis hands it back to us; left alone, its labels would stay in the scene.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(title);
    chart->legend()->hide();
}

// A value axis from 0 with room above the longest bar for its value mark. Counts are whole,
// so the ticks step by 1, 2 or 5 times a power of ten: no tick between two whole numbers.
QValueAxis* countAxis(qreal top) {
    // An empty or all-zero chart still gets a range of 0 to 1.1.
    top = std::max<qreal>(1, top);
    const qreal mantissas[] = {1, 2, 5};
    qreal step = 1;
    // The step grows 1, 2, 5, 10, 20, 50 and so on until at most ten steps span top. For example,
    // a top of 37 stops at a step of 5, with the axis ending at 40.7.
    for (int k = 1; top / step > 10; ++k)
        step = mantissas[k % 3] * std::pow(10.0, k / 3);
    auto* axis = new QValueAxis;
    axis->setLabelFormat("%d");
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(0, top * 1.1);
    return axis;
}

// One value per hour, value marks on the bars.
void fillHourChart(QChart* chart, const QString& title, const QString& seriesTitle,
                   const std::vector<HourBar>& hours, int HourBar::*value, const QColor& colour) {
    clearChart(chart, title);
    auto* set = new QBarSet(seriesTitle);
    qreal top = 0;
    for (const HourBar& bar : hours) {
        set->append(bar.*value);
        top = std::max<qreal>(top, bar.*value);
    }
    set->setColor(colour);
    auto* series = new QBarSeries;
    series->setName(seriesTitle);
    series->append(set);
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(hourCategories(hours));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis* y = countAxis(top);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

// Nine horizontal bars, 800 km or more first. A bar set has one colour, so each colour gets a
// set of its own holding only its classes' counts (zeros elsewhere, which show no mark).
void fillDistanceChart(QChart* chart, const HourlyResult& h) {
    clearChart(chart, "QRB/QSO = " + QString::number(h.qrbPerQso) + " km/QSO");
    const QColor colours[DistanceClassCount] = {Fuchsia, Qt::red, Qt::blue, Qt::blue, Qt::blue,
                                                Navy,    Navy,    Teal,     Teal};
    auto* series = new QHorizontalStackedBarSeries;
    QBarSet* set = nullptr;
    QStringList captions;
    qreal top = 0;
    for (int k = 0; k < DistanceClassCount; ++k) {
        // Consecutive classes of one colour share a set, so the nine classes make five sets, each
        // zero outside its own positions. Stacking keeps those zeros from taking any space.
        if (!set || set->color() != colours[k]) {
            set = new QBarSet(QString());
            set->setColor(colours[k]);
            set->append(QList<qreal>(DistanceClassCount, 0));
            series->append(set);
        }
        // Row k reads classes from the end, the reverse of their stored order, so that it matches
        // caption k.
        const int count = h.classes[size_t(DistanceClassCount - 1 - k)];
        set->replace(k, count);
        top = std::max<qreal>(top, count);
        // Axis labels are rich text: "<100 km" unescaped would be taken for a tag, drawn blank.
        captions << DistanceBarCaptions()[size_t(k)].toHtmlEscaped();
    }
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto* y = new QBarCategoryAxis;
    y->append(captions);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    QValueAxis* x = countAxis(top);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
}

} // namespace

// Runs the same draw callback as paintEvent into a white RGB32 image of the box's current size;
// this image is what Save as... writes for painted pages.
QImage TPaintBox::picture() const {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (draw_) {
        QPainter p(&image);
        draw_(p, width(), height());
    }
    return image;
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (draw_) draw_(p, width(), height());
}

T_Statistika::T_Statistika(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("T_Statistika");
    setWindowTitle(Caption);
    resize(800, 560);
    auto* layout = new QVBoxLayout(this);
    PageControlStatistics = new QTabWidget(this);
    PageControlStatistics->setObjectName("PageControlStatistics");
    layout->addWidget(PageControlStatistics);

    // Tabs are added in Page order, so a tab's index is its page; PageCaptions, widget(page),
    // setTabVisible and nextPage all rely on that.
    GrafQSOQRB = addChartPage(TabQSOsQRB, "GrafQSOQRB");
    GrafQSOH = addChartPage(TabQSOh, "GrafQSOH");
    GrafPtsH = addChartPage(TabPointsh, "GrafPtsH");
    GrafCumulativeQSOH = addChartPage(TabCumulateiveQSOh, "GrafCumulativeQSOH");
    GrafCumulativePTSH = addChartPage(TabCumulativePTSh, "GrafCumulativePTSH");

    auto paintPage = [this](Page page, const QString& name) {
        auto* tab = new QWidget;
        tab->setObjectName(QString("Tab%1").arg(page));
        auto* l = new QVBoxLayout(tab);
        auto* box = new TPaintBox(tab);
        box->setObjectName(name);
        l->addWidget(box, 1);
        PageControlStatistics->addTab(tab, PageCaptions[page]);
        return box;
    };
    Azimut = paintPage(TabStatisticsByAzimuth, "Azimut");
    // The callback reads run_ only when painting, so it shows the last showStatistics.
    Azimut->setDraw(
        [this](QPainter& p, int w, int h) { DrawHeadingPicture(p, w, h, run_.headings); });
    addSaveButton(PageControlStatistics->widget(TabStatisticsByAzimuth), TabStatisticsByAzimuth);

    auto* prefixTab = new QWidget;
    auto* pl = new QVBoxLayout(prefixTab);
    QSOsByPrefixGrid = new QTableWidget(prefixTab);
    QSOsByPrefixGrid->setObjectName("QSOsByPrefixTable");
    QStringList titles{"Prefix"};
    for (int d = 0; d < 10; ++d)
        titles << QString::number(d);
    titles << "sum"
           << "pts"
           << "% pts";
    QSOsByPrefixGrid->setColumnCount(int(titles.size()));
    QSOsByPrefixGrid->setHorizontalHeaderLabels(titles);
    QSOsByPrefixGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Fourteen short columns share the page's width: no sideways scrolling.
    QSOsByPrefixGrid->horizontalHeader()->setMinimumSectionSize(24);
    QSOsByPrefixGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    pl->addWidget(QSOsByPrefixGrid);
    PageControlStatistics->addTab(prefixTab, PageCaptions[TabQSOsByPrefix]);

    WorkedUL = paintPage(TabWorkedULFIelds, "WorkedUL");
    WorkedUL->setDraw([this](QPainter& p, int w, int h) {
        // StLokatorjev is created just below, which works because the callback runs only at paint
        // time, after construction. Painting this page also refreshes the label from the drawn
        // result.
        StLokatorjev->setText(DrawWorkedSquares(p, w, h, run_.homeLocator, run_.squares));
    });
    StLokatorjev = new QLabel(PageControlStatistics->widget(TabWorkedULFIelds));
    StLokatorjev->setObjectName("StLokatorjev");
    PageControlStatistics->widget(TabWorkedULFIelds)->layout()->addWidget(StLokatorjev);
    addSaveButton(PageControlStatistics->widget(TabWorkedULFIelds), TabWorkedULFIelds);

    WorkedWWL = paintPage(TabWorkedULmap, "WorkedWWL");
    WorkedWWL->setDraw([this](QPainter& p, int w, int h) {
        DrawWorkedMap(p, w, h, MapsFolder(), run_.homeLocator, run_.qsos);
    });
    addSaveButton(PageControlStatistics->widget(TabWorkedULmap), TabWorkedULmap);

    // Window-wide shortcuts; Space and Alt+S both step to the next visible page.
    auto key = [this](const QKeySequence& k, std::function<void()> run) {
        auto* a = new QAction(this);
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [run] { run(); });
        addAction(a);
    };
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
    key(QKeySequence(Qt::Key_Space), [this] { nextPage(); });
    key(QKeySequence("Alt+S"), [this] { nextPage(); });
}

T_Statistika::~T_Statistika() {
    // The layout is saved only when setSettings has supplied an IniFile, and setSettings restores
    // it at once.
    if (settings_) SaveFormLayout(*settings_, this, Section);
}

void T_Statistika::setSettings(IniFile* settings) {
    settings_ = settings;
    if (settings_) RestoreFormLayout(*settings_, this, Section);
}

QChartView* T_Statistika::addChartPage(Page page, const QString& name) {
    auto* tab = new QWidget;
    auto* l = new QVBoxLayout(tab);
    // The view takes the new chart; fillChart later clears and refills that same chart in place.
    auto* view = new QChartView(new QChart, tab);
    view->setObjectName(name);
    view->setRubberBand(QChartView::NoRubberBand);
    view->chart()->legend()->hide();
    l->addWidget(view, 1);
    PageControlStatistics->addTab(tab, PageCaptions[page]);
    addSaveButton(tab, page);
    return view;
}

void T_Statistika::addSaveButton(QWidget* tab, Page page) {
    auto* button = new QPushButton("Save as...", tab);
    button->setObjectName(QString("SaveAs%1").arg(page));
    // The button goes below the page content, left-aligned, so tab must already have a layout.
    tab->layout()->addWidget(button);
    tab->layout()->setAlignment(button, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this, [this, page] { saveAs(page); });
}

void T_Statistika::applyOptions(const StatisticsOptions& options) {
    options_ = options;
    // Tab i is page i, so visible is indexed by page.
    for (int i = 0; i < StatisticsOptions::PageCount; ++i)
        PageControlStatistics->setTabVisible(i, options.visible[size_t(i)]);
}

bool T_Statistika::showStatistics(std::vector<QsoRecord> qsos, const QString& homeLocator,
                                  qint64 bandPointsSum, const CountryTable& countries,
                                  const QString& contestFolder) {
    // An empty band leaves the window untouched and reports false.
    if (qsos.empty()) return false;
    folder_ = contestFolder;
    run_ = RunStatistics(std::move(qsos), homeLocator, options_.antennaAngle, bandPointsSum,
                         countries);
    fillCharts();
    fillPrefixGrid();
    // Also set here, so the label is right before the worked squares page is first painted.
    StLokatorjev->setText("Number of locators: " + QString::number(run_.squares.distinct));
    Azimut->update();
    WorkedUL->update();
    WorkedWWL->update();
    PageControlStatistics->setCurrentIndex(0);
    show();
    raise();
    return true;
}

void T_Statistika::fillChart(QChart* chart, Page page, const HourlyResult& h) {
    switch (page) {
    case TabQSOsQRB:
        fillDistanceChart(chart, h);
        return;
    case TabQSOh:
        fillHourChart(chart, "Number of QSO's per hour", "QSO/h", h.hours, &HourBar::qsos, Fuchsia);
        return;
    case TabPointsh:
        fillHourChart(chart, "Number of points per hour ( x 1000)", "Points/h", h.hours,
                      &HourBar::points, Qt::red);
        return;
    case TabCumulateiveQSOh:
        fillHourChart(chart, "Cumulative number of QSO's per hour", "Cumulative QSO/h", h.hours,
                      &HourBar::cumulativeQsos, Lime);
        return;
    case TabCumulativePTSh:
        fillHourChart(chart, "Cumulative number of points per hour ( x 1000)", "Cumulative PTS/h",
                      h.hours, &HourBar::cumulativePoints, Qt::yellow);
        return;
    default:
        // Only the five chart pages belong here; any other page trips the assertion in debug
        // builds and fills nothing otherwise.
        Q_ASSERT(!"not a chart page");
    }
}

QImage T_Statistika::chartPicture(Page page, const HourlyResult& hourly, QSize size) {
    // A view off screen at the requested size, filled like the window's own charts and then
    // grabbed, so the picture does not depend on the window.
    QChartView view(new QChart);
    view.resize(size);
    fillChart(view.chart(), page, hourly);
    return view.grab().toImage();
}

void T_Statistika::fillCharts() {
    // charts[page] relies on the chart pages being the first five Page values.
    QChartView* charts[] = {GrafQSOQRB, GrafQSOH, GrafPtsH, GrafCumulativeQSOH, GrafCumulativePTSH};
    for (int page = TabQSOsQRB; page <= TabCumulativePTSh; ++page)
        fillChart(charts[page]->chart(), Page(page), run_.hourly);
}

void T_Statistika::fillPrefixGrid() {
    // setRowCount drops surplus rows left by an earlier run, and setItem hands each new item to
    // the table.
    QSOsByPrefixGrid->setRowCount(int(run_.prefixes.size()));
    for (int r = 0; r < int(run_.prefixes.size()); ++r) {
        const PrefixRow& row = run_.prefixes[size_t(r)];
        QStringList cells{row.prefix};
        for (int n : row.digits)
            cells << QString::number(n);
        cells << QString::number(row.sum) << QString::number(row.points)
              << QString::number(row.percentPoints);
        for (int c = 0; c < cells.size(); ++c)
            QSOsByPrefixGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

// Selects the next visible tab after the current one. Past the last, it selects the first visible
// tab and closes the window.
void T_Statistika::nextPage() {
    const int count = PageControlStatistics->count();
    const int current = PageControlStatistics->currentIndex();
    for (int i = current + 1; i < count; ++i)
        if (PageControlStatistics->isTabVisible(i)) {
            PageControlStatistics->setCurrentIndex(i);
            return;
        }
    for (int i = 0; i < count; ++i)
        if (PageControlStatistics->isTabVisible(i)) {
            PageControlStatistics->setCurrentIndex(i);
            break;
        }
    close();
}

QString T_Statistika::proposedFileName(Page page) {
    switch (page) {
    case TabQSOsQRB:
        return "QRBPerQSO.gif";
    case TabQSOh:
        return "QSOsPerH.gif";
    case TabPointsh:
        return "PointsPerH.gif";
    case TabCumulateiveQSOh:
        return "CumulativeQSOsPerH.gif";
    case TabCumulativePTSh:
        return "CumulativePointsPerH.gif";
    case TabStatisticsByAzimuth:
        return "StatByAzimuth.gif";
    case TabQSOsByPrefix:
        // The prefix page has no save button and no picture, hence no file name.
        return {};
    case TabWorkedULFIelds:
        return "WorkedULFields.gif";
    case TabWorkedULmap:
        return "WorkedUL.gif";
    }
    return {};
}

QImage T_Statistika::pagePicture(Page page) const {
    QChartView* charts[] = {GrafQSOQRB, GrafQSOH, GrafPtsH, GrafCumulativeQSOH, GrafCumulativePTSH};
    // Chart pages are grabbed from their on-screen views at their current size, while painted
    // pages are rendered again through picture().
    if (page <= TabCumulativePTSh) return charts[page]->grab().toImage();
    if (page == TabStatisticsByAzimuth) return Azimut->picture();
    if (page == TabWorkedULFIelds) return WorkedUL->picture();
    if (page == TabWorkedULmap) return WorkedWWL->picture();
    // The prefix page gives a null image, which GifBytes refuses.
    return {};
}

void T_Statistika::saveAs(Page page) {
    FileDialogRequest request;
    request.title = "Save graph as...";
    request.filter = "GIF|*.gif";
    request.defaultExt = "gif";
    request.initialDir = folder_;
    request.fileName = proposedFileName(page);
    const auto path = Platform::files().saveFile(request);
    if (!path) return;
    // A picture that did not reach the disk must not pass for saved.
    const QString file = withDefaultExtension(*path, "gif");
    QString error;
    // Any encoding or write failure is shown to the operator; a successful save shows nothing.
    if (!WriteGif(pagePicture(page), file, &error)) Platform::prompter().showMessage(error);
}
