#pragma once
#include "library/CallLibrary.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class Clock;
class ClockTimer;
class QLineEdit;
class QPushButton;
class QTableView;
class T_LogForm;

// "_Simulate": invents QSOs at random pauses from the call library and types them into the
// log window's entry line, ending each with Enter in the call field, as an operator would;
// the log window's own rules accept, mark or refuse them. Reached from the "Test" menu.
class T_Simulate : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* Caption = "_Simulate";

    T_Simulate(T_LogForm* log, Clock& clock, QWidget* parent = nullptr);
    ~T_Simulate() override;

    // Every record of the home folder's call library; closed when it has no table.
    void openQuery();
    bool queryOpen() const { return queryOpen_; }
    const std::vector<LibraryRecord>& query() const { return query_; }

    void ButtonStartClick();
    void ButtonStopClick();
    // One tick: the next pause, then one simulated QSO.
    void TimerTimer();

    QLineEdit* Edit_MinS;
    QLineEdit* Edit_MaxS;
    QPushButton* Button_Start;
    QPushButton* Button_Stop;
    ClockTimer* Timer;
    QTableView* Grid;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void tick();

    QPointer<T_LogForm> log_;
    Clock& clock_;
    bool queryOpen_ = false;
    bool inTick_ = false;
    std::vector<LibraryRecord> query_;
    class RecordModel;
    RecordModel* model_;
};
