#pragma once
#include "cluster/SpotTables.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QTableView;
class QTimer;
class Clock;
class TPacketSpotsModel;

// Which spot-list rows show under the band selector: all with "All bands", else the band's.
bool SpotShown(const PacketSpotRow& row, const QString& selected);
// The row's text colour against the log window's band: dupe red, other band maroon, this band
// navy, no band grey.
QColor SpotColour(const PacketSpotRow& row, const QString& logBand);

// "Packet spots": every accepted spot, filtered by band and aged every minute.
class T_PacketSpots : public QWidget {
    Q_OBJECT
  public:
    T_PacketSpots(SpotTables& spots, Clock& clock, QWidget* parent = nullptr);

    // The contest's switched-on bands, in band-table order. With "Follow me" on, the log's band
    // is chosen again.
    void RebuildBands(const QStringList& bands);
    // The log window's band changed.
    void FollowBand(const QString& band);
    // One tick of the aging timer.
    void SpotsCheckTimer();
    // The rows shown again from the table (filter, band or aging changed).
    void Refresh();
    // Spots were added to the table: only they are looked at, so a flood stays cheap.
    void SpotsAdded();
    // Worked marks changed: the rows are drawn again in their colours.
    void MarksChanged();

    QComboBox* Band;
    QCheckBox* Check_FollowMe;
    QTableView* RxDBGrid1;
    QTimer* SpotsCheck;

  signals:
    void spotChosen(double kHz, const QString& call);

  private:
    SpotTables& spots_;
    Clock& clock_;
    QString logBand_;
    TPacketSpotsModel* model_;
};
