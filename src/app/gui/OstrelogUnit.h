#pragma once
#include "log/ContestFile.h"
#include "platform/IniFile.h"
#include "settings/Options.h"
#include "settings/PortSettings.h"

#include <QDialog>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>

class AlsaMicMixer;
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
class TTorvelDockGroup;
class T_LogForm;
class T_PartialCallSearch;
class TClusterControl;
class T_Statistika;
class T_QSOMap;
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
    // Called with each settings dialog before it runs modally (tests drive it from here).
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
    T_QSOMap* qsoMap() const { return qsoMap_; }
    TKeyerControl* keyerControl() const { return keyer_; }
    TTorvelDockGroup* logGroup() const { return logGroup_; }
    T_PartialCallSearch* partialSearch() const { return partial_; }
    TTorvelDockGroup* partialGroup() const { return partialGroup_; }
    TRecentList* recentList() const { return recent_.get(); }
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QToolButton* button(const QString& name) const;
    int captionWrites() const { return captionWrites_; }
    QString entryFontName() const { return entryFont_; }

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void buildMenus();
    void buildButtons();
    void buildCluster();
    QAction* addCommand(QMenu* menu, const QString& name, const QString& caption,
                        std::function<void()> run, const QKeySequence& key = {});
    QAction* addHidden(QMenu* menu, const QString& name, const QString& caption);
    void enableMenus();
    void setCaption(const QString& caption);
    void toggleGroup(TTorvelDockGroup* group, QAction* check);
    void setCatColour(std::uint32_t rgb);

    void applyOptions();
    void applyPortSetup();

    IniFile settings_;
    Options options_;
    PortSettings ports_;
    ContestFile contest_;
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
    std::unique_ptr<AlsaMicMixer> micMixer_;
    std::unique_ptr<TSSBKeyer> voiceKeyer_;
    TTorvelDockGroup* keyerGroup_ = nullptr;
    TTorvelDockGroup* logGroup_ = nullptr;
    T_PartialCallSearch* partial_ = nullptr;
    TTorvelDockGroup* partialGroup_ = nullptr;
    TClusterControl* cluster_ = nullptr;
    TTorvelDockGroup* bandMapGroup_ = nullptr;
    TTorvelDockGroup* spotsGroup_ = nullptr;
    TTorvelDockGroup* chatGroup_ = nullptr;
    QTimer* backupTimer_ = nullptr;
    QString entryFont_ = "Arial";
    QString lastFolder_;
    bool ready_ = false;
    bool shown_ = false;
    bool closed_ = false;
    int captionWrites_ = 0;
    std::uint32_t catColour_ = 0x000000;
};
