#pragma once
#include "stats/StatisticsOptions.h"
#include "stats/StatisticsPasses.h"

#include <QWidget>
#include <functional>

class CountryTable;
class IniFile;
class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

// A white box that draws itself through a function, so that the window and "Save as..." draw
// the same picture.
class TPaintBox : public QWidget {
    Q_OBJECT
  public:
    using Draw = std::function<void(QPainter&, int width, int height)>;
    explicit TPaintBox(QWidget* parent = nullptr) : QWidget(parent) {}
    void setDraw(Draw draw) {
        draw_ = std::move(draw);
        update();
    }
    // The picture at the box's size.
    QImage picture() const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Draw draw_;
};

// The statistics of one band on nine pages, computed each time the window is shown.
class T_Statistika : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* Caption = "Statistics";
    enum Page {
        TabQSOsQRB,
        TabQSOh,
        TabPointsh,
        TabCumulateiveQSOh,
        TabCumulativePTSh,
        TabStatisticsByAzimuth,
        TabQSOsByPrefix,
        TabWorkedULFIelds,
        TabWorkedULmap,
    };
    static_assert(TabWorkedULmap + 1 == StatisticsOptions::PageCount);

    explicit T_Statistika(QWidget* parent = nullptr);
    ~T_Statistika() override;

    // Position and size come from and go back to this settings file.
    void setSettings(IniFile* settings);
    // Page visibility and the antenna angle.
    void applyOptions(const StatisticsOptions& options);
    // Runs every pass over the band's QSOs (band-index order), selects the first page and shows
    // the window. Nothing happens for a band without QSOs.
    bool showStatistics(std::vector<QsoRecord> qsos, const QString& homeLocator,
                        qint64 bandPointsSum, const CountryTable& countries,
                        const QString& contestFolder);
    const StatisticsRun& run() const { return run_; }

    // Space and Alt+S: the next visible page; on the last one the window closes.
    void nextPage();
    // "Save as..." of a page: asks for a name and writes the page's picture as a GIF.
    void saveAs(Page page);
    // The picture the page would save.
    QImage pagePicture(Page page) const;
    static QString proposedFileName(Page page);
    // The chart of one of the first five pages: the window and ostrelog-tool fill it alike.
    static void fillChart(QChart* chart, Page page, const HourlyResult& hourly);
    // That chart drawn off-screen at the given size (needs a QApplication).
    static QImage chartPicture(Page page, const HourlyResult& hourly, QSize size);

    QTabWidget* PageControlStatistics;
    QChartView* GrafQSOQRB;
    QChartView* GrafQSOH;
    QChartView* GrafPtsH;
    QChartView* GrafCumulativeQSOH;
    QChartView* GrafCumulativePTSH;
    TPaintBox* Azimut;
    QTableWidget* QSOsByPrefixGrid;
    TPaintBox* WorkedUL;
    QLabel* StLokatorjev;
    TPaintBox* WorkedWWL;

  private:
    QChartView* addChartPage(Page page, const QString& caption);
    void addSaveButton(QWidget* tab, Page page);
    void fillCharts();
    void fillPrefixGrid();

    IniFile* settings_ = nullptr;
    StatisticsOptions options_;
    StatisticsRun run_;
    QString folder_;
};
