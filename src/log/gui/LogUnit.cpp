/*
 * The log window's entry line: fields placed under the grid's columns, keys handled through an
 * event filter on every field, call lookups that mark dupes, locator distance and heading, a
 * clock, band and mode changes passed on to the radio driver, and posting of new or corrected
 * QSOs. A key on a field goes through eventFilter to keyPress, which ends browsing, tries the
 * registered key rows and the shortcuts, then the field's own keys; Enter reaches enterOrSpace and
 * validateAndPost, which stores through QsoPosting and then runs afterRecordStored and fieldReset.
 * mode_ (Loading, ContestEntry, PostContest, Browsing), editedSentNumber_ (nonzero while a QSO is
 * being corrected) and resetting_ (set during bulk field changes) steer many handlers. A 500 ms
 * timer keeps the time, the next serial number and the periodic table refresh.
 */
#include "LogUnit.h"

#include "LogGrid.h"
#include "cat/Rotator.h"
#include "cat/Station.h"
#include "core/Bands.h"
#include "core/Locator.h"
#include "core/gui/DisplayQRV.h"
#include "core/gui/LocatorEdit.h"
#include "core/gui/NREdit.h"
#include "core/gui/RSTEdit.h"
#include "core/gui/TimeEdit.h"
#include "core/gui/UpperCase.h"
#include "library/gui/CPartialSearch.h"
#include "log/ContestFile.h"
#include "log/QsoPosting.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "platform/SerialLine.h"
#include "platform/Speaker.h"
#include "ui/ClockUnit.h"
#include "ui/OperatorUnit.h"
#include "ui/SetDateTimeUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Call field words run as commands on Enter (runCallCommand); the match is exact.
const char* const CallCommands[] = {"OPON", "QSY", "QRT", "SOUND", "NOSOUND"};
// The program author's own stations, for whom Alt+G searches the web.
const char* const SearchingStations[] = {"Q9KLM", "Q9XYZ"};
// Prefix to which the percent-encoded text of the call or locator field is appended for Alt+G.
const char* const WebSearch = "https://www.google.com/search?sourceid=navclient&ie=UTF-8&q=";
// Fields are 4 pixels less (24); setEntryFont derives its pixel sizes from it: 16 for most fields,
// 13 for reports and mode.
constexpr int EntryPanelHeight = 28;
// Code point appended to heading values.
constexpr int DegreeSign = 0xB0;

// Puts the view on its first row with this serial number, as locate would, comparing the
// numbers as they are: a dupe's row is looked up at every key, in bands of many QSOs.
bool locateSerial(LogCursor& view, int serial) {
    // Linear scan, first match wins; row index i becomes record i + 1. With no match the view
    // keeps its record and false is returned.
    const RowList& rows = view.rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows.number(i, Col::Sent_QSO_number) == serial) {
            view.setRecNo(int(i) + 1);
            return true;
        }
    return false;
}

// The call field: on entering it the caret goes to the end, also when the focus arrives by
// Tab, where a plain edit would select the whole call for the next key to overwrite.
class CallEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    // The base handler runs first, since it may select the text; only then is the selection
    // dropped and the caret put at the end.
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        deselect();
        setCursorPosition(int(text().size()));
    }
};

// Alt+letter keys that name a command of the log window or the main window. They never type
// their letter, also while their command is not there yet.
bool isAltCommandKey(int key) {
    // Returned from shortcutKey's default branch, so these Alt letters are swallowed even without
    // a handler.
    for (const int k :
         {Qt::Key_A, Qt::Key_B, Qt::Key_D, Qt::Key_E, Qt::Key_G, Qt::Key_H, Qt::Key_K, Qt::Key_M,
          Qt::Key_N, Qt::Key_P, Qt::Key_R, Qt::Key_S, Qt::Key_T, Qt::Key_U, Qt::Key_W, Qt::Key_Y})
        if (key == k) return true;
    return false;
}

// "," and "." enter a report field, also typed from within it: the digits that follow are a
// new report, not the tail of the last one.
void enterReport(TRSTEdit* report) {
    // Clearing the focus first makes the field go through a fresh focus-in even when it already
    // had focus.
    if (report->hasFocus()) report->clearFocus();
    report->setFocus();
}

// 45 gives "45" followed by the sign.
QString degrees(int value) {
    return QString::number(value) + QChar(DegreeSign);
}

// Only ASCII digits count, and the empty string is false: "0012" is true, "12a" false.
bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    return !s.isEmpty();
}
} // namespace

// ---- library-locator labels -----------------------------------------------------------------

TLibraryLocatorLabel::TLibraryLocatorLabel(int number, QWidget* parent)
    : QLabel(parent), number_(number) {
    // Numbered from 1, as clickLibraryLocator expects; hidden until showLibraryLocators gives it a
    // locator.
    setObjectName("LibraryLocator" + QString::number(number));
    setCursor(Qt::PointingHandCursor);
    hide();
}

void TLibraryLocatorLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    click();
}

// Underlined while the pointer is over it, and plain again on leaving.
void TLibraryLocatorLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void TLibraryLocatorLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
}

// ---- construction ---------------------------------------------------------------------------

T_LogForm::T_LogForm(QWidget* parent) : QWidget(parent) {
    setObjectName("LogForm");
    // Replaceable URL opener; webSearch calls through it, and by default it opens the desktop's
    // handler.
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    // Top bar: band, frequency, score line.
    auto* top = new QWidget(this);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(2, 0, 2, 0);
    Band = new QComboBox(top);
    Band->setObjectName("Band");
    Band->setFocusPolicy(Qt::ClickFocus);
    LabelFrequency = new QLabel(top);
    LabelFrequency->setObjectName("LabelFrequency");
    LabelFrequency->hide();
    LabelODX = new QLabel("ODX info", top);
    LabelODX->setObjectName("LabelODX");
    // The score line and the ODX label are one widget under two names.
    LabelScore = LabelODX;
    topRow->addWidget(Band);
    topRow->addWidget(LabelFrequency);
    topRow->addWidget(LabelODX, 1);

    Grid = new LogGrid(this);

    // The entry line: fields placed by hand under the grid's columns.
    EntryPanel = new QWidget(this);
    EntryPanel->setObjectName("EntryPanel");
    // The panel has no layout: layoutEntryFields sets each field's geometry by hand, so its height
    // is fixed.
    EntryPanel->setFixedHeight(EntryPanelHeight);
    Time_ = new TTimeEdit(EntryPanel);
    Time_->setObjectName("Time_");
    Call = new CallEdit(EntryPanel);
    Call->setObjectName("Call");
    Call->setMaxLength(14);
    // At most 14 characters, passed through the upper-case validator.
    Call->setValidator(new TUpperCase(Call));
    Sent_RST = new TRSTEdit(EntryPanel);
    Sent_RST->setObjectName("Sent_RST");
    // Both reports start at "59"; modeChange later sets their length and default from the mode.
    Sent_RST->setText("59");
    Sent_QSO_number = new TNREdit(EntryPanel);
    Sent_QSO_number->setObjectName("Sent_QSO_number");
    Received_RST = new TRSTEdit(EntryPanel);
    Received_RST->setObjectName("Received_RST");
    Received_RST->setText("59");
    Received_QSO_number = new TNREdit(EntryPanel);
    Received_QSO_number->setObjectName("Received_QSO_number");
    // Items follow ModeTable's order, so a combo index is a mode table position, as stored in
    // contest_->activeMode.
    ModeCombo = new QComboBox(EntryPanel);
    ModeCombo->setObjectName("ModeCombo");
    // Every mode the program knows, in the mode table's order; ActiveMode is the position.
    for (const ModeInfo& m : ModeTable)
        ModeCombo->addItem(QString::fromLatin1(m.name));
    ModeCombo->setFocusPolicy(Qt::ClickFocus);
    Mode = new QLineEdit(EntryPanel);
    Mode->setObjectName("Mode");
    // Read-only text over the combo (raised in layoutEntryFields); a click on it opens the combo
    // instead.
    Mode->setReadOnly(true);
    Mode->setText(ModeCombo->currentText());
    Received_Exchange = new TNREdit(EntryPanel);
    Received_Exchange->setObjectName("Received_Exchange");
    // Three characters, hidden until modeChange shows it for contest type 1 in FM.
    Received_Exchange->setLength(3);
    Received_Exchange->hide();
    Received_WWL = new TLocatorEdit(EntryPanel);
    Received_WWL->setObjectName("Received_WWL");
    // The locator field starts with the configured prefix; fieldReset restores it and fieldEntered
    // treats it as an untouched locator.
    Received_WWL->setText(options.locatorPrefix);
    QSO_distance = new QLabel("QRB", EntryPanel);
    QSO_distance->setObjectName("QSO_distance");
    QSO_distance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QSO_azimuth = new QLabel("QTF", EntryPanel);
    QSO_azimuth->setObjectName("QSO_azimuth");
    QSO_azimuth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AntennaHeading = new QLabel(EntryPanel);
    AntennaHeading->setObjectName("AntennaHeading");
    AntennaHeading->setToolTip("Antenna heading (Alt+F12 turns it to the QSO, Ctrl+F12 stops)");
    AntennaHeading->hide();
    Duplicate_QSO = new QLabel(EntryPanel);
    Duplicate_QSO->setObjectName("Duplicate_QSO");
    QPalette red = Duplicate_QSO->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Duplicate_QSO->setPalette(red);
    // "Dupe" stands clear of the heading beside it.
    Duplicate_QSO->setIndent(6);
    Date_ = new QLabel(EntryPanel);
    Date_->setObjectName("Date_");
    Date_->hide();

    // Tab stops: call, received number, FM channel, locator.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Time_, Sent_RST, Sent_QSO_number, Received_RST, Mode})
        w->setFocusPolicy(Qt::ClickFocus);
    // Editable, though it is reached only by click.
    Sent_QSO_number->setReadOnly(false);
    // Qt's tab chain is set to the same stops, though keyPress sends Tab and Backtab through
    // focusNextStop itself.
    QWidget::setTabOrder(Call, Received_QSO_number);
    QWidget::setTabOrder(Received_QSO_number, Received_Exchange);
    QWidget::setTabOrder(Received_Exchange, Received_WWL);

    // Status line: band display at the left, library locators at the right, messages over it.
    StatusLine = new QWidget(this);
    StatusLine->setObjectName("StatusLine");
    // One text line plus 6 pixels.
    StatusLine->setFixedHeight(fontMetrics().height() + 6);
    DisplayQRV = new TDisplayQRV(StatusLine);
    DisplayQRV->setObjectName("DisplayQRV");
    StatusMessage = new QLabel(StatusLine);
    StatusMessage->setObjectName("StatusMessage");
    StatusMessage->setPalette(red);
    StatusMessage->hide();
    // Label i sits at index i - 1 of LibraryLocators; its click handler receives i.
    for (int i = 1; i <= MaxLibraryLocators; ++i) {
        auto* l = new TLibraryLocatorLabel(i, StatusLine);
        connect(l, &TLibraryLocatorLabel::clicked, this, &T_LogForm::clickLibraryLocator);
        LibraryLocators.push_back(l);
    }
    // The status line is watched only for resizes, which lay it out again.
    StatusLine->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(top);
    layout->addWidget(Grid, 1);
    layout->addWidget(EntryPanel);
    layout->addWidget(StatusLine);

    // The window's own search runs hidden; the partial-search window's control may replace it.
    ownSearch_ = new TCPartialSearch(this);
    ownSearch_->setObjectName("OwnPartialSearch");
    ownSearch_->hide();
    // search_ may later point to another window's search; ownSearch_ stays and is the fallback of
    // setPartialSearch(nullptr).
    search_ = ownSearch_;

    dateTimeDialog_ = new T_SetDateTime(this);
    operatorDialog_ = new T_Operator(this);

    // Every key, focus and mouse event of the entry fields and the band list comes through
    // eventFilter.
    for (QWidget* w : entryFields())
        w->installEventFilter(this);
    Band->installEventFilter(this);
    connect(Call, &QLineEdit::textChanged, this, &T_LogForm::callChange);
    connect(Received_WWL, &QLineEdit::textChanged, this, &T_LogForm::locatorChange);
    // Index changes while Loading run no band change; changes made by code with signals blocked
    // call bandChange themselves.
    connect(Band, &QComboBox::currentIndexChanged, this, [this] {
        if (mode_ != Loading) bandChange(true);
    });
    connect(ModeCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (mode_ != Loading) modeChange();
    });
    // Double click or the grid menu loads the current QSO into the entry line.
    connect(Grid, &LogGrid::editRequested, this, &T_LogForm::LoadForEdit);
    buildAnnounceCommands();
    connect(Grid, &LogGrid::deleteRequested, this, &T_LogForm::DeleteQso);
    connect(Grid, &LogGrid::titleClicked, this,
            [this](const QString& t) { lastClickedTitle_ = t; });
    // Rows scrolled into view while browsing widen their columns too.
    connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Newly scrolled-in rows may hold wider text, so browsing widths only grow as the grid
        // scrolls.
        if (mode_ == Browsing) fitBrowsingWidths();
    });
    connect(Grid, &LogGrid::mouseMoved, this, [this] {
        // Redone at each mouse move over the grid, only in the two entry modes.
        if (mode_ == ContestEntry || mode_ == PostContest) layoutEntryFields();
    });
    connect(Grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { layoutEntryFields(); });
    connect(Grid->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this] { layoutEntryFields(); });
    // The highlighted field gives up its colour while another program is active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        // Only the field highlighted now is repainted, with or without the highlight.
        if (highlighted_) highlight(highlighted_, s == Qt::ApplicationActive);
    });

    clockTimer_ = new QTimer(this);
    // Every 500 ms; options.refreshInterval counts these ticks, so 120 means a table refresh each
    // minute.
    clockTimer_->setInterval(500);
    connect(clockTimer_, &QTimer::timeout, this, &T_LogForm::clockTick);
    clockTimer_->start();

    createRigPort();
    // A driver exists before anything below asks it for a frequency or mode.
    setStation(std::make_unique<TStation>());
    setEntryDate(Platform::clock().utcNow().date());
    setEntryFont(entryFont_);
    layoutEntryFields();
    // Disabled until contestOpened finds an open contest.
    EntryPanel->setEnabled(false);
    Band->setEnabled(false);
}

// The driver, rotator and port go first, while the window they report to is still whole.
T_LogForm::~T_LogForm() {
    // The driver's, the rotator's and the port's events point here.
    station_.reset();
    rotator_.reset();
    rigPort_.reset();
}

// This order is the cycle focusNextStop walks; fields outside it send focus to the call.
std::vector<QWidget*> T_LogForm::entryFields() const {
    return {Time_,        Call,
            Sent_RST,     Sent_QSO_number,
            Received_RST, Received_QSO_number,
            Mode,         Received_Exchange,
            Received_WWL, ModeCombo};
}

bool T_LogForm::logOpen() const {
    // Open contest file and an active log view: the condition most handlers test before touching
    // tables.
    return contest_ && contest_->isOpen() && contest_->logTable.active();
}

void T_LogForm::setMode(int mode) {
    const int old = mode_;
    // Leaving Loading catches up, once, the score line and layout skipped while loading.
    mode_ = mode;
    // Loading lays nothing out and keeps no score line; both follow when it ends.
    if (old == Loading && mode != Loading && logOpen()) {
        updateScoreLine();
        layoutEntryFields();
    }
}

QString T_LogForm::currentBand() const {
    return Band->currentText();
}

// ---- the station driver ---------------------------------------------------------------------

void T_LogForm::setStation(std::unique_ptr<TStation> station) {
    // A null driver is accepted; only a real one is wired.
    station_ = std::move(station);
    if (station_) wireStation();
}

void T_LogForm::OnChangeFrequency(double kHz) {
    // The shown frequency includes the transverter offset; the band map and the band choice both
    // follow it.
    const double shown = OperatingFrequency(kHz, options.transverterOffset);
    LabelFrequency->setText(FrequencyText(shown));
    LabelFrequency->show();
    spots_->MoveBandMap(shown);
    if (radioChanged) radioChanged();
    const QString band = BandToFollow(shown, Band->currentText());
    // Only a band of the contest can be followed; others leave the entry line alone.
    const int at = Band->findText(band);
    // Skipped while bandChange runs, so a frequency report arriving during it starts no second
    // band change; a frequency outside the contest's bands changes nothing.
    if (band.isEmpty() || at < 0 || inBandChange_) return;
    {
        // Blocked so the list's own handler does not run bandChange(true), which would also pull
        // the focus to the call field.
        const QSignalBlocker block(Band);
        Band->setCurrentIndex(at);
    }
    bandChange(false);
}

void T_LogForm::OnChangeMode(int code) {
    const QString mode = ModeForRadioMode(code, Mode->text());
    // An unmapped radio mode or the mode already chosen changes nothing.
    if (mode.isEmpty() || mode == ModeCombo->currentText()) return;
    const int at = ModeCombo->findText(mode);
    if (at < 0) return;
    {
        const QSignalBlocker block(ModeCombo);
        ModeCombo->setCurrentIndex(at);
    }
    modeChange();
    if (radioChanged) radioChanged();
}

// ---- partial search -------------------------------------------------------------------------

void T_LogForm::setPartialSearch(TCPartialSearch* search) {
    // Null falls back to the window's own search; the chosen one gets the search table when the
    // log is open.
    search_ = search ? search : ownSearch_;
    if (logOpen()) search_->setLogDataSet(&contest_->searchTable);
}

void T_LogForm::setCallLibrary(const CallLibrary* library) {
    ownSearch_->setLibDataSet(library);
}

// ---- contest, band and mode -----------------------------------------------------------------

void T_LogForm::rebuildBandList(const QStringList& bands) {
    // The old index is kept within the new list: -1 becomes 0, 5 in a 3-band list becomes 2.
    // Signals are blocked, so no band change runs.
    const int keep = Band->currentIndex();
    const QSignalBlocker block(Band);
    Band->clear();
    Band->addItems(bands);
    Band->setCurrentIndex(std::min(std::max(keep, 0), int(bands.size()) - 1));
}

void T_LogForm::contestOpened() {
    // Entry is enabled only for an open contest.
    const bool open = contest_ && contest_->isOpen();
    EntryPanel->setEnabled(open);
    Band->setEnabled(open);
    if (!contest_) return;
    // The summary starts empty for the new contest, with its scoring type.
    summary_ = TContest();
    summary_.contestType = std::uint8_t(contest_->header.scoringType());
    if (open) {
        ownSearch_->setLogDataSet(&contest_->searchTable);
        if (search_ != ownSearch_) search_->setLogDataSet(&contest_->searchTable);
    }
    const QStringList bands = contest_->header.contestBandNames();
    {
        const QSignalBlocker block(Band);
        Band->clear();
        Band->addItems(bands);
        // The list is advanced by one entry before the stored band is chosen.
        if (!bands.isEmpty()) Band->setCurrentIndex(std::min(1, int(bands.size()) - 1));
        if (contest_->activeBand >= 0 && contest_->activeBand < bands.size())
            Band->setCurrentIndex(contest_->activeBand);
    }
    if (open) {
        // Band range set and score counted before the grid is attached.
        bandChange(false);
        // Only now: the grid reads the current band, not the whole log first.
        Grid->setCursor(&contest_->logTable);
    }
    {
        const QSignalBlocker block(ModeCombo);
        // The stored mode is chosen with signals blocked; modeChange follows only for an open
        // contest.
        if (contest_->activeMode >= 0 && contest_->activeMode < ModeCombo->count())
            ModeCombo->setCurrentIndex(contest_->activeMode);
    }
    if (open) modeChange();
}

void T_LogForm::contestClosed() {
    EntryPanel->setEnabled(false);
    Band->setEnabled(false);
    // A null cursor empties the grid.
    Grid->setCursor(nullptr);
    ownSearch_->setLogDataSet(nullptr);
    if (search_ != ownSearch_) search_->setLogDataSet(nullptr);
}

void T_LogForm::updateScoreLine() {
    // Post-contest entry and browsing keep the last contest-mode recount (and its marks).
    if (!logOpen() || mode_ != ContestEntry) return;
    summary_.contestType = std::uint8_t(contest_->header.scoringType());
    // Recounted from the scoring table, then the grid is brought up to date.
    RebuildSummary(summary_, contest_->tekmovanjeTable);
    LabelODX->setText(ScoreLineText(summary_));
    syncGrid();
}

void T_LogForm::bandChange(bool fromList) {
    // inBandChange_ is held for the whole log update, so OnChangeFrequency leaves the band list
    // alone meanwhile.
    if (!contest_) return;
    const QString band = currentBand();
    inBandChange_ = true;
    if (logOpen()) {
        // The chosen band is stored in the contest, as contestOpened chooses it on the next open.
        contest_->activeBand = Band->currentIndex();
        // A band change re-reads what other stations sharing the contest have logged.
        contest_->logTable.refresh();
        contest_->tekmovanjeTable.refresh();
        contest_->searchTable.refresh();
        // Both views are narrowed to the new band after the re-read.
        ContestFile::setBandRange(contest_->logTable, band);
        ContestFile::setBandRange(contest_->tekmovanjeTable, band);
        // No recount while Loading; setMode catches up when loading ends.
        if (mode_ != Loading) updateScoreLine();
        Grid->setEnabled(true);
        Grid->reload();
        // The next serial number comes from the band's rows now in the view.
        Sent_QSO_number->setText(QString::number(QsoPosting::NextSentNumber(contest_->logTable)));
        if (options.autoNickname) chat_->AssignNickname(band);
        spots_->FollowBand(band);
        // Only a choice made in the list moves the focus to the call field.
        if (fromList) focusCall();
        // A call already typed is looked up again for the new band.
        if (!Call->text().isEmpty()) callChange();
    }
    inBandChange_ = false;
    // Announced even when the log is not open.
    emit bandChanged(band);
    // The radio follows the band.
    const double f = RadioFrequencyForBand(
        band, OperatingFrequency(station_->frequency(), options.transverterOffset),
        options.transverterOffset);
    // A result of 0 or less leaves the radio where it is.
    if (f > 0) station_->SetFrequency(f);
}

void T_LogForm::nextBand() {
    if (!contest_) return;
    const int previous = Band->currentIndex();
    // The list is rebuilt from the header before stepping.
    const QStringList bands = contest_->header.contestBandNames();
    if (bands.isEmpty()) return;
    {
        const QSignalBlocker block(Band);
        Band->clear();
        Band->addItems(bands);
        // Wraps: in a 3-band list, index 2 goes to 0.
        Band->setCurrentIndex((previous + 1) % int(bands.size()));
    }
    bandChange(false);
}

void T_LogForm::modeChange() {
    const QString mode = ModeCombo->currentText();
    // The mode text is set even with no contest.
    Mode->setText(mode);
    if (!contest_) return;
    contest_->activeMode = ModeCombo->currentIndex();
    const int type = contest_->header.scoringType();
    if (type == 1 && logOpen()) {
        const RuleReporter report = reporter();
        // Contest type 1 checks the mode change against the ten-minute rule, leaving the QSO being
        // corrected out.
        QsoPosting::CheckTenMinuteRule(*contest_, mode, Time_->text(), editedSentNumber_, &report);
    }
    // A mode with 0 report digits keeps the reports as they are.
    if (const int sent = SentReportDigits(mode)) {
        Sent_RST->setLength(sent);
        Sent_RST->setText(DefaultReport(sent));
    }
    if (const int received = ReceivedReportDigits(mode)) {
        Received_RST->setLength(received);
        Received_RST->setText(DefaultReport(received));
    }
    keyer_->ShowPanel(ShowsVoicePanel(mode));
    // The exchange field appears only in type 1 with FM.
    const bool channel = type == 1 && mode == "FM";
    Received_Exchange->setVisible(channel);
    Grid->applyVisibility(mode_ == Browsing, type, mode);
    layoutEntryFields();
    // The radio gets the mode matching the entry line's mode.
    station_->SetMode(RadioModeForMode(mode, station_->mode()));
    syncGrid();
}

void T_LogForm::nextMode() {
    // Taken before the change, since the exchange field may be hidden by it; the focus then goes
    // on to the locator.
    const bool fromChannel = Received_Exchange->hasFocus();
    {
        const QSignalBlocker block(ModeCombo);
        // Wraps from the last mode to the first.
        ModeCombo->setCurrentIndex((ModeCombo->currentIndex() + 1) % ModeCombo->count());
    }
    modeChange();
    if (fromChannel) Received_WWL->setFocus();
}

// ---- clock ----------------------------------------------------------------------------------

void T_LogForm::setEntryDate(const QDate& date) {
    entryDate_ = date;
    // Date_ shows the date a new QSO is stored with, in the locale's short format.
    Date_->setText(QLocale().toString(date, QLocale::ShortFormat));
}

void T_LogForm::clockTick() {
    // While a QSO is being corrected, or in post-contest entry or browsing, the clock leaves date,
    // time and serial number alone.
    const bool editing = editedSentNumber_ != 0 || (logOpen() && contest_->logTable.editing());
    if (!editing && mode_ == ContestEntry) {
        const QDateTime utc = Platform::clock().utcNow();
        setEntryDate(utc.date());
        const QString time = utc.toString("hh:mm");
        if (Time_->text() != time) Time_->setText(time);
        if (logOpen()) {
            ++ticks_;
            // An interval of 0 turns the periodic refresh off.
            if (options.refreshInterval > 0 && ticks_ >= options.refreshInterval) {
                ticks_ = 0;
                refreshTables();
            }
            // Keeps the serial number in step with QSOs other stations have added.
            const QString next = QString::number(QsoPosting::NextSentNumber(contest_->logTable));
            if (Sent_QSO_number->text() != next) Sent_QSO_number->setText(next);
        }
    }
    // Other refreshes (postings, the rule checks, "Recalculate score") bring in rows too.
    syncGrid();
    // The clock window gets the time and the serial number only while it is visible.
    if (clockWindow_->visible())
        clockWindow_->SetTexts(T_Clock::LongTimeText(Platform::clock().utcNow().time()),
                               "#" + Sent_QSO_number->text());
}

// ---- keys -----------------------------------------------------------------------------------

bool T_LogForm::eventFilter(QObject* watched, QEvent* event) {
    // The status line is watched only for resizes.
    if (watched == StatusLine) {
        if (event->type() == QEvent::Resize) layoutStatusLine();
        return false;
    }
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field) return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Sent before any shortcut of the main window takes the key.
        if (field != Band) endBrowsingAtKey(static_cast<QKeyEvent*>(event));
        return false;
    case QEvent::KeyPress:
        return keyPress(field, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Releasing the grave-accent key in the call field drops PTT; auto-repeat releases are
        // ignored, so holding the key keeps it keyed.
        if (field == Call && k->key() == Qt::Key_QuoteLeft) {
            if (!k->isAutoRepeat()) keyer_->SetPTT(false);
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        fieldEntered(field);
        return false;
    case QEvent::FocusOut:
        fieldLeft(field);
        return false;
    case QEvent::MouseButtonPress:
        // A click on the read-only mode text opens the mode list.
        if (field == Mode) {
            ModeCombo->setFocus();
            ModeCombo->showPopup();
            return true;
        }
        return false;
    case QEvent::MouseButtonDblClick:
        // A double click on the time opens the date and time dialog.
        if (field == Time_) {
            setDateTime();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool T_LogForm::shortcutKey(QWidget* field, QKeyEvent* e) {
    // Only Alt, Ctrl and Shift count; keypad and Meta flags are masked off.
    const auto mods = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (e->key() == Qt::Key_F11 && mods == Qt::NoModifier) {
        clearEntryLine();
        return true;
    }
    // Antenna keys only when a rotator exists; without one they fall to the Alt check below.
    if (e->key() == Qt::Key_F12 && rotator_ && mods == Qt::AltModifier) {
        turnAntenna();
        return true;
    }
    if (e->key() == Qt::Key_F12 && rotator_ && mods == Qt::ControlModifier) {
        stopAntenna();
        return true;
    }
    // Everything left is an Alt command or no shortcut at all.
    if (mods != Qt::AltModifier) return false;
    switch (e->key()) {
    case Qt::Key_M:
        nextMode();
        return true;
    case Qt::Key_B:
        nextBand();
        return true;
    case Qt::Key_W:
        clearEntryLine();
        return true;
    case Qt::Key_E:
        EditByNumber();
        return true;
    case Qt::Key_N:
        // The note goes to the browsed QSO; then browsing ends as at any key.
        AddNote();
        if (mode_ == Browsing) LeaveBrowsing();
        return true;
    case Qt::Key_G:
        webSearch(field);
        return true;
    case Qt::Key_A:
        AnnounceSpot(false);
        return true;
    case Qt::Key_P:
        AddtoBandMap1Click();
        return true;
    default:
        // Unhandled Alt letters of the command list are swallowed, so they never type.
        return isAltCommandKey(e->key());
    }
}

// Each row is tagged with its owner, so removeKeyRows drops an owner's rows together.
void T_LogForm::addKeyRows(const void* owner, std::vector<KeyRow> rows) {
    for (KeyRow& row : rows)
        keyRows_.emplace_back(owner, std::move(row));
}

void T_LogForm::removeKeyRows(const void* owner) {
    // Removes every row of that owner; other owners' rows keep their order.
    std::erase_if(keyRows_, [owner](const auto& row) { return row.first == owner; });
}

// The order matters: browsing keys first, then browsing ends, then registered key rows (so they
// win over built-in shortcuts), then shortcuts, then each field's own keys.
bool T_LogForm::keyPress(QWidget* field, QKeyEvent* e) {
    const auto mods = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    // Only the call field browses the grid with page keys.
    if (field == Call && browseKey(e)) return true;
    if (field != Band) endBrowsingAtKey(e);
    for (const auto& [owner, row] : keyRows_)
        if (row.key == e->key() && row.modifiers == mods && row.action(field)) return true;
    if (shortcutKey(field, e)) return true;
    if (field == Band) return false;
    if (e->key() == Qt::Key_Escape) {
        escape();
        return true;
    }
    // The mode list gets only a few entry-line keys; its own arrows choose a mode.
    if (field == ModeCombo) return modeListKey(e);
    const QString text = e->text();
    const QChar ch = text.size() == 1 ? text[0] : QChar();
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Without Ctrl or Alt, "," enters the sent report and "." the received one, from any field.
    if (!command && (ch == ',' || ch == '.')) {
        enterReport(ch == ',' ? Sent_RST : Received_RST);
        return true;
    }
    // The received number swallows printable non-digits; a space passes on, to act as below.
    if (field == Received_QSO_number && ch.isPrint() && ch != ' ' && !ch.isDigit()) return true;
    if (ch.unicode() == 184) return true;
    // Grave accent in the call field keys PTT, once per press, not per repeat.
    if (field == Call && e->key() == Qt::Key_QuoteLeft) {
        if (!e->isAutoRepeat()) keyer_->SetPTT(true);
        return true;
    }
    // The key still types its character after stopping the repeat.
    if (field == Call && ch.isLetterOrNumber()) keyer_->StopAutoRepeat();
    if (field == Received_WWL && e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier) {
        // Down cycles through the library locators: with three shown, the tag goes 1, 2, 3, 1.
        clickLibraryLocator(locatorTag_);
        return true;
    }
    // "-" after a complete six-character locator starts a search by locator for the band.
    if (field == Received_WWL && ch == '-' && Received_WWL->text().size() == 6) {
        search_->LocatorSearch(Received_WWL->text(), currentBand());
        return true;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Space without Ctrl or Alt moves on like Enter, but never posts.
    if (enter || (e->key() == Qt::Key_Space && !command)) {
        enterOrSpace(field, enter);
        return true;
    }
    // Tab and Backtab use the entry line's own stops.
    if (e->key() == Qt::Key_Tab && !command) {
        focusNextStop(field);
        return true;
    }
    if (e->key() == Qt::Key_Backtab && !command) {
        focusNextStop(field, false);
        return true;
    }
    return false;
}

bool T_LogForm::modeListKey(QKeyEvent* e) {
    // The mode list stands in the mode field's place: the entry line's keys work there too.
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Ctrl and Alt keys go back to keyPress's default handling.
    if (command) return false;
    if (e->text() == "," || e->text() == ".") {
        enterReport(e->text() == "," ? Sent_RST : Received_RST);
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        enterOrSpace(Mode, true);
        return true;
    }
    return false;
}

// Enter in the call field runs a call command before anything else; a command ends the key here.
void T_LogForm::enterOrSpace(QWidget* field, bool enter) {
    if (enter && field == Call) {
        const QString text = Call->text();
        if (runCallCommand(text)) return;
    }
    if (enter && field == Received_WWL && !Call->text().isEmpty()) {
        // Enter at the end of the line means "log it": say why it is not, and keep the
        // focus where the missing characters go when that is the locator.
        const EntryValues e = entryValues();
        const QString why = QsoPosting::IncompleteEntryText(e);
        if (!why.isEmpty()) {
            showStatus(why);
            // A number left at "0" is no number yet: the focus goes on as before.
            if (e.call.size() >= 3 && e.receivedNumber.toInt() > 0) return;
        }
    }
    // In post-contest entry the locator leads back to the time for the next QSO.
    if (mode_ == PostContest && field == Received_WWL)
        Time_->setFocus();
    else
        focusNextStop(field);
    // Only Enter in the call, received number or locator field posts.
    if (enter && (field == Call || field == Received_QSO_number || field == Received_WWL))
        validateAndPost();
}

// Order of tests: the command words, then a frequency of four or more digits, then POSTCONTEST,
// then DATE or TIME; anything else is an ordinary call.
bool T_LogForm::runCallCommand(const QString& text) {
    bool known = false;
    for (const char* c : CallCommands)
        known = known || text == QLatin1String(c);
    if (known) {
        Call->clear();
        if (text == "OPON") {
            setOperator();
        } else if (text == "QSY") {
            nextBand();
        } else if (text == "QRT") {
            closeProgram();
        } else {
            const QString mode = Mode->text();
            // SSB, S/C and FM choose the voice monitor; every other mode the CW one.
            const bool voice = mode == "SSB" || mode == "S/C" || mode == "FM";
            keyer_->SetMonitor(!voice, text == "SOUND");
        }
        return true;
    }
    // Example: "14025" sets the radio to 14025 kHz less any transverter offset as RadioFrequency
    // computes it; "123" is too short and stays a call. A digit string too long for an int makes
    // toInt fail.
    if (text.size() >= 4 && allDigits(text)) {
        bool ok = false;
        const int kHz = text.toInt(&ok);
        if (!ok) {
            Platform::prompter().showMessage("'" + text + "' is not a valid integer value");
            return true;
        }
        // Emptied first: the empty call's lookup would clear a refusal in the status line.
        Call->clear();
        station_->SetFrequency(RadioFrequency(kHz, options.transverterOffset));
        return true;
    }
    if (text == "POSTCONTEST") {
        setMode(PostContest);
        Call->clear();
        // Post-contest entry is set by the call word; the clock then stops filling time and date.
        emit postContestEntered();
        return true;
    }
    if (text == "DATE" || text == "TIME") {
        Call->clear();
        setDateTime();
        return true;
    }
    return false;
}

void T_LogForm::closeProgram() {
    // The main window is the log window's ancestor also while the log group floats.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* main = qobject_cast<QMainWindow*>(w)) {
            main->close();
            return;
        }
    // Without a main window among the ancestors, the top-level window closes.
    window()->close();
}

// Stops are the call, received number and locator, plus the exchange while it is not hidden; a
// field outside entryFields sends the focus to the call.
void T_LogForm::focusNextStop(QWidget* from, bool forward) {
    const std::vector<QWidget*> order = entryFields();
    auto stop = [this](QWidget* w) {
        return w == Call || w == Received_QSO_number || w == Received_WWL ||
               (w == Received_Exchange && !Received_Exchange->isHidden());
    };
    auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end()) {
        Call->setFocus();
        return;
    }
    const size_t start = size_t(at - order.begin());
    const size_t n = order.size();
    for (size_t i = 1; i <= n; ++i) {
        // Circular walk in entryFields order: backward from the call it passes the time and the
        // mode list and stops at the locator.
        QWidget* w = order[forward ? (start + i) % n : (start + n - i) % n];
        if (stop(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Only for the station calls listed above, from the call or locator field, and never with empty
// text.
void T_LogForm::webSearch(QWidget* field) {
    if (!contest_) return;
    bool ours = false;
    for (const char* c : SearchingStations)
        ours = ours || contest_->header.PCall == QLatin1String(c);
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!ours || (field != Call && field != Received_WWL) || !edit || edit->text().isEmpty())
        return;
    openUrl(QUrl(QString::fromLatin1(WebSearch) +
                 QString::fromLatin1(QUrl::toPercentEncoding(edit->text()))));
}

// ---- entering and leaving fields ------------------------------------------------------------

void T_LogForm::highlight(QWidget* field, bool on) {
    // On, both colours become the highlight; off, they return to this window's own colours.
    auto paint = [&](QWidget* w) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, on ? options.highlight : palette().color(QPalette::Base));
        p.setColor(QPalette::Button, on ? options.highlight : palette().color(QPalette::Button));
        w->setPalette(p);
    };
    // Mode and ModeCombo share one place on the line, so they are painted together.
    if (field == Mode || field == ModeCombo) {
        paint(Mode);
        paint(ModeCombo);
    } else {
        paint(field);
    }
}

void T_LogForm::fieldEntered(QWidget* field) {
    // At most one field is highlighted at a time.
    if (highlighted_ && highlighted_ != field) highlight(highlighted_, false);
    highlighted_ = field;
    highlight(field, true);
    // A dupe left untouched (locator at its prefix, number "0") is dropped when the call field is
    // entered again.
    if (field == Call && lastDupe_ && Received_WWL->text() == options.locatorPrefix &&
        Received_QSO_number->text() == "0")
        clearEntryLine();
    // Focus given to the mode text passes to the mode list.
    if (field == Mode) {
        ModeCombo->setFocus();
        return;
    }
}

void T_LogForm::fieldLeft(QWidget* field) {
    if (field == highlighted_) {
        highlight(field, false);
        highlighted_ = nullptr;
    }
    // Normalises the number: "" becomes "0", "007" becomes "7", and non-digits give "0"; not while
    // resetting, so a cleared field stays empty.
    if (field == Received_QSO_number && !resetting_) {
        const QString t = Received_QSO_number->text();
        Received_QSO_number->setText(QString::number(t.isEmpty() ? 0 : t.toInt()));
    } else if (field == Call) {
        const QString wwl = Received_WWL->text();
        // With a call of three or more characters and no complete locator typed, the heading comes
        // from the first library locator when it is six characters without "?".
        if (Call->text().size() > 2 && wwl.size() < 6 && !libraryLocators_.isEmpty()) {
            const QString first = libraryLocators_.first();
            if (first.size() == 6 && !first.contains('?') && contest_)
                QSO_azimuth->setText(degrees(Azimuth(contest_->header.PWWL, first)));
        }
    } else if (field == Received_Exchange && logOpen() && contest_->header.scoringType() == 1 &&
               Mode->text() == "FM" && Received_Exchange->text().toInt() > 0) {
        EntryValues e = entryValues();
        const bool ok = QsoPosting::LeaveExchangeField(*contest_, e, editedSentNumber_, reporter());
        if (Received_Exchange->text() != e.exchange) Received_Exchange->setText(e.exchange);
        // On refusal the focus returns and the highlight is set again, since the focus-out has
        // just cleared it.
        if (!ok) {
            Received_Exchange->setFocus();
            highlight(Received_Exchange, true);
            highlighted_ = Received_Exchange;
        }
    }
}

// ---- lookups --------------------------------------------------------------------------------

void T_LogForm::callChange() {
    const bool open = logOpen();
    // A previous dupe moved the view to its row; it goes back to the last row first, except while
    // correcting.
    if (open && lastDupe_ && !editedSentNumber_) {
        contest_->logTable.last();
        Grid->followCursor();
    }
    // The sent number goes with the lookup, so the QSO being corrected is not its own dupe.
    search_->Search(Call->text(), currentBand(), Sent_QSO_number->text().toInt());
    Duplicate_QSO->clear();
    const bool dupe = search_->dupeFound();
    lastDupe_ = dupe;
    // 0 clears the red row in the grid.
    Grid->logModel()->setDupeSerial(dupe ? search_->dupeSentNumber() : 0);
    if (dupe) {
        Duplicate_QSO->setText("Dupe");
        // The view and grid jump to the dupe's row, except while correcting a QSO.
        if (open && !editedSentNumber_ &&
            locateSerial(contest_->logTable, search_->dupeSentNumber()))
            Grid->followCursor();
        if (options.soundOnDupe) {
            Speaker& s = Platform::speaker();
            // Three tones of the same pitch, the first twice as long, with short pauses between.
            s.tone(800, 80);
            s.pause(40);
            s.tone(800, 40);
            s.pause(40);
            s.tone(800, 40);
        }
        if (options.showDupeStatus)
            showStatus("Dupe! Received QSO number: " +
                       QString::number(search_->dupeReceivedNumber()));
    } else {
        // A lookup without a dupe brings the band display back and clears the status message.
        DisplayQRV->show();
        showStatus(QString());
    }
    DisplayQRV->DisplayQRV(search_->libraryBandsText(), search_->workedBandsText());
    const QStringList locators = search_->locators();
    // A dupe shows no library locators.
    showLibraryLocators(dupe ? QStringList() : locators);
    // Down starts again from the first library locator.
    locatorTag_ = 1;
    // A complete locator keeps its own heading: it is the one the QSO is logged with.
    if (contest_ && TagsOfLocator(contest_->header.PWWL, Received_WWL->text())) return;
    // Otherwise the heading is the library's for this call, or none: the last station's
    // heading must not stay in view for a call whose locator is not known.
    // A library locator with "?" has no heading; "361°" would mislead.
    const int azimuth = locators.isEmpty() || !contest_
                            ? NoAzimuth
                            : Azimuth(contest_->header.PWWL, locators.first());
    if (azimuth != NoAzimuth) {
        azimuthTag_ = azimuth;
        QSO_azimuth->setText(degrees(azimuth));
    } else {
        azimuthTag_ = -1;
        QSO_azimuth->clear();
    }
}

void T_LogForm::showLibraryLocators(const QStringList& locators) {
    // libraryLocators_ holds the search's locators even when none are shown; fieldLeft reads the
    // first of them.
    libraryLocators_ = search_->locators();
    // At most MaxLibraryLocators labels are used; the rest are hidden.
    shownLocators_ = int(std::min<qsizetype>(locators.size(), MaxLibraryLocators));
    for (int i = 0; i < MaxLibraryLocators; ++i) {
        TLibraryLocatorLabel* l = LibraryLocators[size_t(i)];
        if (i < shownLocators_) {
            if (l->text() != locators[i]) l->setText(locators[i]);
            l->show();
        } else {
            l->hide();
        }
    }
    layoutStatusLine();
}

void T_LogForm::clickLibraryLocator(int number) {
    // Only a shown label's number counts; the tag then points at the next one, wrapping to 1 after
    // the last.
    if (number < 1 || number > shownLocators_) return;
    TLibraryLocatorLabel* l = LibraryLocators[size_t(number - 1)];
    Received_WWL->setText(l->text());
    locatorTag_ = number < shownLocators_ ? number + 1 : 1;
    Received_WWL->setCursorPosition(int(Received_WWL->text().size()));
}

void T_LogForm::locatorChange() {
    const QString wwl = Received_WWL->text();
    // No tags while the locator is incomplete.
    const auto tags = TagsOfLocator(contest_ ? contest_->header.PWWL : QString(), wwl);
    if (!tags) {
        // The distance tag keeps its value until the locator is complete again.
        azimuthTag_ = -1;
        QSO_distance->clear();
        QSO_azimuth->clear();
    } else {
        // The tags are stored for posting through entryValues.
        distanceTag_ = tags->distance;
        azimuthTag_ = tags->heading;
        QSO_distance->setText(QString::number(distanceTag_));
        QSO_azimuth->setText(azimuthTag_ < 0 ? "??" + QString(QChar(DegreeSign))
                                             : degrees(azimuthTag_));
    }
    // In contest type 1 the status line says whether the locator is a new multiplier, and is
    // cleared otherwise.
    if (contest_ && contest_->header.scoringType() == 1)
        showStatus(IsNewMultiplier(summary_.counted, wwl) ? "New mult!" : QString());
    // The QSO map follows every locator change, complete or not.
    qsoMap_->ShowLocator(wwl);
}

// ---- status line ----------------------------------------------------------------------------

void T_LogForm::showStatus(const QString& text) {
    showStatusIn(text, Qt::red);
}

void T_LogForm::showNote(const QString& text) {
    // Same as showStatus, but in the window's text colour.
    showStatusIn(text, palette().color(QPalette::WindowText));
}

// An empty text hides the message; a text hides the band display until a lookup without a dupe
// shows it again.
void T_LogForm::showStatusIn(const QString& text, const QColor& colour) {
    QPalette p = StatusMessage->palette();
    p.setColor(QPalette::WindowText, colour);
    StatusMessage->setPalette(p);
    StatusMessage->setText(text);
    StatusMessage->setVisible(!text.isEmpty());
    // A message hides the band display until a lookup without a dupe shows it again.
    if (!text.isEmpty()) DisplayQRV->hide();
    layoutStatusLine();
}

QString T_LogForm::statusText() const {
    // Empty while the message is hidden.
    return StatusMessage->isVisible() ? StatusMessage->text() : QString();
}

// Labels are packed from the right edge, each its text width plus 2 with 2-pixel gaps. Example:
// width 400, labels 50 and 60 wide: the second at 340, the first at 288, and display and message
// share 0 to 286.
void T_LogForm::layoutStatusLine() {
    const int h = StatusLine->height();
    int right = StatusLine->width();
    for (int i = shownLocators_ - 1; i >= 0; --i) {
        TLibraryLocatorLabel* l = LibraryLocators[size_t(i)];
        const int w = l->fontMetrics().horizontalAdvance(l->text()) + 2;
        right -= w;
        l->setGeometry(right, 0, w, h);
        right -= 2;
    }
    const int left = std::max(0, right);
    DisplayQRV->setGeometry(0, 0, left, h);
    StatusMessage->setGeometry(0, 0, left, h);
}

// ---- clearing and posting -------------------------------------------------------------------

void T_LogForm::clearEntryLine() {
    // Clearing during a correction drops the correction and puts the grid back on the last row.
    if (editedSentNumber_ && logOpen()) {
        // The edit ends without the fields' values: the row stays as it was.
        if (contest_->logTable.editing()) contest_->logTable.cancel();
        endEdit();
        contest_->logTable.last();
        Grid->reload();
    }
    showStatus(QString());
    // Mode text follows the combo again, in case the loaded QSO had a mode the list lacks.
    fieldReset();
    Mode->setText(ModeCombo->currentText());
}

// resetting_ keeps fieldLeft from turning the emptied received number into "0" while focus moves.
void T_LogForm::fieldReset() {
    // The fields are emptied for the next QSO, not left.
    resetting_ = true;
    Call->clear();
    Received_QSO_number->clear();
    Received_Exchange->clear();
    // Distance and heading follow the locator now held, also when the text stays the same:
    // the last QSO's heading must not point the antenna at the next station.
    const bool sameLocator = Received_WWL->text() == options.locatorPrefix;
    // Setting the same text emits no change, so locatorChange is then called by hand.
    Received_WWL->setText(options.locatorPrefix);
    if (sameLocator) locatorChange();
    locatorTag_ = 1;
    Duplicate_QSO->clear();
    // Reports go back to the mode's defaults.
    modeChange();
    if (mode_ == PostContest)
        Time_->setFocus();
    else
        focusCall();
    resetting_ = false;
}

// Rule checks report into the red status line.
RuleReporter T_LogForm::reporter() {
    RuleReporter r;
    r.status = [this](const QString& text) { showStatus(text); };
    return r;
}

// A snapshot of every entry field and tag; bandList holds all bands of the list, and the operator
// is the contest's active one.
EntryValues T_LogForm::entryValues() const {
    EntryValues e;
    e.date = entryDate_;
    e.time = Time_->text();
    e.timeTagSeconds = timeTag_;
    e.band = Band->currentText();
    for (int i = 0; i < Band->count(); ++i)
        e.bandList << Band->itemText(i);
    e.frequencyKHz = station_->frequency();
    e.sentNumber = Sent_QSO_number->text();
    e.call = Call->text();
    e.mode = Mode->text();
    e.sentRst = Sent_RST->text();
    e.receivedRst = Received_RST->text();
    e.receivedNumber = Received_QSO_number->text();
    e.exchange = Received_Exchange->text();
    e.locator = Received_WWL->text();
    e.distanceTag = distanceTag_;
    e.headingTag = azimuthTag_;
    e.dupeLabel = Duplicate_QSO->text();
    e.op = contest_ ? contest_->activeOperator : QString();
    return e;
}

// Nothing is stored unless the entry validates; a refused store keeps the fields as typed.
bool T_LogForm::validateAndPost() {
    if (!logOpen()) return false;
    const EntryValues e = entryValues();
    if (!QsoPosting::ValidateEntry(*contest_, e, editedSentNumber_)) return false;
    bool stored = false;
    if (editedSentNumber_) {
        // The correction is written to the row by its row id; the sent number goes with it.
        const auto r = QsoPosting::PostEditedRow(*contest_, e, editedSentNumber_, editedRowId_);
        if (r == QsoPosting::EditResult::Gone) {
            // Deleted at another station: the edit ends and nothing is stored.
            endEdit();
            contest_->logTable.last();
            Grid->reload();
            fieldReset();
            return false;
        }
        stored = r == QsoPosting::EditResult::Stored;
    } else {
        // A new QSO is checked against the counted multipliers of the last recount.
        stored = QsoPosting::PostNew(*contest_, e, summary_.counted);
    }
    if (!stored) return false;
    endEdit();
    afterRecordStored();
    fieldReset();
    return true;
}

void T_LogForm::afterRecordStored() {
    LogCursor& view = contest_->logTable;
    // Recount first, then the cursor goes to the last row before the grid reloads, so the new QSO
    // is in view and selected.
    updateScoreLine();
    Grid->setEnabled(true);
    view.last();
    Grid->reload();
    // The next serial number comes from the view after the store.
    Sent_QSO_number->setText(QString::number(QsoPosting::NextSentNumber(view)));
    // A mode shown from a loaded QSO gives way to the list's mode.
    Mode->setText(ModeCombo->currentText());
    view.flush();
    // Spots of the stored call change their worked marks.
    spots_->LogChanged();
}

// ---- dialogs --------------------------------------------------------------------------------

void T_LogForm::setDateTime() {
    QString date = Date_->text();
    QString time = Time_->text();
    if (dateTimeDialog_->execute(date, time)) {
        // An unreadable date keeps the current entry date.
        setEntryDate(T_SetDateTime::readDate(date).value_or(entryDate_));
        Time_->setText(time);
    }
    // Text left selected by the dialog would be overwritten by the next key.
    Time_->deselect();
}

void T_LogForm::setOperator() {
    if (!contest_) return;
    // A changed operator is stored in the contest and the titles are told.
    if (const auto op = operatorDialog_->execute(contest_->activeOperator)) {
        contest_->activeOperator = *op;
        emit titlesChanged();
    }
}

// ---- focus, layout and fonts ----------------------------------------------------------------

void T_LogForm::escape() {
    keyer_->StopSending();
    // Escape always stops sending, ends browsing, and returns to the call field.
    if (mode_ == Browsing) LeaveBrowsing();
    focusCall();
}

bool T_LogForm::focusCall() {
    // False while the call field is disabled or hidden, as before a contest opens.
    if (!Call->isEnabled() || !Call->isVisible()) return false;
    Call->setFocus();
    return true;
}

void T_LogForm::layoutEntryFields() {
    // Skipped while an open contest is loading; setMode lays out once loading ends.
    if (mode_ == Loading && contest_ && contest_->isOpen()) return;
    // Indexed by record column, not by section; columns without a field are skipped.
    QWidget* fieldOf[ColumnCount] = {};
    fieldOf[int(Col::Time)] = Time_;
    fieldOf[int(Col::Call)] = Call;
    fieldOf[int(Col::Sent_RST)] = Sent_RST;
    fieldOf[int(Col::Sent_QSO_number)] = Sent_QSO_number;
    fieldOf[int(Col::Received_RST)] = Received_RST;
    fieldOf[int(Col::Received_QSO_number)] = Received_QSO_number;
    fieldOf[int(Col::Mode)] = Mode;
    fieldOf[int(Col::Received_Exchange)] = Received_Exchange;
    fieldOf[int(Col::Received_WWL)] = Received_WWL;
    fieldOf[int(Col::QSO_distance)] = QSO_distance;
    fieldOf[int(Col::QSO_azimuth)] = QSO_azimuth;
    fieldOf[int(Col::Duplicate_QSO)] = Duplicate_QSO;
    const int h = EntryPanelHeight - 4;
    int x = 1;
    bool first = true;
    QWidget* last = nullptr;
    for (const LogGrid::Placed& p : Grid->visibleColumns()) {
        QWidget* w = fieldOf[int(p.column)];
        if (!w) continue;
        // Example: with Time 44 and Call 104 shown first, Time lies at x 1 with width 57 (13 extra
        // for the first field) and Call at x 59 with width 104, after a 1-pixel gap.
        const int width = first ? p.width + 13 : p.width;
        w->setGeometry(x, 2, width, h);
        x += width + 1;
        first = false;
        last = w;
    }
    // The last placed field is 10 pixels wider than its column.
    if (last) last->resize(last->width() + 10, h);
    // The dupe mark follows the last field when its column is not shown.
    if (!Grid->columnShown(Col::Duplicate_QSO)) {
        // The dupe mark, 60 wide, follows the last field, or starts at x when no field was placed.
        x = last ? last->geometry().right() + 2 : x;
        Duplicate_QSO->setGeometry(x, 2, 60, h);
    }
    // The mode list lies exactly under the mode text, which stays on top.
    ModeCombo->setGeometry(Mode->geometry());
    Mode->raise();
    // The antenna's heading closes the line, right of the QSO's heading and the dupe mark.
    const int right = std::max({QSO_azimuth->geometry().right(), Duplicate_QSO->geometry().right(),
                                last ? last->geometry().right() : 0});
    AntennaHeading->setGeometry(
        right + 4, 2,
        AntennaHeading->fontMetrics().horizontalAdvance("Ant 360" + QString(QChar(DegreeSign))) + 6,
        h);
}

void T_LogForm::setEntryFont(const QString& family) {
    entryFont_ = family;
    // Pixel sizes from the panel height: 16 for most fields, 13 for reports and mode; never below
    // 6 and 3.
    const int big = std::max(6, EntryPanelHeight - 12);
    const int small = big - 3;
    for (QWidget* w : std::initializer_list<QWidget*>{
             Time_, Call, Sent_RST, Sent_QSO_number, Received_RST, Received_QSO_number, Mode,
             Received_Exchange, Received_WWL, ModeCombo, QSO_distance, QSO_azimuth, Duplicate_QSO,
             AntennaHeading}) {
        QFont f = w->font();
        f.setFamily(family);
        // Reports and mode use the smaller size.
        const bool reportOrMode = w == Sent_RST || w == Received_RST || w == Mode || w == ModeCombo;
        f.setPixelSize(reportOrMode ? small : big);
        w->setFont(f);
    }
    // Library locators take only the family, keeping their size; the status line is laid out again
    // since their widths change.
    for (TLibraryLocatorLabel* l : LibraryLocators) {
        QFont f = l->font();
        f.setFamily(family);
        l->setFont(f);
    }
    layoutStatusLine();
    // These widgets take only the family, keeping their own sizes; the operator dialog's field
    // follows too.
    for (QWidget* w : std::initializer_list<QWidget*>{Date_, LabelODX, LabelFrequency, Grid,
                                                      operatorDialog_->Operator}) {
        QFont f = w->font();
        f.setFamily(family);
        w->setFont(f);
    }
}
