#pragma once
#include "settings/BroadcastOptions.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

// The options page "Broadcast": which XML datagrams go to the station's other programs, and
// where to.
class TBroadcastPage : public QWidget {
    Q_OBJECT
  public:
    explicit TBroadcastPage(QWidget* parent = nullptr);

    void setOptions(const BroadcastOptions& options);
    // The page's values; destinations that do not read keep the given ones.
    BroadcastOptions options() const;

    QCheckBox* CheckBroadcastEnabled;
    QLineEdit* EditBroadcastDestinations;
    QCheckBox* CheckBroadcastContacts;
    QCheckBox* CheckBroadcastRadio;
    QCheckBox* CheckBroadcastSpots;
    QLineEdit* EditBroadcastStationName;
    QLabel* LabelDestinationsError;

  private:
    void checkDestinations();

    BroadcastOptions given_;
};
