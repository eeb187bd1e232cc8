#pragma once
#include <QDialog>
#include <optional>

class QLineEdit;

// "Add spot": frequency, callsign and remarks of a spot for the cluster or of a sked for the
// chat. Enter and Space move on through the first two fields; Enter in the remarks accepts;
// Esc cancels.
class T_AddSpot : public QDialog {
    Q_OBJECT
  public:
    static constexpr int MaxRemarks = 30;

    explicit T_AddSpot(QWidget* parent = nullptr);

    // "Announce packet spot" with the proposed frequency and call; the cluster line on
    // acceptance.
    std::optional<QString> AnnounceSpot(const QString& frequency, const QString& call);
    // "Announce sked" with the call and remarks; the frequency is typed. The chat line on
    // acceptance.
    std::optional<QString> AnnounceSked(const QString& call, const QString& remarks);

    QLineEdit* Frequency;
    QLineEdit* Callsign;
    QLineEdit* Remarks;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
