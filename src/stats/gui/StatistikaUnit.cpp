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
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

const char* const Section = "_Statistika";

const char* const PageCaptions[StatisticsOptions::PageCount] = {
    "QSOs/QRB",         "QSO/h",
    "Points/h",         "Cumulative QSO/h",
    "Cumulative PTS/h", "Statistics by Azimuth",
    "QSO's by prefix",  "Worked UL fields",
    "Worked UL-map"};

const QColor Fuchsia(255, 0, 255), Lime(0, 255, 0), Navy(0, 0, 128), Teal(0, 128, 128);

// A chart with one value per category, value marks on the bars and no legend.
void fillBarChart(QChart* chart, const QString& title, const QString& seriesTitle,
                  const QStringList& categories, const QList<qreal>& values, const QColor& colour) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    chart->setTitle(title);
    auto* set = new QBarSet(seriesTitle);
    set->append(values);
    set->setColor(colour);
    auto* series = new QBarSeries;
    series->setName(seriesTitle);
    series->append(set);
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setLabelFormat("%d");
    qreal top = 1;
    for (qreal v : values)
        top = std::max(top, v);
    y->setRange(0, top * 1.1);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->hide();
}

} // namespace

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
    pl->addWidget(QSOsByPrefixGrid);
    PageControlStatistics->addTab(prefixTab, PageCaptions[TabQSOsByPrefix]);

    WorkedUL = paintPage(TabWorkedULFIelds, "WorkedUL");
    WorkedUL->setDraw([this](QPainter& p, int w, int h) {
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
    if (settings_) SaveFormLayout(*settings_, this, Section);
}

void T_Statistika::setSettings(IniFile* settings) {
    settings_ = settings;
    if (settings_) RestoreFormLayout(*settings_, this, Section);
}

QChartView* T_Statistika::addChartPage(Page page, const QString& name) {
    auto* tab = new QWidget;
    auto* l = new QVBoxLayout(tab);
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
    tab->layout()->addWidget(button);
    tab->layout()->setAlignment(button, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this, [this, page] { saveAs(page); });
}

void T_Statistika::applyOptions(const StatisticsOptions& options) {
    options_ = options;
    for (int i = 0; i < StatisticsOptions::PageCount; ++i)
        PageControlStatistics->setTabVisible(i, options.visible[size_t(i)]);
}

bool T_Statistika::showStatistics(std::vector<QsoRecord> qsos, const QString& homeLocator,
                                  qint64 bandPointsSum, const CountryTable& countries,
                                  const QString& contestFolder) {
    if (qsos.empty()) return false;
    folder_ = contestFolder;
    run_ = RunStatistics(std::move(qsos), homeLocator, options_.antennaAngle, bandPointsSum,
                         countries);
    fillCharts();
    fillPrefixGrid();
    StLokatorjev->setText("Number of locators: " + QString::number(run_.squares.distinct));
    Azimut->update();
    WorkedUL->update();
    WorkedWWL->update();
    PageControlStatistics->setCurrentIndex(0);
    show();
    raise();
    return true;
}

void T_Statistika::fillCharts() {
    const HourlyResult& h = run_.hourly;
    QStringList hours;
    QList<qreal> qsos, points, cumulativeQsos, cumulativePoints;
    for (const HourBar& bar : h.hours) {
        hours << QString::number(bar.hour);
        qsos << bar.qsos;
        points << bar.points;
        cumulativeQsos << bar.cumulativeQsos;
        cumulativePoints << bar.cumulativePoints;
    }
    fillBarChart(GrafQSOH->chart(), "Number of QSO's per hour", "QSO/h", hours, qsos, Fuchsia);
    fillBarChart(GrafPtsH->chart(), "Number of points per hour ( x 1000)", "Points/h", hours,
                 points, Qt::red);
    fillBarChart(GrafCumulativeQSOH->chart(), "Cumulative number of QSO's per hour",
                 "Cumulative QSO/h", hours, cumulativeQsos, Lime);
    fillBarChart(GrafCumulativePTSH->chart(), "Cumulative number of points per hour ( x 1000)",
                 "Cumulative PTS/h", hours, cumulativePoints, Qt::yellow);

    // One horizontal bar per class; a set per colour, so each bar takes its class's colour.
    QChart* chart = GrafQSOQRB->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    chart->setTitle("QRB/QSO = " + QString::number(h.qrbPerQso) + " km/QSO");
    const QColor colours[DistanceClassCount] = {Fuchsia, Qt::red, Qt::blue, Qt::blue, Qt::blue,
                                                Navy,    Navy,    Teal,     Teal};
    auto* series = new QHorizontalStackedBarSeries;
    QList<QBarSet*> sets;
    QStringList captions;
    qreal top = 1;
    for (int k = 0; k < DistanceClassCount; ++k) {
        captions << DistanceBarCaptions()[size_t(k)];
        const int count = h.classes[size_t(DistanceClassCount - 1 - k)];
        top = std::max<qreal>(top, count);
        if (sets.isEmpty() || sets.last()->color() != colours[k]) {
            sets << new QBarSet(QString());
            sets.last()->setColor(colours[k]);
        }
        for (QBarSet* set : sets)
            set->append(set == sets.last() ? count : 0);
    }
    // Earlier sets get zeros for the bars of the later ones.
    for (QBarSet* set : sets) {
        while (set->count() < DistanceClassCount)
            set->append(0);
        series->append(set);
    }
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto* y = new QBarCategoryAxis;
    y->append(captions);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    auto* x = new QValueAxis;
    x->setLabelFormat("%d");
    x->setRange(0, top * 1.1);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    chart->legend()->hide();
}

void T_Statistika::fillPrefixGrid() {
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
    if (page <= TabCumulativePTSh) return charts[page]->grab().toImage();
    if (page == TabStatisticsByAzimuth) return Azimut->picture();
    if (page == TabWorkedULFIelds) return WorkedUL->picture();
    if (page == TabWorkedULmap) return WorkedWWL->picture();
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
    if (!WriteGif(pagePicture(page), file, &error))
        Platform::prompter().showMessage("Cannot write " + file + ": " + error);
}
