#include "OstrelogUnit.h"

#include "library/Country.h"
#include "log/Contest.h"
#include "stats/gui/QSOMapUnit.h"
#include "stats/gui/StatistikaUnit.h"

#include "cat/Station.h"
#include "keyer/gui/KeyerControl.h"
#include "keyer/gui/KeyerStatusUnit.h"
#include "keyer/gui/KeyerUnit.h"
#include "keyer/gui/SSBKeyerUnit.h"
#include "platform/AlsaMicMixer.h"
#include "platform/ParallelPort.h"
#include "platform/gui/QtAudioDevice.h"

#include "core/gui/TimeEdit.h"
#include "interchange/gui/DataUnit.h"
#include "interchange/gui/EdiDialogs.h"
#include "interchange/gui/InterchangeDialogs.h"
#include "library/CallLibrary.h"
#include "library/gui/CPartialSearch.h"
#include "library/gui/PartialSearchUnit.h"
#include "log/gui/LogUnit.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "platform/SerialLine.h"
#include "settings/gui/OptionsUnit.h"
#include "settings/gui/PortSetupUnit.h"
#include "settings/gui/TorvelColor.h"
#include "ui/RecentListUnit.h"
#include "ui/TorvelDockGroup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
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

// Where the partial call search floats at the first start: its design size at the right.
QRect partialSearchDesign() {
    const QSize size(300, 400);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return QRect(QPoint(std::max(0, desk.right() - size.width() - 20), desk.top() + 120), size);
}
} // namespace

T_Ostrelog::T_Ostrelog(QWidget* parent)
    : QMainWindow(parent), settings_(Platform::homeFolder() + "Ostrelog.ini") {
    setObjectName("Ostrelog");
    // The operator's own entry font, when it ships beside the settings.
    const QString fontFile = Platform::homeFolder() + "T93Y.TTF";
    if (QFileInfo::exists(fontFile) && QFontDatabase::addApplicationFont(fontFile) >= 0)
        entryFont_ = "T93Y";
    setDockNestingEnabled(true);
    editHeader = headerDialogHook(this);
    setCaption("Ostrelog by Q9XYZ");

    if (!restoreGeometry(
            QByteArray::fromBase64(settings_.readString("Ostrelog", "Geometry").toLatin1()))) {
        // First start: a frame across the top of the screen, wide enough for the entry line.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect desk = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        setGeometry(desk.left(), desk.top(), std::min(desk.width(), 1100),
                    std::min(desk.height(), 480));
    }
    buildMenus();
    buildButtons();
    recent_ = std::make_unique<TRecentList>(settings_, menu("File"),
                                            [this](const QString& p) { openContest(p); });

    logForm_ = new T_LogForm;
    logForm_->setContest(&contest_);
    logForm_->setSettings(&settings_);
    logGroup_ = new TTorvelDockGroup("Log", NoContestCaption, this);
    logGroup_->setWidget(logForm_);
    addDockWidget(Qt::TopDockWidgetArea, logGroup_);
    connect(logForm_, &T_LogForm::titlesChanged, this, &T_Ostrelog::refreshTitles);
    connect(logForm_, &T_LogForm::rigPolled, this,
            [this](bool answered) { setCatColour(NextRigColour(catColour_, answered)); });
    connect(logForm_, &T_LogForm::postContestEntered, this, [this] {
        // Typed "POSTCONTEST" changes the mode only; the button keeps its caption.
        logForm_->setMode(T_LogForm::PostContest);
    });

    // The partial call search follows the typing: the log window runs the window's search.
    partial_ = new T_PartialCallSearch;
    partialGroup_ = new TTorvelDockGroup("ParitalCallSearch", T_PartialCallSearch::Caption, this);
    partialGroup_->setWidget(partial_);
    addDockWidget(Qt::RightDockWidgetArea, partialGroup_);
    logForm_->setPartialSearch(partial_->PartialSearch());
    partial_->setCallField(logForm_->Call);
    connect(partial_, &T_PartialCallSearch::statusMessage, logForm_, &T_LogForm::showStatus);
    // The keyer keys through our own serial and parallel port layers; its thread starts when
    // the window is first shown.
    keyerSerial_ = std::make_unique<QtKeyerSerialPort>();
    keyerParallel_ = std::make_unique<PpdevParallelPort>();
    keyer_ = new TKeyerControl(*logForm_, Platform::clock(), Platform::speaker(), *keyerSerial_,
                               *keyerParallel_, this);
    voiceAudio_ = std::make_unique<QtAudioDevice>();
    micMixer_ = std::make_unique<AlsaMicMixer>();
    voiceKeyer_ = std::make_unique<TSSBKeyer>(*keyer_, *voiceAudio_, *micMixer_);
    keyerGroup_ = new TTorvelDockGroup("KeyerStatus", "", this);
    keyerGroup_->setWidget(keyer_->status());
    addDockWidget(Qt::RightDockWidgetArea, keyerGroup_);
    keyerGroup_->setFloating(true);
    keyerGroup_->hide();
    // Docked, the group carries the window's caption; floating, its frame shows none.
    connect(keyerGroup_, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        keyerGroup_->setCaption(floating ? QString() : keyer_->status()->windowTitle());
    });
    buildCluster();
    // An empty centre: the tool windows fill the dock area.
    auto* centre = new QWidget(this);
    centre->setMaximumSize(0, 0);
    setCentralWidget(centre);

    // The QSO map follows the received locator as it is typed.
    qsoMap_ = new T_QSOMap;
    qsoMapGroup_ = new TTorvelDockGroup("QSOMap", T_QSOMap::Caption, this);
    qsoMapGroup_->setWidget(qsoMap_);
    addDockWidget(Qt::RightDockWidgetArea, qsoMapGroup_);
    qsoMapGroup_->setFloating(true);
    qsoMapGroup_->hide();
    connect(logForm_->Received_WWL, &QLineEdit::textChanged, qsoMap_, &T_QSOMap::setLocator);

    // The entry fields take their Alt keys before any shortcut: Alt+S comes as a key row.
    logForm_->addKeyRows(this, {{Qt::Key_S, Qt::AltModifier, [this](QWidget*) {
                                     showStatistics();
                                     return true;
                                 }}});
    statistika_ = new T_Statistika(this);
    statistika_->setSettings(&settings_);
    StatisticsOptions statisticsOptions;
    statisticsOptions.Load(settings_);
    statistika_->applyOptions(statisticsOptions);

    backupTimer_ = new QTimer(this);
    backupTimer_->setObjectName("BackupTimer");
    connect(backupTimer_, &QTimer::timeout, this, &T_Ostrelog::backupTick);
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
    settings_.writeString("Ostrelog", "Geometry", QString::fromLatin1(saveGeometry().toBase64()));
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
    addCommand(io, "ExportEDI", "Export to EDI", [this] {
        exportEdiInteractive(contest_, logForm_->currentBand());
        focusCall();
    });
    addCommand(io, "ContestReport", "Contest report", [this] {
        contestReportInteractive(contest_, logForm_->currentBand());
        focusCall();
    });
    addCommand(io, "Notes", "Notes", [this] {
        notesInteractive(contest_, logForm_->currentBand());
        focusCall();
    });
    addCommand(io, "ImportADIF", "Import from ADIF", [this] { importAdif(); });
    addCommand(io, "ExportADIF", "Export to ADIF", [this] {
        exportAdifInteractive(contest_, logForm_->currentBand());
        focusCall();
    });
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
    log->setChecked(true);
    QAction* bandMap = addCommand(view, "ViewBandMap", "Band Map",
                                  [this] { toggleGroup(bandMapGroup_, action("ViewBandMap")); });
    bandMap->setCheckable(true);
    QAction* partial = addCommand(view, "ViewPartial", "Partial call search",
                                  [this] { toggleGroup(partialGroup_, action("ViewPartial")); });
    partial->setCheckable(true);
    partial->setChecked(true);
    addCommand(
        view, "ViewStatistics", "Statistics", [this] { showStatistics(); }, QKeySequence("Alt+S"));
    QAction* keyerStatus = addCommand(view, "ViewKeyerStatus", "CW/Voice keyer status", [this] {
        toggleGroup(keyerGroup_, action("ViewKeyerStatus"));
    });
    keyerStatus->setCheckable(true);
    QAction* spots = addCommand(view, "ViewPacketSpots", "PacketSpots",
                                [this] { toggleGroup(spotsGroup_, action("ViewPacketSpots")); });
    spots->setCheckable(true);
    addCommand(view, "ViewCluster", "Packet window - DXCluster", [this] {
        cluster_->cluster.show();
        cluster_->cluster.raise();
    });
    addCommand(view, "ViewChat", "Chat window", nullptr);
    addCommand(view, "ViewShortcuts", "Keyboard shortcuts", nullptr, QKeySequence("Alt+H"));
    addCommand(view, "ViewClock", "Clock", nullptr);
    QAction* qsoMap = addCommand(view, "ViewQSOMap", "QSO Map",
                                 [this] { toggleGroup(qsoMapGroup_, action("ViewQSOMap")); });
    qsoMap->setCheckable(true);
    addHidden(view, "ShortStatistics", "Short statistics");

    QMenu* db = menuBar()->addMenu("Database");
    db->setObjectName("Database");
    addCommand(db, "Refresh", "Refresh", [this] { logForm_->refreshTables(); });
    addCommand(db, "ViewDBF", "View DBF", nullptr);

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
    addHidden(test, "SimulateContest", "Simulate contest");
    addHidden(test, "StatusBar", "Status bar");

    QMenu* help = menuBar()->addMenu("Help");
    help->setObjectName("Help");
    addCommand(help, "About", "About", [this] {
        Platform::prompter().showMessage("Ostrelog\nVersion " + Platform::versionText());
    });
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
    add("DXC", "DXC", "Connect to DX cluster", [this] {
        cluster_->cluster.DXCClick(ClusterOptions::Load(settings_).defaultEntry(),
                                   Platform::prompter());
    });
    add("SHDX", "SH/DX", "Send SH/DX to DXCluster",
        [this] { cluster_->cluster.SendClusterLine("SH/DX"); });
    add("SPOT", "SPOT", "", nullptr);
    add("PostContest", "POSTCONTEST", "", [this] { postContestSwitch(); });
    add("CQFreq", "CQ FREQ", "", nullptr)->setVisible(false);
}

void T_Ostrelog::buildCluster() {
    // Created before its dock groups, so that it goes (with the windows it holds) first.
    cluster_ = new TClusterControl(Platform::clock(), this);
    cluster_->cluster.stationCall = [this] { return contest_.header.PCall; };
    bandMapGroup_ = new TTorvelDockGroup("BandMap", "Band Map", this);
    bandMapGroup_->setWidget(&cluster_->bandMap);
    addDockWidget(Qt::RightDockWidgetArea, bandMapGroup_);
    bandMapGroup_->hide();
    spotsGroup_ = new TTorvelDockGroup("PacketSpots", "Packet spots", this);
    spotsGroup_->setWidget(&cluster_->packetSpots);
    addDockWidget(Qt::RightDockWidgetArea, spotsGroup_);
    spotsGroup_->hide();
    logForm_->setSpotList(cluster_);
    logForm_->setCluster(cluster_);
    // A spot double clicked in either window tunes the radio and fills the call.
    connect(&cluster_->packetSpots, &T_PacketSpots::spotChosen, logForm_, &T_LogForm::TuneToSpot);
    connect(&cluster_->bandMap, &T_BandMap::spotChosen, logForm_, &T_LogForm::TuneToSpot);
    connect(&cluster_->cluster, &T_DXCluster::dxcColourChanged, this,
            [this](const QColor& c) { button("DXC")->setStyleSheet("color: " + c.name()); });
    button("DXC")->setStyleSheet("color: red");
    cluster_->ApplyOptions(settings_);
    // The three cluster buttons work once a default cluster is set.
    const bool hasDefault = !ClusterOptions::Load(settings_).defaultEntry().isEmpty();
    for (const char* name : {"DXC", "SHDX", "SPOT"})
        button(name)->setEnabled(hasDefault);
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
    if (!countries_) countries_ = std::make_unique<CountryTable>(CountryTable::loadShipped());
    statistika_->showStatistics(std::vector<QsoRecord>(rules.rows()), contest_.header.PWWL,
                                summary.pointsSum, *countries_, contest_.folder());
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
    const QString last = settings_.readString("Main", "LastOpened");
    if (!last.isEmpty()) openContest(last);
    logForm_->setMode(T_LogForm::Loading);
    const QStringList warnings = options_.Load(settings_) + ports_.Load(settings_);
    keyer_->Load(settings_);
    voiceKeyer_->Load(settings_);
    applyOptions();
    applyPortSetup();
    // The call library of the home folder, or of the backup folder while the mirror is open.
    partial_->attachLibrary(CallLibrary::folderFor(Platform::homeFolder(), options_.backupDirectory,
                                                   contest_.mirrorOpen()));
    // Floating at a usable size until the operator places it; the place is kept.
    partialGroup_->restoreLayout(settings_, this, partialSearchDesign(), action("ViewPartial"),
                                 true);
    logForm_->setMode(T_LogForm::ContestEntry);
    logForm_->Time_->setText(Platform::clock().utcNow().toString("hh:mm"));
    if (contest_.isOpen()) logForm_->modeChange();
    logForm_->layoutEntryFields();
    logForm_->updateScoreLine();
    // A damaged settings file opens with defaults; the operator learns which keys were bad.
    if (!warnings.isEmpty())
        logForm_->showStatus(
            warnings.size() == 1
                ? warnings[0]
                : QString("%1 (and %2 more)").arg(warnings[0]).arg(warnings.size() - 1));
}

void T_Ostrelog::openOptions(bool catPage) {
    T_Options dialog(this);
    dialog.setOptions(options_);
    dialog.setBandName(logForm_->currentBand());
    if (catPage) dialog.showCatPage();
    // Colours take effect while the dialog is open.
    connect(&dialog, &T_Options::colorsChanged, this,
            [this, &dialog] { logForm_->options.highlight = dialog.ColorSelectedInput->color(); });
    if (onDialog) onDialog(&dialog);
    dialog.exec();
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
    if (onDialog) onDialog(&dialog);
    dialog.exec();
    setPortSettings(dialog.settings());
}

void T_Ostrelog::setOptions(const Options& options) {
    options_ = options;
    applyOptions();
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
    keyer_->applyOptions(options_);
    backupTimer_->stop();
    if (const int ms = options_.backupTimerMs()) backupTimer_->start(ms);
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
    const QStringList system = serialPorts();
    keyer_->ApplyPortSetup(ports_, system);
    const QString port = ports_.catPortName(system);
    if (port.isEmpty()) {
        if (SerialLine* rig = logForm_->RigPort()) rig->close();
        logForm_->setCatPort(nullptr);
        return;
    }
    logForm_->setCatPort(logForm_->RigPort());
    if (logForm_->RigPort()->isOpen() && logForm_->RigPort()->portName() == port) return;
    if (const QString why = logForm_->openRigPort(port); !why.isEmpty())
        Platform::prompter().showMessage(why);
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

void T_Ostrelog::closeEvent(QCloseEvent* e) {
    logForm_->escape();
    if (shown_) partialGroup_->saveLayout(settings_, action("ViewPartial"));
    if (logForm_->mode() == T_LogForm::ContestEntry) logForm_->SaveGridLayout();
    if (shown_) {
        options_.Save(settings_);
        ports_.Save(settings_);
    }
    keyer_->Save(settings_);
    if (!contest_.writeDescriptor()) Platform::prompter().showMessage(contest_.descriptorError());
    closed_ = true;
    e->accept();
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
    const bool visible = group->toggle();
    check->setChecked(visible);
    focusCall();
}

void T_Ostrelog::backupTick() {
    if (contest_.isOpen())
        contest_.backup(options_.backupDirectory, [] { QApplication::processEvents(); });
}
