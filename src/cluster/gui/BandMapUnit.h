#pragma once
#include "cluster/BandMapLayout.h"
#include "cluster/SpotTables.h"

#include <QColor>
#include <QFont>
#include <QWidget>

class QLabel;
struct Options;

// The band map's five colours, as the options hold them.
struct BandMapColours {
    QColor scale, background, marker, newStation, dupe;
    static BandMapColours From(const Options& options);
};

// The drawn scale of the band map: 15 pixels per kHz around the current frequency.
class TBandMapBox : public QWidget {
    Q_OBJECT
  public:
    explicit TBandMapBox(QWidget* parent = nullptr);
    std::function<void(const TCall&)> labelDoubleClicked;
    const std::vector<TCall>* labels = nullptr;
    const BandMapGeometry* geometry = nullptr;
    const BandMapColours* colours = nullptr;
    const std::vector<ScaleNumber>* numbers = nullptr;
    QFont numberFont;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    QPoint mouse_;
};

// "Band Map": the calls of nearby spots beside a frequency scale centred on the radio.
class T_BandMap : public QWidget {
    Q_OBJECT
  public:
    T_BandMap(SpotTables& spots, QWidget* parent = nullptr);

    // The radio's frequency (kHz, transverter offset included).
    void SetFrequency(double kHz);
    void Recompute();
    // The options' colours; repaints.
    void SetColours(const Options& options);

    const std::vector<TCall>& labels() const { return labels_; }
    const BandMapGeometry& geometry() const { return geometry_; }
    // The scale's numbers as they are drawn, in BandMap's coordinates.
    const std::vector<ScaleNumber>& scaleNumbers() const { return numbers_; }
    const BandMapColours& colours() const { return colours_; }
    BandMapMetrics metrics() const;

    QLabel* Frekvenca;
    TBandMapBox* BandMap;

  signals:
    // A label was double-clicked: tune there and put the call into the entry line.
    void spotChosen(double kHz, const QString& call);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    SpotTables& spots_;
    double current_ = 0;
    quint64 placementCount_ = 0;
    BandMapGeometry geometry_;
    BandMapColours colours_;
    std::vector<TCall> labels_;
    std::vector<ScaleNumber> numbers_;
};
