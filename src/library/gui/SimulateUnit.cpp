/*
 * Simulates contest traffic: on each timer tick it draws a random station from the call library
 * and types it into the log window, then presses Return. The library table is read from the home
 * folder each time the window is shown and kept in query_, which the grid's model points to. Start
 * and Stop run the ClockTimer. Each tick takes its pause from the Min and Max fields, so a change
 * to them applies from the next tick. inTick_ keeps a tick that is left waiting on a message from
 * starting another.
 */
#include "SimulateUnit.h"

#include "library/Simulation.h"
#include "log/LogTable.h"
#include "log/gui/LogUnit.h"
#include "platform/ClockTimer.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "platform/gui/SyntheticKeys.h"

#include <QAbstractTableModel>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The library records as the grid shows them.
class T_Simulate::RecordModel : public QAbstractTableModel {
  public:
    // Holds a pointer to the form's query_ vector; a null pointer shows no rows.
    explicit RecordModel(QObject* parent) : QAbstractTableModel(parent) {}
    void setRecords(const std::vector<LibraryRecord>* records) {
        beginResetModel();
        records_ = records;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() || !records_ ? 0 : int(records_->size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !records_) return {};
        const LibraryRecord& r = (*records_)[size_t(index.row())];
        switch (index.column()) {
        case 0:
            return r.Call;
        case 1:
            return r.WWL;
        default:
            return r.QRV;
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        static const char* const titles[] = {"Call", "WWL", "QRV"};
        return QString(titles[section]);
    }

  private:
    const std::vector<LibraryRecord>* records_ = nullptr;
};

// The pause defaults to between 5 and 20 s, and the first tick comes 1000 ms after Start. Stop
// stays disabled until the timer runs.
T_Simulate::T_Simulate(T_LogForm* log, Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), log_(log), clock_(clock) {
    setObjectName("Simulate");
    setWindowTitle(Caption);
    Edit_MinS = new QLineEdit("5", this);
    Edit_MinS->setObjectName("Edit_MinS");
    Edit_MaxS = new QLineEdit("20", this);
    Edit_MaxS->setObjectName("Edit_MaxS");
    for (QLineEdit* e : {Edit_MinS, Edit_MaxS})
        e->setMaximumWidth(50);
    Button_Start = new QPushButton("Start", this);
    Button_Start->setObjectName("Button_Start");
    Button_Stop = new QPushButton("Stop", this);
    Button_Stop->setObjectName("Button_Stop");
    Button_Stop->setEnabled(false);
    Timer = new ClockTimer(clock_, this);
    Timer->setObjectName("Timer");
    Timer->setInterval(1000);
    model_ = new RecordModel(this);
    Grid = new QTableView(this);
    Grid->setObjectName("Grid");
    Grid->setModel(model_);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();

    auto* interval = new QHBoxLayout;
    interval->addWidget(new QLabel("Post QSO in interval:", this));
    interval->addWidget(new QLabel("Min", this));
    interval->addWidget(Edit_MinS);
    interval->addWidget(new QLabel("s", this));
    interval->addWidget(new QLabel("max", this));
    interval->addWidget(Edit_MaxS);
    interval->addWidget(new QLabel("s", this));
    interval->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Start);
    buttons->addWidget(Button_Stop);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(interval);
    layout->addLayout(buttons);
    layout->addWidget(Grid);
    resize(360, 320);

    connect(Button_Start, &QPushButton::clicked, this, &T_Simulate::ButtonStartClick);
    connect(Button_Stop, &QPushButton::clicked, this, &T_Simulate::ButtonStopClick);
    connect(Timer, &ClockTimer::timeout, this, &T_Simulate::TimerTimer);
}

T_Simulate::~T_Simulate() {
    // The timer is stopped before the form goes away, so no tick runs against a form being
    // destroyed.
    Timer->stop();
}

void T_Simulate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    openQuery();
}

void T_Simulate::openQuery() {
    // The model lets go of query_ before it is cleared, so the view never reads a vector that is
    // changing.
    model_->setRecords(nullptr);
    query_.clear();
    queryOpen_ = false;
    const QString folder = Platform::homeFolder();
    // With no table file in the home folder the grid stays empty, and no message is shown.
    if (!QFileInfo::exists(CallLibrary::tablePath(folder))) return;
    try {
        query_ = CallLibrary::readTable(folder);
        queryOpen_ = true;
    } catch (const TableError& e) {
        Platform::prompter().showMessage(
            e.kind == TableError::Damaged
                ? CallLibrary::damagedText(CallLibrary::tablePath(folder), e.message)
                : e.message);
    }
    // The model is attached even after a failed read; with an empty query_ the grid shows no rows.
    model_->setRecords(&query_);
}

void T_Simulate::ButtonStartClick() {
    // Start and Stop swap their enabled state, so only one of them can be pressed.
    Timer->start();
    Button_Start->setEnabled(false);
    Button_Stop->setEnabled(true);
}

void T_Simulate::ButtonStopClick() {
    Timer->stop();
    Button_Start->setEnabled(true);
    Button_Stop->setEnabled(false);
}

void T_Simulate::TimerTimer() {
    // A question or message of the last tick is still open: its answer comes first.
    if (inTick_) return;
    // The flag is cleared only after tick returns, including after a message box in it has been
    // answered.
    inTick_ = true;
    tick();
    inTick_ = false;
}

void T_Simulate::tick() {
    // A new generator is seeded from the clock on each tick; the same generator gives both the
    // pause and the station.
    std::mt19937 random = Simulation::SeededFrom(clock_);
    const Simulation::Interval next =
        Simulation::NextInterval(Edit_MinS->text(), Edit_MaxS->text(), random);
    // With 5 and 20 the next pause falls between 5000 ms and just under 20000 ms.
    if (!next.ms) {
        // The timer keeps its pause and tries again.
        Platform::prompter().showMessage(next.error);
        return;
    }
    // The pause is set before the library is checked, so an empty library still gets the new
    // pause.
    Timer->setInterval(*next.ms);
    // An empty library has nobody to draw.
    if (!queryOpen_ || query_.empty() || !log_) return;
    const Simulation::Qso qso = Simulation::Draw(query_, random);
    T_LogForm& log = *log_;
    // Each field gets the focus before its text, as typing it by hand would. The call field takes
    // the focus again last, so the Return lands on it and posts the QSO.
    log.Call->setFocus();
    log.Call->setText(qso.call);
    log.Received_QSO_number->setFocus();
    log.Received_QSO_number->setText(qso.receivedNumber);
    log.Received_WWL->setFocus();
    log.Received_WWL->setText(qso.locator);
    log.Call->setFocus();
    SendKeyStrokes(log.Call, Qt::Key_Return);
}
