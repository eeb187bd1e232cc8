#pragma once
#include "log/ContestFile.h"
#include "log/WorkedCalls.h"
#include "platform/IniFile.h"
#include "settings/Options.h"
#include "settings/PortSettings.h"

#include <QDialog>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>

class Broadcaster;
class ClockTimer;
class MicMixer;
class HotKey;
class PpdevParallelPort;
class QtAudioDevice;
class QAction;
class QtKeyerSerialPort;
class TKeyerControl;
class TSSBKeyer;
class QMenu;
class QTimer;
class QToolButton;
class TRecentList;
class TDockSite;
class TTorvelDockGroup;
class T_Clock;
class T_LogForm;
class T_PartialCallSearch;
class TClusterControl;
class T_Statistika;
class T_QSOMap;
class T_Simulate;
class T_CountryForm;
class CountryTable;

// The main window: menus, tool buttons and the dock area of the tool windows; it owns the
// start-up and shut-down order, the settings file, the titles and the open contest.
class T_Ostrelog : public QMainWindow {
    Q_OBJECT
  public:
    explicit T_Ostrelog(QWidget* parent = nullptr);
    ~T_Ostrelog() override;

    // The first showing: reopens LastOpened, restores windows, starts contest entry.
    // Runs from the first show event; tests may call it directly.
    void firstShow();

    // Contest operations of the File menu.
    void newContest();
    void openDialog();
    void openContest(const QString& path);
    void saveAs();
    void refreshTitles();
    void postContestSwitch();
    // After the header changed: band list rebuilt, kept at its position.
    void applyHeader();
    void importEdi();
    void importAdif();
    // Focus to the log window's call field when the window can take it.
    bool focusCall();
    void backupTick();
    // The CAT button: radio control on or off (off at start).
    void switchCat(bool on);
    // The CAT caption's colour, 0xRRGGBB.
    std::uint32_t catColour() const { return catColour_; }

    // Fills a new contest's header before it is stored; false when cancelled.
    // The header dialog installs itself here.
    std::function<bool(ContestHeader&)> editHeader;

    ContestFile& contest() { return contest_; }
    IniFile& settings() { return settings_; }
    // The live options and port setup; the dialogs hand their edited copies back here.
    const Options& options() const { return options_; }
    void setOptions(const Options& options);
    // The options and port setup dialogs, modal; whatever closes them applies them.
    void openOptions(bool catPage);
    void openPortSetup();
    // Called with each dialog before it runs modally (tests drive it from here).
    std::function<void(QDialog*)> onDialog;
    const PortSettings& portSettings() const { return ports_; }
    void setPortSettings(const PortSettings& ports);
    // The machine's serial ports, sorted, with a port named in the settings file added.
    QStringList serialPorts() const;
    T_LogForm* logForm() const { return logForm_; }
    TClusterControl* clusterControl() const { return cluster_; }
    // "SPOT" (and the log window's Alt+A): the last QSO announced as a DX spot.
    void AnnouncePacketSpot();
    TTorvelDockGroup* chatGroup() const { return chatGroup_; }
    // Statistics of the entry fields' band; nothing when the band has no QSOs.
    void showStatistics();
    T_Statistika* statistika() const { return statistika_; }
    // The keyboard shortcut card (Alt+H), modal; the call field has the focus afterwards.
    void showShortcuts();
    T_QSOMap* qsoMap() const { return qsoMap_; }
    TKeyerControl* keyerControl() const { return keyer_; }
    TSSBKeyer* voiceKeyer() const { return voiceKeyer_.get(); }
    TTorvelDockGroup* logGroup() const { return logGroup_; }
    T_PartialCallSearch* partialSearch() const { return partial_; }
    TTorvelDockGroup* partialGroup() const { return partialGroup_; }
    TTorvelDockGroup* bandMapGroup() const { return bandMapGroup_; }
    TTorvelDockGroup* spotsGroup() const { return spotsGroup_; }
    TRecentList* recentList() const { return recent_.get(); }
    TDockSite* dockSite() const { return dockSite_; }
    T_Clock* clockWindow() const { return clock_; }
    // Every tool window's group, in the order they were made.
    const QList<TTorvelDockGroup*>& toolWindows() const { return toolWindows_; }
    TTorvelDockGroup* toolWindow(const QString& section) const;
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QToolButton* button(const QString& name) const;
    int captionWrites() const { return captionWrites_; }
    // The "Test" menu, hidden unless the program is started with --test-menu.
    void showTestMenu();
    T_Simulate* simulate() const { return simulate_; }
    T_CountryForm* countryForm() const { return countryForm_; }
    QString entryFontName() const { return entryFont_; }
    // The XML datagrams for the station's other programs, as the options ask for them.
    Broadcaster& broadcaster() const { return *broadcaster_; }
    // Every 10 s while CAT is on: the radio's state, also when it did not change.
    ClockTimer* radioBroadcastTimer() const { return radioBroadcastTimer_; }
    // The system-wide key to the call field, grabbed at start when the options ask for it.
    const HotKey& hotKey() const { return *hotKey_; }
    // The hot key arrived: to the front and Escape; in our own dialog or menu it is their Esc.
    void hotKeyPressed();

  protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void buildMenus();
    void buildButtons();
    void buildCluster();
    // The band map, spot list and cluster windows' saved places and visibility.
    QAction* addCommand(QMenu* menu, const QString& name, const QString& caption,
                        std::function<void()> run, const QKeySequence& key = {});
    QAction* addHidden(QMenu* menu, const QString& name, const QString& caption);
    void enableMenus();
    void setCaption(const QString& caption);
    void toggleGroup(TTorvelDockGroup* group, QAction* check);
    // A tool window: its group named by its settings section, its menu entry, its layout
    // restored. Without saved keys it floats hidden at `design` (screen coordinates), or as
    // `first` says for the windows the operator needs from the first start.
    enum class ToolDefault { Hidden, FloatingShown, DockedShown };
    TTorvelDockGroup* addToolWindow(const QString& section, const QString& caption,
                                    QWidget* content, const char* menuName, const QRect& design,
                                    ToolDefault first = ToolDefault::Hidden);
    TTorvelDockGroup* addToolWindow(TTorvelDockGroup* group, QWidget* content, const char* menuName,
                                    const QRect& design, ToolDefault first = ToolDefault::Hidden);
    // Every group's layout, in the order the settings file has always had them.
    void saveToolWindows();
    // Shows a dialog modally, through onDialog first.
    int runModal(QDialog& dialog);
    void setCatColour(std::uint32_t rgb);

    void applyOptions();
    void applyPortSetup();
    void buildBroadcast();
    void applyBroadcast();
    void sendRadioInfo();
    // The country table of the statistics and the report, read at its first use and again
    // after an edit; an unreadable one is told once in the status line and counts as empty.
    const CountryTable& countryTable();

    IniFile settings_;
    Options options_;
    PortSettings ports_;
    ContestFile contest_;
    // The spot intake's already-worked answer, from the all-bands cursor.
    WorkedCalls worked_{contest_.searchTable};
    std::unique_ptr<TRecentList> recent_;
    T_LogForm* logForm_ = nullptr;
    T_Statistika* statistika_ = nullptr;
    T_QSOMap* qsoMap_ = nullptr;
    TTorvelDockGroup* qsoMapGroup_ = nullptr;
    std::unique_ptr<CountryTable> countries_; // read when the statistics first need it
    std::unique_ptr<QtKeyerSerialPort> keyerSerial_;
    std::unique_ptr<PpdevParallelPort> keyerParallel_;
    TKeyerControl* keyer_ = nullptr;
    std::unique_ptr<QtAudioDevice> voiceAudio_;
    std::unique_ptr<MicMixer> micMixer_;
    std::unique_ptr<TSSBKeyer> voiceKeyer_;
    TTorvelDockGroup* keyerGroup_ = nullptr;
    TTorvelDockGroup* logGroup_ = nullptr;
    T_PartialCallSearch* partial_ = nullptr;
    TTorvelDockGroup* partialGroup_ = nullptr;
    TClusterControl* cluster_ = nullptr;
    T_Simulate* simulate_ = nullptr;
    T_CountryForm* countryForm_ = nullptr;
    TTorvelDockGroup* bandMapGroup_ = nullptr;
    TTorvelDockGroup* spotsGroup_ = nullptr;
    T_Clock* clock_ = nullptr;
    TTorvelDockGroup* clockGroup_ = nullptr;
    TDockSite* dockSite_ = nullptr;
    int edgeSize_ = 10;
    QList<TTorvelDockGroup*> toolWindows_;
    TTorvelDockGroup* chatGroup_ = nullptr;
    QTimer* backupTimer_ = nullptr;
    std::unique_ptr<Broadcaster> broadcaster_;
    ClockTimer* radioBroadcastTimer_ = nullptr;
    std::unique_ptr<HotKey> hotKey_;
    QString entryFont_ = "Arial";
    QString lastFolder_;
    bool ready_ = false;
    bool shown_ = false;
    bool closed_ = false;
    int captionWrites_ = 0;
    std::uint32_t catColour_ = 0x000000;
    QString rotatorInUse_; // model and port of the rotator the log window has
};
