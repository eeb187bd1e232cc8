#pragma once
#include "LogHooks.h"
#include "core/gui/LocatorEdit.h"
#include "core/gui/NREdit.h"
#include "core/gui/RSTEdit.h"
#include "core/gui/TimeEdit.h"
#include "log/Contest.h"

#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class ContestFile;
class IniFile;
class LogGrid;
class T_EditQSONumber;
class QMenu;
class QTimer;
class SerialLine;
class TCPartialSearch;
class TDisplayQRV;
class TStation;
class TRotator;
class T_Operator;
class T_SetDateTime;
struct EntryValues;
struct RuleReporter;

// A clickable locator of the call library in the status line, underlined under the mouse.
class TLibraryLocatorLabel : public QLabel {
    Q_OBJECT
  public:
    TLibraryLocatorLabel(int number, QWidget* parent);
    int number() const { return number_; }
    void click() { emit clicked(number_); }

  signals:
    void clicked(int number);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    int number_;
};

// The log window: the band's log in a grid and, under it, the entry line where the operator
// types the QSO being made, with its live lookups (dupe, call library, distance, heading,
// new multiplier), its keys and call-field commands, and the clock that fills date, time and
// the next serial number.
class T_LogForm : public QWidget {
    Q_OBJECT
  public:
    enum Mode { ContestEntry = 0, Browsing = 1, Loading = 2, PostContest = 3 };
    static constexpr int MaxLibraryLocators = 10;

    // Settings the options dialog applies.
    struct Options {
        QColor highlight{128, 255, 128};
        QString locatorPrefix = "JN";
        bool soundOnDupe = true;
        bool showDupeStatus = true;
        int refreshInterval = 6;   // clock ticks of 500 ms between re-reads of the table
        int transverterOffset = 0; // kHz added to the radio's frequency
        QString rigctldAddress = "localhost:4532"; // host:port of Hamlib's rigctld
        bool autoNickname = true;
    };

    explicit T_LogForm(QWidget* parent = nullptr);
    ~T_LogForm() override;

    void setContest(ContestFile* contest) { contest_ = contest; }
    ContestFile* contest() const { return contest_; }
    int mode() const { return mode_; }
    void setMode(int mode);
    Options options;

    // After a contest was opened (or failed to open): band list from the contest bands,
    // advanced by one entry, then the stored band selected; mode list at ActiveMode.
    void contestOpened();
    void contestClosed();
    // Refills the band list with the names, keeping the selected position.
    void rebuildBandList(const QStringList& bands);
    QString currentBand() const;
    // fromList: the operator chose the band in the list (the call field gets the focus).
    void bandChange(bool fromList = false);
    // Alt+B and "QSY": the next contest band, wrapping.
    void nextBand();
    void modeChange();
    // Alt+M: the next entry of the mode list, wrapping.
    void nextMode();
    // Esc: stop sending, leave browsing, focus the call field.
    void escape();
    bool focusCall();
    void setEntryFont(const QString& family);
    QString entryFont() const { return entryFont_; }

    // Alt+W, F11.
    void clearEntryLine();
    // After every posting and as part of clearing.
    void fieldReset();
    // A red message over the status line; empty text clears it.
    void showStatus(const QString& text);
    // A message of something done (a file written, a library imported), in the normal text
    // colour: red stays for what needs the operator's attention.
    void showNote(const QString& text);
    QString statusText() const;
    // The clock's tick (every 500 ms): date, time, serial number, periodic re-read.
    void clockTick();
    // Enter in the call, received-number or locator field: validation, then posting.
    bool validateAndPost();
    // What the entry line holds, for the validation and posting rules.
    EntryValues entryValues() const;

    // Live lookups, run by the fields' changes.
    void callChange();
    void locatorChange();
    // The set-date-and-time dialog (double click on the time, "DATE", "TIME").
    void setDateTime();
    // "OPON": the set-operator dialog.
    void setOperator();
    // Clicks the library-locator label with this number (1 = leftmost).
    void clickLibraryLocator(int number);
    // Lays the entry fields out under the grid's visible columns.
    void layoutEntryFields();

    // Tags of the entry line.
    int distanceTag() const { return distanceTag_; }
    int azimuthTag() const { return azimuthTag_; }
    int locatorTag() const { return locatorTag_; }
    int timeTag() const { return timeTag_; }
    QDate entryDate() const { return entryDate_; }
    // Serial number of the QSO being edited; 0 when a new QSO is entered.
    int editedSentNumber() const { return editedSentNumber_; }
    const TContest& summary() const { return summary_; }
    // Full recount of the band and the score line ("Recalculate score", after changes); only
    // in contest entry.
    void updateScoreLine();
    bool lastLookupDupe() const { return lastDupe_; }

    // The station driver (a base driver until CAT replaces it) and its wiring.
    TStation* station() const { return station_.get(); }
    void setStation(std::unique_ptr<TStation> station);
    // Handlers of the driver's events.
    void OnChangeFrequency(double kHz);
    // A double click on a spot (spot list or band map): the radio goes to the spot and its call
    // into the entry line.
    void TuneToSpot(double kHz, const QString& call);
    // "Add to BandMap" (Alt+P): the call and time of the entry line at the operating frequency,
    // spotted by our own station; nothing while the call is empty.
    void AddtoBandMap1Click();
    void OnChangeMode(int code);
    // Told when the radio reports another frequency or mode.
    std::function<void()> radioChanged;
    // Writes a telegram to the CAT port; dropped when there is none.
    void OnSendTelegram(const QByteArray& bytes);

    // The window's own serial port, and the port CAT runs on: RigPort, the keyer's port when
    // CW and CAT share one, or none.
    SerialLine* RigPort() const { return rigPort_.get(); }
    SerialLine* catPort() const { return catPort_; }
    void setCatPort(SerialLine* port);
    // Opens RigPort on the named port as the radio's cable expects it (1200 baud, two stop
    // bits, DTR held on, RTS off); empty on success, else why it failed.
    QString openRigPort(const QString& name);
    // Bytes from RigPort and from the keyer's port go to the driver.
    void RigPortRxChar(const QByteArray& bytes);
    void CWPortRxChar(const QByteArray& bytes);
    // The CAT button: on replaces the driver with the model's and opens the CAT port (at
    // this baud rate, else the driver's default); off closes RigPort and goes back to a
    // base driver.
    void switchCat(bool on, const QString& model = {}, int baud = 0);
    bool catOn() const { return catOn_; }

    // The antenna rotator, when the station has one; without one nothing of it shows.
    void setRotator(std::unique_ptr<TRotator> rotator);
    TRotator* rotator() const { return rotator_.get(); }
    // Alt+F12 turns the antenna to the heading of the call or locator being entered; Ctrl+F12
    // stops it.
    void turnAntenna();
    void stopAntenna();

    // The partial search used by the call lookup: the partial-search window's control when
    // one is handed over, else the window's own hidden one.
    void setPartialSearch(TCPartialSearch* search);
    TCPartialSearch* partialSearch() const { return search_; }
    // The call library for the window's own search (the partial-search window's library).
    void setCallLibrary(const class CallLibrary* library);

    // A key another part of the program adds to the entry line (the keyer's function keys,
    // speed and PTT). Tried before the window's own keys; false leaves the key to the field.
    struct KeyRow {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool(QWidget* field)> action;
    };
    // The owner takes its rows back before it goes.
    void addKeyRows(const void* owner, std::vector<KeyRow> rows);
    void removeKeyRows(const void* owner);

    // Hooks to other windows; do-nothing defaults until they are set.
    void setKeyer(TKeyerHook* h) { keyer_ = h ? h : &noKeyer_; }
    void setQsoMap(TQsoMapHook* h) { qsoMap_ = h ? h : &noMap_; }
    void setSpotList(TSpotListHook* h) { spots_ = h ? h : &noSpots_; }
    void setChat(TChatHook* h) { chat_ = h ? h : &noChat_; }
    void setClockWindow(TClockHook* h) { clockWindow_ = h ? h : &noClock_; }
    void setCluster(TClusterHook* h) { cluster_ = h ? h : &noCluster_; }
    // Alt+A, "SPOT" and the grid's "Announce spot": the spot dialog for the last QSO, or for
    // the QSO selected in the grid; only while the cluster is connected.
    void AnnounceSpot(bool selectedQso);
    // "Send sked info": the sked dialog for the entry line, or for the QSO selected in the grid.
    void SendSkedInfo(bool selectedQso);
    // The log window's own menu (its pop-up over the entry line).
    QMenu* LogMenu;
    // Opens a web address (the system browser unless a test replaces it).
    std::function<void(const QUrl&)> openUrl;

    // ---- the log grid: browsing, editing, notes, deleting (LogBrowse.cpp) ----
    // The settings file (section LogGrid); the saved grid layout is loaded at once.
    void setSettings(IniFile* settings);
    void EnterBrowsing();
    void LeaveBrowsing();
    // The log view's current QSO into the entry line for correction.
    void LoadForEdit();
    // "Edit Qso" (Alt+E).
    void EditByNumber();
    // "Add note" (Alt+N).
    void AddNote();
    // Ctrl+Delete in the grid: the QSO under the grid's cursor, after "Delete record?".
    void DeleteQso();
    void SaveGridLayout();
    void LoadGridLayout();
    // Re-reads the shared table through every cursor ("Refresh", the clock's interval).
    void refreshTables();
    // The grid draws again whatever the cursor holds when that changed, whoever refreshed.
    void syncGrid();
    QString lastClickedTitle() const { return lastClickedTitle_; }
    T_EditQSONumber* editNumberDialog() const { return editNumberDialog_; }

    T_SetDateTime* dateTimeDialog() const { return dateTimeDialog_; }
    T_Operator* operatorDialog() const { return operatorDialog_; }
    QTimer* clockTimer() const { return clockTimer_; }

    // The entry line.
    TTimeEdit* Time_;
    QLineEdit* Call;
    TRSTEdit* Sent_RST;
    TNREdit* Sent_QSO_number;
    TRSTEdit* Received_RST;
    TNREdit* Received_QSO_number;
    QLineEdit* Mode;
    TNREdit* Received_Exchange;
    TLocatorEdit* Received_WWL;
    QComboBox* ModeCombo;
    QComboBox* Band;
    QLabel* Date_;
    QLabel* QSO_distance;
    QLabel* QSO_azimuth;
    QLabel* AntennaHeading; // where the antenna points, beside the QSO's heading
    QLabel* Duplicate_QSO;
    QLabel* LabelFrequency;
    QLabel* LabelODX;
    QLabel* LabelScore; // the same label as LabelODX
    TDisplayQRV* DisplayQRV;
    QLabel* StatusMessage;
    std::vector<TLibraryLocatorLabel*> LibraryLocators; // 1..10 from the left
    QWidget* EntryPanel;
    QWidget* StatusLine;
    LogGrid* Grid;

  signals:
    void bandChanged(const QString& band);
    // "POSTCONTEST" typed into the call field switched to post-contest entry.
    void postContestEntered();
    // The operator changed: the titles show it.
    void titlesChanged();
    // A poll tick of the station driver (the CAT button's colour).
    void rigPolled(bool answered);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool browseKey(QKeyEvent* event);
    static bool keepsBrowsing(const QKeyEvent* event);
    void endBrowsingAtKey(const QKeyEvent* event);
    void fitBrowsingWidths();
    void endEdit();
    bool keyPress(QWidget* field, QKeyEvent* event);
    bool shortcutKey(QWidget* field, QKeyEvent* event);
    void enterOrSpace(QWidget* field, bool enter);
    bool modeListKey(QKeyEvent* event);
    bool runCallCommand(const QString& text);
    void focusNextStop(QWidget* from, bool forward = true);
    void fieldEntered(QWidget* field);
    void fieldLeft(QWidget* field);
    void highlight(QWidget* field, bool on);
    void webSearch(QWidget* field);
    void setEntryDate(const QDate& date);
    void afterRecordStored();
    void buildAnnounceCommands();
    void showLibraryLocators(const QStringList& locators);
    void layoutStatusLine();
    void showStatusIn(const QString& text, const QColor& colour);
    void wireStation();
    void openStationLine(const QString& catPortName, int baud);
    void createRigPort();
    void closeProgram();
    RuleReporter reporter();
    bool logOpen() const;
    std::vector<QWidget*> entryFields() const;

    ContestFile* contest_ = nullptr;
    int mode_ = Loading;
    QString entryFont_ = "Arial";
    TContest summary_;
    QDate entryDate_;
    int distanceTag_ = 0;
    int azimuthTag_ = -1;
    int locatorTag_ = 1;
    int timeTag_ = 0;
    int editedSentNumber_ = 0;
    qint64 editedRowId_ = 0;
    int browseFrom_ = ContestEntry;
    std::vector<int> widthMemory_;
    QString lastClickedTitle_;
    IniFile* settings_ = nullptr;
    T_EditQSONumber* editNumberDialog_ = nullptr;
    bool lastDupe_ = false;
    int ticks_ = 0;
    int shownLocators_ = 0;
    QStringList libraryLocators_;
    bool inBandChange_ = false;
    bool resetting_ = false;
    QWidget* highlighted_ = nullptr;

    std::unique_ptr<TStation> station_;
    std::unique_ptr<SerialLine> rigPort_;
    SerialLine* catPort_ = nullptr;
    bool catOn_ = false;
    std::unique_ptr<TRotator> rotator_;
    TCPartialSearch* ownSearch_;
    TCPartialSearch* search_;
    QTimer* clockTimer_;
    T_SetDateTime* dateTimeDialog_;
    T_Operator* operatorDialog_;

    std::vector<std::pair<const void*, KeyRow>> keyRows_;
    TKeyerHook noKeyer_;
    TQsoMapHook noMap_;
    TSpotListHook noSpots_;
    TChatHook noChat_;
    TClockHook noClock_;
    TClusterHook noCluster_;
    TKeyerHook* keyer_ = &noKeyer_;
    TQsoMapHook* qsoMap_ = &noMap_;
    TSpotListHook* spots_ = &noSpots_;
    TChatHook* chat_ = &noChat_;
    TClockHook* clockWindow_ = &noClock_;
    TClusterHook* cluster_ = &noCluster_;
};
