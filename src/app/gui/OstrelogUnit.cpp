#include "OstrelogUnit.h"
#include "UvodUnit.h"

#include "library/Country.h"
#include "log/Contest.h"
#include "stats/StatisticsOptions.h"
#include "stats/gui/QSOMapUnit.h"
#include "stats/gui/StatistikaUnit.h"

#include "broadcast/Broadcaster.h"
#include "cat/Hamlib.h"
#include "cat/Rotator.h"
#include "cat/Station.h"
#include "keyer/gui/KeyerControl.h"
#include "keyer/gui/KeyerStatusUnit.h"
#include "keyer/gui/KeyerUnit.h"
#include "keyer/gui/SSBKeyerUnit.h"
#include "platform/AlsaMicMixer.h"
#include "platform/ParallelPort.h"
#include "platform/gui/QtAudioDevice.h"
#include "platform/gui/X11HotKey.h"

#include "core/gui/TimeEdit.h"
#include "interchange/gui/DataUnit.h"
#include "interchange/gui/EdiDialogs.h"
#include "interchange/gui/InterchangeDialogs.h"
#include "library/CallLibrary.h"
#include "library/gui/CPartialSearch.h"
#include "library/gui/CountryUnit.h"
#include "library/gui/PartialSearchUnit.h"
#include "library/gui/SimulateUnit.h"
#include "log/gui/LogUnit.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "platform/SerialLine.h"
#include "settings/SettingsReader.h"
#include "settings/gui/OptionsUnit.h"
#include "settings/gui/PortSetupUnit.h"
#include "settings/gui/TorvelColor.h"
#include "ui/AboutBoxUnit.h"
#include "ui/AltLetterGuard.h"
#include "ui/ClockUnit.h"
#include "ui/DialogLayer.h"
#include "ui/DockSite.h"
#include "ui/FormLayout.h"
#include "ui/KeyboardShortcutsUnit.h"
#include "ui/RecentListUnit.h"
#include "ui/TorvelDockFormUnit.h"
#include "ui/TorvelDockGroup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QSerialPortInfo>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "cluster/gui/ClusterControl.h"
#include "platform/Clock.h"

namespace {
// A dock title shows "&" as it stands, so the caption carries no accelerator mark.
const char* const NoContestCaption = "Please start new contest or open it from File menu";

QRect desktopArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Where a tool window floats until the operator places it: its design size, down the right
// side of the screen.
QRect designAtRight(QSize size, int top) {
    const QRect desk = desktopArea();
    return QRect(QPoint(std::max(0, desk.right() - size.width() - 20), desk.top() + top), size);
}

// The order in which the tool windows' layouts are written when the program closes.
const char* const SaveOrder[] = {
    "Clock",    "KeyerStatus", "QSOMap", "PacketSpots", "ParitalCallSearch",
    "ChatForm", "BandMap",     "LogForm"};

const char* const MainSection = "_Ostrelog";
const char* const ClusterSection = "_DXCluster";

// The chat floats at the bottom right until the operator places it.
QRect chatDesign() {
    const QSize size(360, 220);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return QRect(QPoint(std::max(0, desk.right() - size.width() - 20),
                        std::max(0, desk.bottom() - size.height() - 60)),
                 size);
}
} // namespace

T_Ostrelog::T_Ostrelog(QWidget* parent)
    : QMainWindow(parent), settings_(Platform::homeFolder() + "Ostrelog.ini") {
    setObjectName("Ostrelog");
    // Before anything is written back: a write keeps only the lines that read as settings.
    // What windows made before this one found is theirs, not this start's.
    SettingsReader::takeReported();
    SettingsReader::report(SettingsReader::checkFile(settings_.path()));
    // The operator's own entry font, when it ships beside the settings.
    const QString fontFile = Platform::homeFolder() + "T93Y.TTF";
    if (QFileInfo::exists(fontFile) && QFontDatabase::addApplicationFont(fontFile) >= 0)
        entryFont_ = "T93Y";
    editHeader = headerDialogHook(this);
    setCaption("Ostrelog by Q9XYZ");

    // Alt never types a letter, and dialogs open above the tool windows, in every window.
    new TAltLetterGuard(this);
    new TDialogLayer(this);

    // First start: a frame across the top of the screen, wide enough for the entry line. The
    // frame's corner goes to the corner of the screen, so the title bar is on it.
    const QRect desk = desktopArea();
    move(desk.topLeft());
    resize(std::min(desk.width(), 1100), std::min(desk.height(), 480));
    RestoreFormLayout(settings_, this, MainSection);
    {
        // The tool windows come back as they are made, before the options are applied.
        Options early;
        early.Load(settings_);
        edgeSize_ = early.edgeSize;
    }
    dockSite_ = new TDockSite(TTorvelDockGroup::DockSite, this);
    setCentralWidget(dockSite_);
    buildMenus();
    buildButtons();
    recent_ = std::make_unique<TRecentList>(settings_, menu("File"),
                                            [this](const QString& p) { openContest(p); });

    logForm_ = new T_LogForm;
    logForm_->setContest(&contest_);
    logForm_->setSettings(&settings_);
    // The log window is what the operator works in: docked and shown until placed otherwise.
    logGroup_ =
        addToolWindow("LogForm", NoContestCaption, logForm_, "ViewLog",
                      QRect(0, 0, std::min(desk.width(), 1100), 360), ToolDefault::DockedShown);
    connect(logForm_, &T_LogForm::titlesChanged, this, &T_Ostrelog::refreshTitles);
    connect(logForm_, &T_LogForm::rigPolled, this,
            [this](bool answered) { setCatColour(NextRigColour(catColour_, answered)); });
    connect(logForm_, &T_LogForm::postContestEntered, this, [this] {
        // Typed "POSTCONTEST" changes the mode only; the button keeps its caption.
        logForm_->setMode(T_LogForm::PostContest);
    });

    // The partial call search follows the typing: the log window runs the window's search.
    partial_ = new T_PartialCallSearch;
    // Floating at a usable size and shown until the operator places it.
    partialGroup_ =
        addToolWindow("ParitalCallSearch", T_PartialCallSearch::Caption, partial_, "ViewPartial",
                      designAtRight(QSize(300, 400), 120), ToolDefault::FloatingShown);
    logForm_->setPartialSearch(partial_->PartialSearch());
    partial_->setCallField(logForm_->Call);
    connect(partial_, &T_PartialCallSearch::statusMessage, logForm_, &T_LogForm::showNote);
    // The keyer keys through our own serial and parallel port layers; its thread starts when
    // the window is first shown.
    keyerSerial_ = std::make_unique<QtKeyerSerialPort>();
    keyerParallel_ = std::make_unique<PpdevParallelPort>();
    keyer_ = new TKeyerControl(*logForm_, Platform::clock(), Platform::speaker(), *keyerSerial_,
                               *keyerParallel_, this);
    voiceAudio_ = std::make_unique<QtAudioDevice>();
    micMixer_ = std::make_unique<DeferredMicMixer>(std::make_unique<AlsaMicMixer>());
    voiceKeyer_ = std::make_unique<TSSBKeyer>(*keyer_, *voiceAudio_, *micMixer_);
    // Docked, the group carries the window's caption; floating, its frame shows none.
    keyerGroup_ = new TTorvelDockGroup("KeyerStatus", "", this);
    connect(keyerGroup_, &TTorvelDockGroup::floatingChanged, this, [this](bool floating) {
        keyerGroup_->setCaption(floating ? QString() : keyer_->status()->windowTitle());
    });
    addToolWindow(keyerGroup_, keyer_->status(), "ViewKeyerStatus",
                  designAtRight(QSize(260, 160), 540));
    buildCluster();

    clock_ = new T_Clock;
    clockGroup_ = addToolWindow("Clock", T_Clock::Caption, clock_, "ViewClock",
                                designAtRight({220, 110}, 20));
    logForm_->setClockWindow(clock_);

    // The QSO map follows the received locator as it is typed.
    qsoMap_ = new T_QSOMap;
    qsoMapGroup_ = addToolWindow("QSOMap", T_QSOMap::Caption, qsoMap_, "ViewQSOMap",
                                 designAtRight(QSize(320, 320), 200));
    connect(logForm_->Received_WWL, &QLineEdit::textChanged, qsoMap_, &T_QSOMap::setLocator);

    // The entry fields take their Alt keys before any shortcut: Alt+S comes as a key row.
    logForm_->addKeyRows(this, {{Qt::Key_S, Qt::AltModifier,
                                 [this](QWidget*) {
                                     showStatistics();
                                     return true;
                                 }},
                                {Qt::Key_H, Qt::AltModifier, [this](QWidget*) {
                                     showShortcuts();
                                     return true;
                                 }}});
    simulate_ = new T_Simulate(logForm_, Platform::clock(), this);
    countryForm_ = new T_CountryForm(this);
    // The statistics read the changed table at their next showing.
    connect(countryForm_, &T_CountryForm::tableChanged, this, [this] { countries_.reset(); });
    statistika_ = new T_Statistika(this);
    statistika_->setSettings(&settings_);

    backupTimer_ = new QTimer(this);
    backupTimer_->setObjectName("BackupTimer");
    connect(backupTimer_, &QTimer::timeout, this, &T_Ostrelog::backupTick);
    buildBroadcast();
    hotKey_ = std::make_unique<X11HotKey>();
    hotKey_->onPressed = [this] { hotKeyPressed(); };
    enableMenus();
    ready_ = true;
}

T_Ostrelog::~T_Ostrelog() {
    // The keyer's thread ends before the ports it keys go; the voice keyer goes before it.
    voiceKeyer_.reset();
    delete keyer_;
    keyer_ = nullptr;
    if (logForm_) logForm_->removeKeyRows(this);
    // The statistics window saves its place into the settings, which go before the children.
    delete statistika_;
    statistika_ = nullptr;
    if (!closed_) {
        contest_.writeDescriptor();
    }
    recent_.reset();
    if (cluster_) {
        // The check mark, not the window: closing the main window has hidden it already.
        settings_.writeBool(ClusterSection, "Visible", action("ViewCluster")->isChecked());
        SaveFormLayout(settings_, &cluster_->cluster, ClusterSection);
        // Its windows are its members: they go before the groups that hold them.
        logForm_->setSpotList(nullptr);
        logForm_->setCluster(nullptr);
        delete cluster_;
        cluster_ = nullptr;
    }
    SaveFormLayout(settings_, this, MainSection);
    if (contest_.descriptor())
        settings_.writeString("Main", "LastOpened", contest_.descriptorPath());
}

QAction* T_Ostrelog::addCommand(QMenu* menu, const QString& name, const QString& caption,
                                std::function<void()> run, const QKeySequence& key) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    if (run)
        connect(a, &QAction::triggered, this, [run] { run(); });
    else
        a->setEnabled(false); // its window is not built yet
    a->setProperty("built", bool(run));
    menu->addAction(a);
    // Shortcuts of hidden menus still work through the window.
    addAction(a);
    return a;
}

QAction* T_Ostrelog::addHidden(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = addCommand(menu, name, caption, nullptr);
    a->setVisible(false);
    return a;
}

void T_Ostrelog::buildMenus() {
    auto focus = [this] { focusCall(); };
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("File");
    addCommand(file, "New", "&New...", [this] { newContest(); });
    addCommand(file, "Open", "&Open...", [this] { openDialog(); });
    addCommand(file, "Save", "&Save", focus);
    addCommand(file, "SaveAs", "Save &As...", [this] { saveAs(); });
    addCommand(
        file, "Exit", "Exit", [this] { close(); }, QKeySequence("Alt+F4"));

    QMenu* io = menuBar()->addMenu("Import/Export");
    io->setObjectName("ImportExport");
    addCommand(io, "ImportEDI", "Import from EDI", [this] { importEdi(); });
    // A written file is confirmed in the status line with its place.
    const auto exportCommand = [this](bool (*run)(ContestFile&, const QString&, QString*)) {
        return [this, run] {
            QString written;
            if (run(contest_, logForm_->currentBand(), &written)) logForm_->showNote(written);
            focusCall();
        };
    };
    addCommand(io, "ExportEDI", "Export to EDI", exportCommand(exportEdiInteractive));
    addCommand(io, "ContestReport", "Contest report", [this] {
        QString written;
        if (contestReportInteractive(contest_, logForm_->currentBand(), countryTable(), &written))
            logForm_->showNote(written);
        focusCall();
    });
    addCommand(io, "Notes", "Notes", exportCommand(notesInteractive));
    addCommand(io, "ImportADIF", "Import from ADIF", [this] { importAdif(); });
    addCommand(io, "ExportADIF", "Export to ADIF", exportCommand(exportAdifInteractive));
    addCommand(io, "CheckEDI", "Check EDI file...", [this] {
        checkEdiInteractive(this);
        focusCall();
    });
    addHidden(io, "Recalculate", "Recalculate");

    QMenu* view = menuBar()->addMenu("View");
    view->setObjectName("View");
    QAction* log =
        addCommand(view, "ViewLog", "Log", [this] { toggleGroup(logGroup_, action("ViewLog")); });
    log->setCheckable(true);
    QAction* bandMap = addCommand(view, "ViewBandMap", "Band Map",
                                  [this] { toggleGroup(bandMapGroup_, action("ViewBandMap")); });
    bandMap->setCheckable(true);
    QAction* partial = addCommand(view, "ViewPartial", "Partial call search",
                                  [this] { toggleGroup(partialGroup_, action("ViewPartial")); });
    partial->setCheckable(true);
    addCommand(
        view, "ViewStatistics", "Statistics", [this] { showStatistics(); }, QKeySequence("Alt+S"));
    QAction* keyerStatus = addCommand(view, "ViewKeyerStatus", "CW/Voice keyer status", [this] {
        toggleGroup(keyerGroup_, action("ViewKeyerStatus"));
    });
    keyerStatus->setCheckable(true);
    QAction* spots = addCommand(view, "ViewPacketSpots", "PacketSpots",
                                [this] { toggleGroup(spotsGroup_, action("ViewPacketSpots")); });
    spots->setCheckable(true);
    QAction* clusterWindow = addCommand(view, "ViewCluster", "Packet window - DXCluster", [this] {
        T_DXCluster& w = cluster_->cluster;
        w.setVisible(w.isHidden());
        if (w.isVisible()) w.raise();
        action("ViewCluster")->setChecked(w.isVisible());
    });
    clusterWindow->setCheckable(true);
    QAction* chat = addCommand(view, "ViewChat", "Chat window",
                               [this] { toggleGroup(chatGroup_, action("ViewChat")); });
    chat->setCheckable(true);
    addCommand(
        view, "ViewShortcuts", "Keyboard shortcuts", [this] { showShortcuts(); },
        QKeySequence("Alt+H"));
    addCommand(view, "ViewClock", "Clock", [this] {
        toggleGroup(clockGroup_, action("ViewClock"));
    })->setCheckable(true);
    QAction* qsoMap = addCommand(view, "ViewQSOMap", "QSO Map",
                                 [this] { toggleGroup(qsoMapGroup_, action("ViewQSOMap")); });
    qsoMap->setCheckable(true);
    addHidden(view, "ShortStatistics", "Short statistics");

    QMenu* db = menuBar()->addMenu("Database");
    db->setObjectName("Database");
    addCommand(db, "Refresh", "Refresh", [this] { logForm_->refreshTables(); });
    addCommand(db, "ViewDBF", "View DBF", nullptr);
    addCommand(db, "CountryTable", "Country table", [this] {
        countryForm_->show();
        countryForm_->raise();
        countryForm_->activateWindow();
    });

    QMenu* keyer = menuBar()->addMenu("Keyer");
    keyer->setObjectName("Keyer");
    keyer->menuAction()->setVisible(false);
    for (int i = 1; i <= 10; ++i) {
        addCommand(
            keyer, "F" + QString::number(i), "F" + QString::number(i),
            [this, i] { keyer_->FClick(i, false); }, QKeySequence(Qt::Key_F1 + i - 1));
        addCommand(
            keyer, "SF" + QString::number(i), "SF" + QString::number(i),
            [this, i] { keyer_->FClick(i, true); }, QKeySequence(Qt::SHIFT | (Qt::Key_F1 + i - 1)));
    }
    addCommand(
        keyer, "Escape", "Escape", [this] { logForm_->escape(); }, QKeySequence(Qt::Key_Escape));

    QMenu* settingsMenu = menuBar()->addMenu("Settings");
    settingsMenu->setObjectName("Settings");
    addCommand(settingsMenu, "UserData", "User data", [this] {
        if (editHeader && editHeader(contest_.header)) {
            applyHeader();
            if (!contest_.writeDescriptor())
                Platform::prompter().showMessage(contest_.descriptorError());
        }
        refreshTitles();
        focusCall();
    });
    addCommand(settingsMenu, "PortSetup", "Port setup", [this] {
        openPortSetup();
        focusCall();
    });
    addCommand(settingsMenu, "KeyerSettings", "CW/SSB keyer", [this] {
        keyer_->keyerForm()->exec();
        focusCall();
    });
    addCommand(settingsMenu, "Options", "Options", [this] {
        openOptions(false);
        focusCall();
    });

    QMenu* shortcuts = menuBar()->addMenu("Shortucts");
    shortcuts->setObjectName("Shortucts");
    shortcuts->menuAction()->setVisible(false);
    addCommand(shortcuts, "ToCallField", "ToCallField", focus, QKeySequence(Qt::Key_F12));

    QMenu* print = menuBar()->addMenu("Print");
    print->setObjectName("Print");
    print->menuAction()->setVisible(false);
    // No QSL printing is offered: the entry says so instead of pretending.
    addCommand(print, "QSLCards", "QSL Cards",
               [] { Platform::prompter().showMessage("QSL card printing is not available."); });

    QMenu* test = menuBar()->addMenu("Test");
    test->setObjectName("Test");
    test->menuAction()->setVisible(false);
    addCommand(test, "SimulateContest", "Simulate contest", [this] {
        simulate_->show();
        simulate_->raise();
    });
    addHidden(test, "StatusBar", "Status bar");

    QMenu* help = menuBar()->addMenu("Help");
    help->setObjectName("Help");
    addCommand(help, "About", "About", [this] {
        const QString rev = Platform::revisionText();
        T_AboutBox about(T_Uvod::versionLabel() + (rev.isEmpty() ? "" : " (git " + rev + ")"),
                         this);
        runModal(about);
        focusCall();
    });
}

void T_Ostrelog::showTestMenu() {
    menu("Test")->menuAction()->setVisible(true);
}

void T_Ostrelog::buildButtons() {
    QToolBar* bar = addToolBar("Buttons");
    bar->setObjectName("Buttons");
    bar->setMovable(false);
    auto add = [&](const QString& name, const QString& caption, const QString& hint,
                   std::function<void()> run) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setEnabled(bool(run));
        if (run) connect(b, &QToolButton::clicked, this, [run] { run(); });
        // A toolbar shows or hides its widgets through their actions.
        return bar->addWidget(b);
    };
    add("RecalculateScore", "Recalculate score", "", [this] { logForm_->updateScoreLine(); });
    add("ShowStatistics", "Show statistics", "", [this] { showStatistics(); });
    add("CAT", "CAT", "Enable CIV interfacing", [this] { switchCat(!logForm_->catOn()); });
    add("DXC", "DXC", "Connect to DX cluster",
        [this] { cluster_->cluster.DXCClick(options_.defaultCluster(), Platform::prompter()); });
    add("SHDX", "SH/DX", "Send SH/DX to DXCluster",
        [this] { cluster_->cluster.SendClusterLine("SH/DX"); });
    add("SPOT", "SPOT", "", [this] { AnnouncePacketSpot(); });
    add("PostContest", "POSTCONTEST", "", [this] { postContestSwitch(); });
    add("CQFreq", "CQ FREQ", "", nullptr)->setVisible(false);
}

void T_Ostrelog::buildCluster() {
    // Created before its dock groups, so that it goes (with the windows it holds) first.
    cluster_ = new TClusterControl(Platform::clock(), Platform::speaker(), Platform::prompter(),
                                   ChatEndpoint::Port, this);
    cluster_->cluster.stationCall = [this] { return contest_.header.PCall; };
    cluster_->cluster.worked = [this](const QString& call, const QString& band) {
        return worked_.worked(call, band);
    };
    cluster_->logGeneration = [this] {
        return contest_.isOpen() ? contest_.searchTable.generation() : qint64(-1);
    };
    bandMapGroup_ = addToolWindow("BandMap", "Band Map", &cluster_->bandMap, "ViewBandMap",
                                  designAtRight(QSize(200, 500), 60));
    spotsGroup_ = addToolWindow("PacketSpots", "Packet spots", &cluster_->packetSpots,
                                "ViewPacketSpots", designAtRight(QSize(420, 240), 300));
    // The DX cluster window is a plain window of its own.
    if (settings_.sectionExists(ClusterSection)) {
        RestoreFormLayout(settings_, &cluster_->cluster, ClusterSection);
        const bool visible = settings_.readBool(ClusterSection, "Visible", false);
        action("ViewCluster")->setChecked(visible);
        cluster_->cluster.setVisible(visible);
    }
    logForm_->setSpotList(cluster_);
    logForm_->setCluster(cluster_);
    logForm_->setChat(cluster_);
    chatGroup_ =
        addToolWindow("ChatForm", T_ChatForm::Caption, &cluster_->chat, "ViewChat", chatDesign());
    // The chat listens from start-up to the end, whether its window is shown or not.
    cluster_->chat.Listen();
    // A spot double clicked in either window tunes the radio and fills the call; the keys typed
    // next go to the call field, also when the spot window floats on its own.
    const auto tune = [this](double kHz, const QString& call) {
        logForm_->TuneToSpot(kHz, call);
        logForm_->Call->window()->activateWindow();
        logForm_->Call->setFocus();
    };
    connect(&cluster_->packetSpots, &T_PacketSpots::spotChosen, logForm_, tune);
    connect(&cluster_->bandMap, &T_BandMap::spotChosen, logForm_, tune);
    connect(&cluster_->cluster, &T_DXCluster::dxcColourChanged, this,
            [this](const QColor& c) { button("DXC")->setStyleSheet("color: " + c.name()); });
    button("DXC")->setStyleSheet("color: red");
    connect(&cluster_->cluster, &T_DXCluster::closedByOperator, this,
            [this] { action("ViewCluster")->setChecked(false); });
    // Until the options are applied no default cluster is known.
    for (const char* name : {"DXC", "SHDX", "SPOT"})
        button(name)->setEnabled(false);
}

void T_Ostrelog::AnnouncePacketSpot() {
    logForm_->AnnounceSpot(false);
}

void T_Ostrelog::showStatistics() {
    if (!contest_.isOpen()) return;
    LogCursor rules;
    rules.setTable(contest_.folder(), contest_.tableName());
    try {
        rules.open();
        ContestFile::setBandRange(rules, logForm_->currentBand());
    } catch (const TableError&) {
        return; // the log window tells the operator about its table
    }
    if (rules.rows().empty()) return;
    TContest summary;
    summary.contestType = std::uint8_t(contest_.header.scoringType());
    RebuildSummary(summary, rules);
    statistika_->showStatistics(std::vector<QsoRecord>(rules.rows()), contest_.header.PWWL,
                                summary.pointsSum, countryTable(), contest_.folder());
}

const CountryTable& T_Ostrelog::countryTable() {
    if (countries_) return *countries_;
    QString error;
    countries_ = std::make_unique<CountryTable>(CountryTable::loadShipped(&error));
    // Said once, when the table is read; statistics and report then count no countries.
    if (countries_->isEmpty())
        logForm_->showStatus("Country table not read (" +
                             (error.isEmpty() ? QString("no prefixes") : error) +
                             "): QSOs are counted under no country");
    return *countries_;
}

TTorvelDockGroup* T_Ostrelog::toolWindow(const QString& section) const {
    for (TTorvelDockGroup* g : toolWindows_)
        if (g->IniSection() == section) return g;
    return nullptr;
}

QAction* T_Ostrelog::action(const QString& name) const {
    return findChild<QAction*>(name);
}
QMenu* T_Ostrelog::menu(const QString& name) const {
    return findChild<QMenu*>(name);
}
QToolButton* T_Ostrelog::button(const QString& name) const {
    return findChild<QToolButton*>(name);
}

void T_Ostrelog::enableMenus() {
    const bool open = contest_.isOpen();
    for (const char* m : {"ImportExport", "View", "Settings"})
        menu(m)->setEnabled(open);
    for (QAction* a : findChildren<QAction*>())
        if (a->property("built").isValid() && !a->property("built").toBool()) a->setEnabled(false);
    action("ViewLog")->setEnabled(open);
    logForm_->setEnabled(open);
}

void T_Ostrelog::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Not every window manager keeps a tool window above the window it belongs to: the
    // floating ones come up again whenever the main window is brought to the front.
    // The window manager raises the main window after telling it that it is active.
    if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    QTimer::singleShot(50, this, [this] {
        for (TTorvelDockGroup* g : toolWindows_)
            if (TTorvelDockForm* h = g->host(); h && h->isVisible()) h->raise();
    });
}

void T_Ostrelog::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shown_) firstShow();
}

void T_Ostrelog::firstShow() {
    if (shown_) return;
    shown_ = true;
    logForm_->setMode(T_LogForm::Loading);
    logForm_->setEntryFont(entryFont_);
    keyer_->start();
    contest_.close();
    // The options are read before the contest reopens: it opens its mirror in their backup
    // folder. They are applied below, in their order.
    QStringList warnings = options_.Load(settings_) + ports_.Load(settings_);
    warnings += KeyerStatusSettings().Load(settings_) + ports_.unknownPorts(serialPorts());
    const QString last = settings_.readString("Main", "LastOpened");
    if (!last.isEmpty()) openContest(last);
    logForm_->setMode(T_LogForm::Loading);
    // The file itself and the windows' places first, as they were read.
    warnings = SettingsReader::takeReported() + warnings;
    keyer_->Load(settings_);
    applyOptions();
    applyPortSetup();
    // The call library of the home folder, or of the backup folder while the mirror is open.
    partial_->attachLibrary(CallLibrary::folderFor(Platform::homeFolder(), options_.backupDirectory,
                                                   contest_.mirrorOpen()));
    // The QSO map keeps its own stacking; the others come back on top as they were.
    for (TTorvelDockGroup* g : toolWindows_)
        if (g != qsoMapGroup_) g->restoreAlwaysOnTop(settings_);
    logForm_->setMode(T_LogForm::ContestEntry);
    logForm_->Time_->setText(Platform::clock().utcNow().toString("hh:mm"));
    if (contest_.isOpen()) logForm_->modeChange();
    logForm_->layoutEntryFields();
    logForm_->updateScoreLine();
    // Without X11 there is no such key, and nothing to say about it.
    if (options_.bringToCallGlobaly) hotKey_->grab(Qt::Key_Escape, Qt::NoModifier);
    // A damaged settings file opens with defaults; the operator learns which keys were bad.
    if (!warnings.isEmpty())
        logForm_->showStatus(
            warnings.size() == 1
                ? warnings[0]
                : QString("%1 (and %2 more)").arg(warnings[0]).arg(warnings.size() - 1));
}

void T_Ostrelog::openOptions(bool catPage) {
    // The clock's own menu may have changed what it shows since the options were applied.
    options_.clockShowTime = clock_->ShowTime->isChecked();
    options_.clockShowQSONumber = clock_->ShowQSOnumber->isChecked();
    T_Options dialog(this);
    dialog.setSoundDevices(micMixer_->cards());
    dialog.setOptions(options_);
    dialog.setBandName(logForm_->currentBand());
    if (catPage) dialog.showCatPage();
    dialog.setEntryFont(entryFont_);
    // Colours and the entry font take effect while the dialog is open.
    connect(&dialog, &T_Options::colorsChanged, this, [this, &dialog] {
        const Options shown = dialog.options();
        logForm_->options.highlight = FromBgr(shown.colorSelectedInput);
        cluster_->bandMap.SetColours(shown);
    });
    connect(&dialog, &T_Options::fontChosen, this, [this](const QString& family) {
        entryFont_ = family;
        logForm_->setEntryFont(family);
    });
    runModal(dialog);
    setOptions(dialog.options());
}

void T_Ostrelog::openPortSetup() {
    T_PortSetup dialog(serialPorts(), this);
    dialog.setSettings(ports_);
    dialog.showStation(options_);
    dialog.changeRig = [this, &dialog] {
        openOptions(true);
        dialog.showStation(options_);
    };
    runModal(dialog);
    setPortSettings(dialog.settings());
}

void T_Ostrelog::setOptions(const Options& options) {
    const bool radioChanged =
        options.modelType != options_.modelType || options.catBaud() != options_.catBaud();
    options_ = options;
    applyOptions();
    // Radio control on: another radio (or speed) is driven from now on.
    if (radioChanged && logForm_->catOn()) switchCat(true);
}

void T_Ostrelog::setPortSettings(const PortSettings& ports) {
    ports_ = ports;
    applyPortSetup();
}

void T_Ostrelog::applyOptions() {
    T_LogForm::Options& log = logForm_->options;
    log.highlight = FromBgr(options_.colorSelectedInput);
    log.locatorPrefix = options_.defaultUL;
    log.soundOnDupe = options_.soundOnDupe;
    log.showDupeStatus = options_.showDupeStatus;
    log.refreshInterval = options_.refreshInterval;
    log.transverterOffset = options_.oscillatorFreq;
    log.rigctldAddress = options_.rigctldAddress;
    // The rotator is made anew only when its model or port changed: closing the options
    // must not interrupt a turn.
    const QString rotator = options_.rotatorModel + '\n' + options_.rotatorPort;
    if (rotator != rotatorInUse_) {
        rotatorInUse_ = rotator;
        const auto model = Hamlib::RotatorModelNamed(options_.rotatorModel);
        logForm_->setRotator(model ? std::make_unique<TRotator>(*model, options_.rotatorPort)
                                   : nullptr);
    }
    log.autoNickname = options_.autoNickname;
    cluster_->chat.ApplyOptions(options_, logForm_->currentBand());
    keyer_->applyOptions(options_);
    clock_->setShown(options_.clockShowQSONumber, options_.clockShowTime);
    voiceKeyer_->applyOptions(options_);
    applyBroadcast();
    StatisticsOptions statistics;
    statistics.visible = options_.statisticsVisible;
    statistics.antennaAngle = options_.antennaAngle;
    statistika_->applyOptions(statistics);
    backupTimer_->stop();
    if (const int ms = options_.backupTimerMs()) backupTimer_->start(ms);
    cluster_->ApplyOptions(options_);
    const bool cluster = !options_.defaultCluster().isEmpty();
    for (const char* name : {"DXC", "SHDX", "SPOT"})
        if (QToolButton* b = findChild<QToolButton*>(name)) b->setEnabled(cluster);
    if (options_.enableBackup && !QDir(options_.backupDirectory).exists())
        Platform::prompter().showMessage("Backup directory does not exist!");
}

QStringList T_Ostrelog::serialPorts() const {
    QStringList ports = QtSerialLine::availablePorts();
    ports.sort();
    // A port the settings file names (a pseudo-terminal, a by-id link) is offered too.
    bool isIndex = false;
    ports_.catPort.toInt(&isIndex);
    if (!isIndex && !ports_.catPort.isEmpty() && !ports.contains(ports_.catPort))
        ports << ports_.catPort;
    return ports;
}

// ---- radio control ------------------------------------------------------------------------

void T_Ostrelog::applyPortSetup() {
    const SerialLine* before = logForm_->catPort();
    const QString beforeName = before ? before->portName() : QString();
    // A radio that Hamlib drives opens its line itself: it takes the new port by starting anew.
    const bool ownLine = logForm_->catOn() && logForm_->station()->OpensOwnLine();
    if (const QString why = keyer_->ApplyPortSetup(ports_, serialPorts()); !why.isEmpty())
        Platform::prompter().showMessage(why);
    // With radio control on, a new CAT port runs at once as the radio's driver wants it.
    const SerialLine* after = logForm_->catPort();
    if (logForm_->catOn() &&
        (ownLine || after != before || (after && after->portName() != beforeName)))
        switchCat(true);
}

void T_Ostrelog::switchCat(bool on) {
    logForm_->switchCat(on, options_.modelType, options_.catBaud());
    // Black while off; the first poll tick turns it green.
    if (!on) setCatColour(0x000000);
}

void T_Ostrelog::setCatColour(std::uint32_t rgb) {
    catColour_ = rgb;
    QToolButton* b = button("CAT");
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, QColor::fromRgb(rgb));
    b->setPalette(p);
}

void T_Ostrelog::hotKeyPressed() {
    // The grab takes the key from our own windows too: an open menu or dialog still closes.
    if (QWidget* own = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                         : QApplication::activeModalWidget()) {
        QWidget* target = own->focusWidget() ? own->focusWidget() : own;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        return;
    }
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    if (logGroup_->isFloating()) {
        logGroup_->raise();
        logGroup_->activateWindow();
    }
    logForm_->escape();
    focusCall();
}

void T_Ostrelog::closeEvent(QCloseEvent* e) {
    hotKey_->release();
    logForm_->escape();
    saveToolWindows();
    if (logForm_->mode() == T_LogForm::ContestEntry) logForm_->SaveGridLayout();
    if (shown_) {
        // The clock keys are the clock menu's state.
        options_.clockShowTime = clock_->ShowTime->isChecked();
        options_.clockShowQSONumber = clock_->ShowQSOnumber->isChecked();
        options_.Save(settings_);
        ports_.Save(settings_);
    }
    keyer_->Save(settings_);
    if (!contest_.writeDescriptor()) Platform::prompter().showMessage(contest_.descriptorError());
    closed_ = true;
    e->accept();
    // Exit ends the program, whichever windows are open: none of them may keep it running
    // with the radio and the cluster connection open. Their places are saved above, and the
    // cluster window's own with its check mark at the end.
    if (logForm_->catOn()) switchCat(false);
    cluster_->cluster.DisconnectCluster();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) w->hide();
    QCoreApplication::quit();
}

void T_Ostrelog::setCaption(const QString& caption) {
    if (windowTitle() == caption) return;
    setWindowTitle(caption);
    ++captionWrites_;
}

void T_Ostrelog::refreshTitles() {
    QApplication::setApplicationName("Ostrelog");
    if (!contest_.descriptor()) return;
    const ContestHeader& h = contest_.header;
    // Without a contest name the path stands alone, not behind a blank in parentheses.
    const QString named = h.TName.isEmpty() ? contest_.descriptorPath()
                                            : h.TName + " (" + contest_.descriptorPath() + ")";
    setCaption(named + " - Ostrelog by Q9KLM");
    const QString date =
        QLocale().toString(Platform::clock().utcNow().date(), QLocale::ShortFormat);
    logGroup_->setCaption(date + ", " + h.PCall + " - " + h.PWWL + " op. " +
                          contest_.activeOperator);
}

void T_Ostrelog::openContest(const QString& path) {
    const int mode = logForm_->mode();
    logForm_->setMode(T_LogForm::Loading);
    const bool ok = contest_.open(path);
    worked_.forget();
    if (ok) {
        refreshTitles();
        contest_.openMirror(options_.backupDirectory);
    }
    if (contest_.descriptor()) {
        logForm_->contestOpened();
        refreshTitles();
    } else {
        logForm_->contestClosed();
    }
    cluster_->ContestOpened(contest_.descriptor() ? contest_.header.contestBandNames()
                                                  : QStringList());
    enableMenus();
    logForm_->setMode(mode == T_LogForm::Loading ? T_LogForm::ContestEntry : mode);
    // Also a contest whose table would not open goes to the top of the list.
    if (contest_.descriptor()) recent_->add(contest_.descriptorPath());
    focusCall();
}

void T_Ostrelog::openDialog() {
    FileDialogRequest r{"Open vhf contest",
                        "Vhf contest|*.vhf",
                        "vhf",
                        lastFolder_,
                        lastFolder_.isEmpty() ? "*.vhf" : QString(),
                        false};
    const auto path = Platform::files().openFile(r);
    if (path) {
        lastFolder_ = QFileInfo(*path).absolutePath();
        openContest(*path);
    }
    focusCall();
}

void T_Ostrelog::newContest() {
    FileDialogRequest r{"Start new vhf contest",
                        "VHF contest|*.vhf",
                        "vhf",
                        lastFolder_.isEmpty() ? Platform::homeFolder() : lastFolder_,
                        {},
                        true};
    const auto path = Platform::files().saveFile(r);
    if (!path) return;
    lastFolder_ = QFileInfo(*path).absolutePath();
    ContestFile fresh;
    if (!fresh.create(*path)) return;
    // From the header in use: the new file holds no header yet, so every field empties but
    // the city, the operator list and the band comments, which the operator keeps.
    ContestHeader header = contest_.header;
    header.load(IniFile(*path));
    if (options_.loadDefaults) {
        IniFile defaults(Platform::homeFolder() + "UserInfo.ini");
        header.loadGeneral(defaults);
        header.loadResponsible(defaults);
    }
    if (editHeader && !editHeader(header)) {
        // A contest without a header cannot be used; the files stay for a later open.
    }
    {
        IniFile ini(*path);
        IniFile::Batch batch(ini);
        header.save(ini);
    }
    refreshTitles();
    openContest(*path);
    focusCall();
}

void T_Ostrelog::saveAs() {
    FileDialogRequest r{
        "Save ZAR maraton contest as", "ZAR maraton|*.s5m", "s5m", lastFolder_, {}, true};
    const auto path = Platform::files().saveFile(r);
    if (path && contest_.isOpen() &&
        QFileInfo(*path).absoluteFilePath() != contest_.descriptorPath()) {
        if (contest_.saveAs(*path)) {
            contest_.close();
            openContest(*path);
        }
    }
    focusCall();
}

void T_Ostrelog::applyHeader() {
    // The band list is rebuilt and the same position chosen again, whichever band that is now.
    logForm_->rebuildBandList(contest_.header.contestBandNames());
    if (contest_.isOpen()) logForm_->bandChange();
    cluster_->packetSpots.RebuildBands(contest_.header.contestBandNames());
}

void T_Ostrelog::importEdi() {
    const EdiImport::Result r = importEdiInteractive(contest_);
    if (r.ok) {
        applyHeader();
        refreshTitles();
        logForm_->showStatus(EdiImport::statusText(r.qsoCount));
    }
    focusCall();
}

void T_Ostrelog::importAdif() {
    const Adif::ImportResult r = importAdifInteractive(contest_);
    if (r.ok) {
        // The grid and the score line show the new QSOs of the band.
        logForm_->bandChange();
        logForm_->showStatus(Adif::importStatusText(r.qsoCount));
    }
    focusCall();
}

void T_Ostrelog::postContestSwitch() {
    QToolButton* b = button("PostContest");
    const bool toPost = b->text() == "POSTCONTEST";
    logForm_->setMode(toPost ? T_LogForm::PostContest : T_LogForm::ContestEntry);
    b->setText(toPost ? "CONTEST" : "POSTCONTEST");
    menu("Print")->menuAction()->setVisible(toPost);
}

bool T_Ostrelog::focusCall() {
    if (!ready_ || logGroup_->isHidden()) return false;
    QWidget* call = logForm_->Call;
    QWidget* panel = call->parentWidget();
    for (QWidget* w : {call, panel, panel ? panel->parentWidget() : nullptr})
        if (!w || !w->isEnabled() || w->isHidden()) return false;
    call->setFocus();
    return true;
}

void T_Ostrelog::toggleGroup(TTorvelDockGroup* group, QAction* check) {
    check->setChecked(group->toggle());
    focusCall();
}

TTorvelDockGroup* T_Ostrelog::addToolWindow(const QString& section, const QString& caption,
                                            QWidget* content, const char* menuName,
                                            const QRect& design, ToolDefault first) {
    return addToolWindow(new TTorvelDockGroup(section, caption, this), content, menuName, design,
                         first);
}

TTorvelDockGroup* T_Ostrelog::addToolWindow(TTorvelDockGroup* group, QWidget* content,
                                            const char* menuName, const QRect& design,
                                            ToolDefault first) {
    group->setWidget(content);
    group->setMenuItem(action(menuName));
    if (first == ToolDefault::DockedShown &&
        !settings_.valueExists(group->IniSection(), "Floating"))
        dockSite_->dock(group, QRect(QPoint(0, 0), design.size()));
    group->restoreLayout(settings_, this, design, edgeSize_, first != ToolDefault::Hidden);
    toolWindows_.append(group);
    return group;
}

void T_Ostrelog::saveToolWindows() {
    QList<TTorvelDockGroup*> left = toolWindows_;
    IniFile::Batch batch(settings_);
    for (const char* section : SaveOrder)
        for (TTorvelDockGroup* g : toolWindows_)
            if (g->IniSection() == section) {
                g->saveLayout(settings_);
                left.removeAll(g);
            }
    for (TTorvelDockGroup* g : left)
        g->saveLayout(settings_);
}

void T_Ostrelog::showShortcuts() {
    T_KeyboardShortcuts card(logForm_->rotator() != nullptr, this);
    runModal(card);
    focusCall();
}

int T_Ostrelog::runModal(QDialog& dialog) {
    if (onDialog) onDialog(&dialog);
    return dialog.exec();
}

void T_Ostrelog::backupTick() {
    if (contest_.isOpen())
        contest_.backup(options_.backupDirectory, [] { QApplication::processEvents(); });
}
