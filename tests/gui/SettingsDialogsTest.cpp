/*
 * Exercises the options dialog, the port setup dialog and the main window that opens them.
 * Standalone dialogs are filled with setOptions or setSettings, driven with simulated keys and
 * clicks, and read back with options() or settings(). For the main window, an onDialog hook
 * receives each dialog while it is open, edits it and queues a click on Close or Cancel. The test
 * then checks the live log window, keyer, timers and clock, and finally the settings file. Damaged
 * settings files must open with defaults, with the faults named on the status line.
 */
#include "app/gui/OstrelogUnit.h"
#include "cat/CATFunctions.h"
#include "cluster/ChatEndpoint.h"
#include "common/HomeFixture.h"
#include "common/PtyPair.h"
#include "common/TestSupport.h"
#include "keyer/gui/KeyerControl.h"
#include "keyer/gui/SSBKeyerUnit.h"
#include "log/gui/LogGrid.h"
#include "log/gui/LogUnit.h"
#include "platform/AlsaMicMixer.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/HotKey.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "platform/SerialLine.h"
#include "settings/gui/OptionsUnit.h"
#include "settings/gui/PortSetupUnit.h"
#include "settings/gui/TorvelColor.h"
#include "stats/gui/StatistikaUnit.h"
#include "ui/ClockUnit.h"
#include "ui/OperatorUnit.h"
#include "ui/TorvelDockGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Adds nothing to HomeFixture; the tests use its settings file path, home folder, prompter and
// file chooser directly.
struct SettingsDialogsTest : HomeFixture {};

// Replaces the whole text through key events, so the dialog's own edit handlers run. An empty text
// leaves the box empty after Delete.
void typeInto(QLineEdit* e, const QString& text) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

// Clicks the centre of the item in the viewport instead of setting the selection, so the list's
// click handling runs. A missing item fails the test and returns at once.
void clickItem(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // Scrolling first keeps the item's rectangle inside the viewport in lists longer than the
    // visible area.
    list->scrollToItem(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found[0]).center());
}

// Returns the first selected item's text, or an empty string when nothing is selected.
QString selected(QListWidget* list) {
    const auto items = list->selectedItems();
    return items.isEmpty() ? QString() : items[0]->text();
}
} // namespace

TEST_F(SettingsDialogsTest, OptionsDialogShowsWhatTheFileHoldsAndGivesItBack) {
    IniFile ini(iniPath());
    Options o;
    o.defaultUL = "JO";
    o.dxClusters = {"dxc.example.org:7300", "s50clx"};
    o.defaultDXCluster = 0;
    o.cwRatios.dashDot = 33;
    o.cwRatios.specialPause = '#';
    o.stopAutoCQ = false;
    o.statisticsVisible[2] = false;
    o.manufacturer = "ICOM";
    o.modelType = "IC-275";
    o.baudRate = "9600";
    // Stored colours keep red in the low byte: 0x123456 shows as red 0x56, green 0x34 and blue
    // 0x12, as checked below.
    o.colorSelectedInput = 0x123456;
    o.enableBackup = true;
    o.backupInterval = 0;
    o.backupDirectory = home.path();
    o.autoIP = false;
    o.broadcast = "10.1.2.255";
    o.autoNickname = false;
    o.nickname = "Janez";
    o.messageSound = false;
    // The options go through Save and Load, so the dialog is checked against what is read from the
    // file rather than against the object in memory.
    o.Save(ini);

    Options loaded;
    ASSERT_TRUE(loaded.Load(IniFile(iniPath())).isEmpty());
    T_Options dialog;
    dialog.setOptions(loaded);
    // setOptions followed by options() must give back every field unchanged.
    EXPECT_EQ(dialog.options(), o);
    EXPECT_EQ(dialog.DefaultUL->text(), "JO");
    EXPECT_EQ(dialog.LabelDXCDefaultDXCluster->text(), "dxc.example.org:7300");
    EXPECT_EQ(dialog.ListStatisticsToView->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(selected(dialog.ListBoxModelType), "IC-275");
    EXPECT_EQ(dialog.LabelSelectedStation->text(), "Selected station: ICOM IC-275 @ 9600 bps");
    EXPECT_EQ(dialog.ColorSelectedInput->color(), QColor(0x56, 0x34, 0x12));

    // Typed values come back; an emptied ratio box keeps its value, an empty pause
    // character becomes "~".
    typeInto(dialog.DefaultUL, "jn76");
    typeInto(dialog.PauseBetweenWords, "7x2");
    typeInto(dialog.DashDotRatio, "");
    typeInto(dialog.SpecialPauseChar, "");
    EXPECT_EQ(dialog.SpecialPauseChar->text(), ""); // "~" comes when the box is left
    const Options back = dialog.options();
    // Only the first two characters of the locator prefix are kept, in the case they were typed:
    // "jn76" gives "jn".
    EXPECT_EQ(back.defaultUL, "jn");
    // Non-digits are dropped: "7x2" reads as 72.
    EXPECT_EQ(back.cwRatios.pauseWords, 72);
    // The emptied dash-dot box falls back to the 33 it was given at the start.
    EXPECT_EQ(back.cwRatios.dashDot, 33);
    // options() already reports "~" for the empty box, while the box itself still shows nothing.
    EXPECT_EQ(back.cwRatios.specialPause, '~');
}

TEST_F(SettingsDialogsTest, ClusterListAddEditSaveCancelDeleteAndDefault) {
    T_Options dialog;
    EXPECT_EQ(dialog.LabelDXCDefaultDXCluster->text(), "No default cluster set!");
    // Add: host and port; an empty host adds nothing.
    QTest::mouseClick(dialog.BtnDXCAddSave, Qt::LeftButton);
    // A click with an empty host left the list empty.
    EXPECT_EQ(dialog.ListDXClusters->count(), 0);
    typeInto(dialog.EditDXCHostName, "dxc.example.org");
    typeInto(dialog.EditDXCPort, "7300");
    QTest::mouseClick(dialog.BtnDXCAddSave, Qt::LeftButton);
    typeInto(dialog.EditDXCHostName, "s50clx");
    QTest::mouseClick(dialog.BtnDXCAddSave, Qt::LeftButton);
    // The second entry gets port 23 because the port box was reset to 23 after the first add, as
    // checked just below.
    EXPECT_EQ(dialog.options().dxClusters, (QStringList{"dxc.example.org:7300", "s50clx:23"}));
    EXPECT_EQ(dialog.EditDXCHostName->text(), "");
    EXPECT_EQ(dialog.EditDXCPort->text(), "23");

    // Edit splits at the first colon; an entry without one gives port 23.
    const struct {
        // Each case loads one entry, starts an edit and cancels it. The edit splits at the first
        // colon, so "h:1:2" gives host "h" and port "1:2", and it locks the list and its buttons.
        // Cancel restores the buttons and leaves the entry unchanged.
        const char *entry, *host, *port;
    } cases[] = {{"dxc.example.org:7300", "dxc.example.org", "7300"},
                 {"plainhost", "plainhost", "23"},
                 {"h:1:2", "h", "1:2"}};
    for (const auto& c : cases) {
        Options o;
        o.dxClusters = {c.entry};
        dialog.setOptions(o);
        clickItem(dialog.ListDXClusters, c.entry);
        QTest::mouseClick(dialog.BtnDXCEdit, Qt::LeftButton);
        EXPECT_EQ(dialog.EditDXCHostName->text(), c.host);
        EXPECT_EQ(dialog.EditDXCPort->text(), c.port);
        EXPECT_EQ(dialog.BtnDXCEdit->text(), "Cancel");
        EXPECT_EQ(dialog.BtnDXCAddSave->text(), "Save");
        EXPECT_FALSE(dialog.ListDXClusters->isEnabled());
        EXPECT_FALSE(dialog.BtnDXCDelete->isEnabled());
        EXPECT_FALSE(dialog.BtnDXCSetAsDefault->isEnabled());
        QTest::mouseClick(dialog.BtnDXCEdit, Qt::LeftButton); // Cancel
        EXPECT_EQ(dialog.EditDXCHostName->text(), "");
        EXPECT_EQ(dialog.EditDXCPort->text(), "23");
        EXPECT_EQ(dialog.BtnDXCAddSave->text(), "Add");
        EXPECT_TRUE(dialog.ListDXClusters->isEnabled());
        EXPECT_EQ(dialog.options().dxClusters, QStringList{c.entry});
    }

    // Save replaces the entry; Set as Default; Delete leaves the index where it was.
    Options o;
    o.dxClusters = {"a:23", "b:23", "c:23"};
    dialog.setOptions(o);
    clickItem(dialog.ListDXClusters, "b:23");
    QTest::mouseClick(dialog.BtnDXCEdit, Qt::LeftButton);
    typeInto(dialog.EditDXCPort, "8000");
    // Save rewrites the selected entry in place and keeps its position.
    QTest::mouseClick(dialog.BtnDXCAddSave, Qt::LeftButton);
    EXPECT_EQ(dialog.BtnDXCAddSave->text(), "Add");
    EXPECT_EQ(dialog.options().dxClusters, (QStringList{"a:23", "b:8000", "c:23"}));
    clickItem(dialog.ListDXClusters, "b:8000");
    QTest::mouseClick(dialog.BtnDXCSetAsDefault, Qt::LeftButton);
    EXPECT_EQ(dialog.LabelDXCDefaultDXCluster->text(), "b:8000");
    QTest::mouseClick(dialog.BtnDXCDelete, Qt::LeftButton);
    const Options after = dialog.options();
    EXPECT_EQ(after.dxClusters, (QStringList{"a:23", "c:23"}));
    // Deleting b:8000 at index 1 leaves the default index at 1, which now names c:23.
    EXPECT_EQ(after.defaultDXCluster, 1);
    EXPECT_EQ(after.defaultCluster(), "c:23");
}

TEST_F(SettingsDialogsTest, CatListsFollowTheManufacturerAndModel) {
    T_Options dialog;
    dialog.showCatPage();
    EXPECT_EQ(dialog.Pages->tabText(dialog.Pages->currentIndex()), "CAT");
    clickItem(dialog.ListBoxManufacturer, "KENWOOD");
    // Clicking KENWOOD leaves both the model list and the baud list empty, and the baud rate is
    // stored as brCustom.
    EXPECT_EQ(dialog.ListBoxModelType->count(), 0);
    EXPECT_EQ(dialog.ListBoxBaudRate->count(), 0);
    EXPECT_EQ(dialog.LabelSelectedStation->text(), "Selected station: KENWOOD");
    EXPECT_EQ(dialog.options().baudRate, "brCustom");

    clickItem(dialog.ListBoxManufacturer, "ICOM");
    // Choosing a manufacturer selects its first model, together with that model's default baud
    // rate from CATFunctions.
    const QString first = selected(dialog.ListBoxModelType);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(dialog.ListBoxModelType->item(0)->text(), first);
    EXPECT_EQ(selected(dialog.ListBoxBaudRate), CATFunctions::DefaultBaudRate(first));
    clickItem(dialog.ListBoxModelType, "IC-275");
    clickItem(dialog.ListBoxBaudRate, "9600");
    EXPECT_EQ(dialog.LabelSelectedStation->text(), "Selected station: ICOM IC-275 @ 9600 bps");
    const Options o = dialog.options();
    EXPECT_EQ(o.manufacturer, "ICOM");
    EXPECT_EQ(o.modelType, "IC-275");
    EXPECT_EQ(o.baudRate, "9600");
}

TEST_F(SettingsDialogsTest, ColourSwatchAsksOnDoubleClick) {
    T_Options dialog;
    EXPECT_EQ(dialog.ColorDupe->size(), QSize(30, 16));
    QColor offered = Qt::green;
    // pickColor replaces the colour dialog. An invalid QColor returned from it is treated as a
    // cancel.
    TTorvelColor::pickColor = [&](const QColor&) { return offered; };
    int changes = 0;
    QObject::connect(&dialog, &T_Options::colorsChanged, [&] { ++changes; });
    QTest::mouseDClick(dialog.ColorDupe, Qt::LeftButton);
    EXPECT_EQ(changes, 1);
    // Green is stored as 0x00FF00, which reads the same whichever end holds red.
    EXPECT_EQ(dialog.options().dupeColor, 0x00FF00u);
    offered = QColor(); // cancelled
    QTest::mouseDClick(dialog.ColorDupe, Qt::LeftButton);
    // The cancelled pick emits no colorsChanged and keeps the colour.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dialog.options().dupeColor, 0x00FF00u);
    // The broadcast is built from a host address: here the first three parts are kept and the last
    // becomes 255. An empty address gives an empty result.
    EXPECT_EQ(T_Options::BroadcastFor("192.168.1.17"), "192.168.1.255");
    EXPECT_EQ(T_Options::BroadcastFor(""), "");
}

TEST_F(SettingsDialogsTest, PortSetupRefusesBadNumbersAndSaysWhenNoPortIsChosen) {
    const QStringList ports{"/dev/ttyS0", "/dev/ttyS1"};
    T_PortSetup dialog(ports);
    EXPECT_EQ(dialog.windowTitle(), "Port setup");
    PortSettings s;
    s.speakerFreq = 650;
    s.pttDelay = 150;
    dialog.setSettings(s);
    // Each case starts from 650 Hz and 150 ms. A refused value keeps the earlier one and adds one
    // prompt, so two bad boxes give two prompts. A delay of 0 is accepted.
    const struct {
        const char *frequency, *delay;
        int expectFreq, expectDelay, messages;
    } cases[] = {{"0", "100", 650, 100, 1},
                 {"abc", "100", 650, 100, 1},
                 {"700", "-5", 700, 150, 1},
                 {"", "x", 650, 150, 2},
                 {"1000", "0", 1000, 0, 0}};
    for (const auto& c : cases) {
        prompter.messages.clear();
        dialog.setSettings(s);
        typeInto(dialog.Frequency, c.frequency);
        typeInto(dialog.PTTDelay, c.delay);
        // checkNumbers is the step that prompts, and settings() is read after it.
        dialog.checkNumbers();
        EXPECT_EQ(prompter.messages.size(), c.messages) << c.frequency << " " << c.delay;
        const PortSettings got = dialog.settings();
        EXPECT_EQ(got.speakerFreq, c.expectFreq) << c.frequency;
        EXPECT_EQ(got.pttDelay, c.expectDelay) << c.delay;
    }

    // CW on COM and CAT ticked with no port chosen: no port, and the summary says so.
    s.cwPort = PortSettings::Com;
    // Port 5 lies beyond the two-port list and CAT port "-1" names none, so neither group has a
    // checked button.
    s.cwComPort = 5;
    s.rigConnected = true;
    s.catPort = "-1";
    dialog.setSettings(s);
    EXPECT_EQ(dialog.ComPortButtons->checkedId(), -1);
    const PortSettings none = dialog.settings();
    EXPECT_EQ(none.cwPortName(ports), "");
    EXPECT_EQ(none.catPortName(ports), "");
    EXPECT_TRUE(dialog.LabelPorts->text().contains("CW: no serial port selected"));
    EXPECT_TRUE(dialog.LabelPorts->text().contains("CAT: no serial port selected"));

    // LPT2: the COM list hides, the parallel list shows; None shows neither.
    dialog.show();
    QTest::mouseClick(dialog.CWPortKind->button(PortSettings::Lpt), Qt::LeftButton);
    QTest::mouseClick(dialog.LPTPortButtons->button(1), Qt::LeftButton);
    EXPECT_FALSE(dialog.ComPorts->isVisible());
    EXPECT_TRUE(dialog.LPTPorts->isVisible());
    // The second LPT button, index 1, gives the address checked here through LptAddress.
    EXPECT_EQ(PortSettings::LptAddress(dialog.settings().cwLptPort), 0x278);
    QTest::mouseClick(dialog.CWPortKind->button(PortSettings::None), Qt::LeftButton);
    EXPECT_FALSE(dialog.ComPorts->isVisible());
    EXPECT_FALSE(dialog.LPTPorts->isVisible());
    // CAT ports are enabled only while "CAT port" is ticked.
    QTest::mouseClick(dialog.CheckBoxCAT, Qt::LeftButton);
    // rigConnected had ticked CAT, so this click unticks it and disables the CAT port list.
    EXPECT_FALSE(dialog.CATPorts->isEnabled());

    Options o;
    o.manufacturer = "ICOM";
    o.modelType = "IC-275";
    o.baudRate = "brCustom";
    o.oscillatorFreq = 116000;
    dialog.showStation(o);
    EXPECT_EQ(dialog.LabelManufacturer->text(), "Manufacturer: ICOM");
    EXPECT_EQ(dialog.LabelModel->text(), "Model: IC-275");
    // With the baud rate brCustom, the label shows no number.
    EXPECT_EQ(dialog.LabelBaudRate->text(), "BaudRate:");
    EXPECT_EQ(dialog.LabelTransverterOscilatorFrequency->text(), "XVTR Osc. Freq: 116000 kHz");
    // o sets no query interval, so the label shows the value Options starts with.
    EXPECT_EQ(dialog.LabelQueryInterval->text(), "Query interval: 500 ms");
}

// The dialogs of the running program: what is changed reaches the log window, the keyer and
// the backup timer at once, Cancel applies, and the settings survive a restart.
TEST_F(SettingsDialogsTest, ChangesReachTheLiveWindowsAndSurviveARestart) {
    PtyPair pty;
    // The test needs a pseudo-terminal pair. Without one it is skipped and the reason is printed.
    if (!pty.ok()) GTEST_SKIP() << pty.why().toStdString();
    {
        IniFile ini(iniPath());
        ini.writeString("_PortSetup", "CATPort", pty.endA());
        // The file names the pseudo-terminal as the CAT port, but with the rig not connected, so
        // the dialog below must tick CAT itself.
        ini.writeBool("_PortSetup", "RigConnected", false);
    }
    {
        T_Ostrelog w;
        w.firstShow();
        QTimer* backup = w.findChild<QTimer*>("BackupTimer");
        ASSERT_NE(backup, nullptr);
        EXPECT_FALSE(backup->isActive());
        // No cluster is configured yet, so both cluster buttons start disabled.
        for (const char* b : {"DXC", "SHDX"})
            EXPECT_FALSE(w.button(b)->isEnabled()) << b;

        w.onDialog = [&](QDialog* d) {
            auto* dialog = qobject_cast<T_Options*>(d);
            ASSERT_NE(dialog, nullptr);
            typeInto(dialog->DefaultUL, "JO");
            typeInto(dialog->DashDotRatio, "40");
            dialog->CWStopAutoCQ->click();
            dialog->CheckEnableBackup->setChecked(true);
            typeInto(dialog->BackupDirectory, home.path());
            typeInto(dialog->EditBackupInterval, "30");
            typeInto(dialog->EditDXCHostName, "dxc.example.org");
            dialog->BtnDXCAddSave->click();
            clickItem(dialog->ListDXClusters, "dxc.example.org:23");
            dialog->BtnDXCSetAsDefault->click();
            // Close is queued on the event loop, so it runs after this hook returns and the dialog
            // ends through its own button.
            QTimer::singleShot(0, dialog, [dialog] { dialog->CloseButton->click(); });
        };
        w.openOptions(false);
        EXPECT_EQ(w.logForm()->options.locatorPrefix, "JO");
        EXPECT_EQ(w.keyerControl()->ratios.dashDot, 40);
        EXPECT_FALSE(w.keyerControl()->stopAutoCQ);
        EXPECT_TRUE(backup->isActive());
        // An interval of 30 in the box runs the timer at 30000 ms.
        EXPECT_EQ(backup->interval(), 30000);
        for (const char* b : {"DXC", "SHDX"})
            EXPECT_TRUE(w.button(b)->isEnabled()) << b;

        // Interval 0 stops the timer even with backup on.
        w.onDialog = [&](QDialog* d) {
            auto* dialog = qobject_cast<T_Options*>(d);
            typeInto(dialog->EditBackupInterval, "0");
            QTimer::singleShot(0, dialog, [dialog] { dialog->CloseButton->click(); });
        };
        w.openOptions(false);
        EXPECT_FALSE(backup->isActive());

        // The port setup applies on Cancel: CAT on the pseudo-terminal named in the file.
        w.onDialog = [&](QDialog* d) {
            auto* dialog = qobject_cast<T_PortSetup*>(d);
            ASSERT_NE(dialog, nullptr);
            // The CAT button indexes follow the window's own serial port list, so the
            // pseudo-terminal is looked up there.
            const int index = w.serialPorts().indexOf(pty.endA());
            ASSERT_GE(index, 0);
            dialog->CheckBoxCAT->click();
            dialog->CATPortButtons->button(index)->click();
            // A frequency of 0 is refused. It causes the one prompt counted below, and the
            // frequency stays 800.
            typeInto(dialog->Frequency, "0");
            QTimer::singleShot(0, dialog, [dialog] { dialog->Cancel->click(); });
        };
        // Cancel still applies the port choice, so the rig counts as connected and the CAT line is
        // open on the pseudo-terminal.
        w.openPortSetup();
        EXPECT_TRUE(w.portSettings().rigConnected);
        EXPECT_EQ(w.portSettings().speakerFreq, 800);
        EXPECT_EQ(prompter.messages.size(), 1) << prompter.messages.join("|").toStdString();
        ASSERT_NE(w.logForm()->RigPort(), nullptr);
        EXPECT_TRUE(w.logForm()->RigPort()->isOpen());
        EXPECT_EQ(w.logForm()->RigPort()->portName(), pty.endA());
        // catPort returns the same serial line object as RigPort.
        EXPECT_EQ(w.logForm()->catPort(), w.logForm()->RigPort());
        w.close();
    }
    // Read after the window is destroyed: closing it wrote these keys to the file.
    IniFile ini(iniPath());
    EXPECT_EQ(ini.readString("General", "DefaultUL"), "JO");
    EXPECT_EQ(ini.readString("_PortSetup", "CATPort"), pty.endA());
    EXPECT_EQ(ini.readString("_PortSetup", "RigConnected"), "1");
    Options o;
    o.Load(ini);
    EXPECT_EQ(o.cwRatios.dashDot, 40);
    EXPECT_EQ(o.dxClusters, QStringList{"dxc.example.org:23"});
    EXPECT_EQ(o.defaultDXCluster, 0);
}

TEST_F(SettingsDialogsTest, GarbageSettingsOpenWithDefaultsAndAWarning) {
    // Four values are bad: a negative interval, a ratio that is not a number, an unknown model and
    // a zero frequency.
    writeAll(iniPath(), "[Backup]\nEnableBackup=1\nBackupInterval=-5\nBackupDirectory=" +
                            home.path().toUtf8() +
                            "\n[CW]\nDashDotRatio=lots\n[CAT]\nModelType=IC-9999\n"
                            "[_PortSetup]\nSpeakerFreq=0\n");
    T_Ostrelog w;
    w.firstShow();
    // Each bad value takes a default: interval 60, model NONE, ratio 30 and frequency 800.
    EXPECT_EQ(w.options().backupInterval, 60);
    EXPECT_EQ(w.options().modelType, "NONE");
    EXPECT_EQ(w.keyerControl()->ratios.dashDot, 30);
    EXPECT_EQ(w.portSettings().speakerFreq, 800);
    EXPECT_TRUE(w.logForm()->StatusMessage->text().contains("[CW] DashDotRatio=lots"))
        << w.logForm()->StatusMessage->text().toStdString();
    // One bad entry is named in full, and the other three are counted.
    EXPECT_TRUE(w.logForm()->StatusMessage->text().contains("3 more"));
    QTimer* backup = w.findChild<QTimer*>("BackupTimer");
    EXPECT_TRUE(backup->isActive());
    // The default interval of 60 runs the timer at 60000 ms, and backup stays enabled.
    EXPECT_EQ(backup->interval(), 60000);
    // The faults in this file reach only the status line, never a prompt.
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(SettingsDialogsTest, MissingBackupFolderWarnsAndStaysApplied) {
    IniFile ini(iniPath());
    ini.writeBool("Backup", "EnableBackup", true);
    ini.writeString("Backup", "BackupDirectory", home.filePath("nowhere"));
    T_Ostrelog w;
    w.firstShow();
    // The missing folder is prompted once, yet backup stays enabled and its timer runs.
    EXPECT_EQ(prompter.messages, QStringList{"Backup directory does not exist!"});
    EXPECT_TRUE(w.findChild<QTimer*>("BackupTimer")->isActive());
}

// What the options dialog changes reaches the windows: the entry font at once (from the font
// box, not stored), the statistics pages and the voice keyer's microphone when it closes; the
// backup folder comes from a folder picker.
TEST_F(SettingsDialogsTest, FontColoursStatisticsVoiceAndBackupFolderReachTheWindows) {
    T_Ostrelog w;
    w.firstShow();
    // The colour hook belongs to the class, so it is saved here and put back after the dialog.
    const auto picker = TTorvelColor::pickColor;
    TTorvelColor::pickColor = [](const QColor&) { return QColor(10, 20, 30); };
    const QString folder = home.filePath("bk");
    QDir().mkpath(folder);
    // The first folder request returns the folder, and the second returns nullopt, which counts as
    // a cancel.
    files.paths = {folder, std::nullopt};
    w.onDialog = [&](QDialog* d) {
        auto* dialog = qobject_cast<T_Options*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->ComboBox_Font->setCurrentFont(QFont("DejaVu Serif"));
        // The font reaches the call field and the operator dialog while the options dialog is
        // still open.
        EXPECT_EQ(w.logForm()->Call->font().family(), "DejaVu Serif");
        EXPECT_EQ(w.logForm()->operatorDialog()->Operator->font().family(), "DejaVu Serif");
        QTest::mouseDClick(dialog->ColorBackGround, Qt::LeftButton);
        dialog->ListStatisticsToView->item(1)->setCheckState(Qt::Unchecked);
        dialog->AutoMute->setChecked(false);
        dialog->BackupDirectoryButton->click();
        EXPECT_EQ(dialog->BackupDirectory->text(), folder);
        dialog->BackupDirectoryButton->click(); // cancelled: the folder stays
        EXPECT_EQ(dialog->BackupDirectory->text(), folder);
        QTimer::singleShot(0, dialog, [dialog] { dialog->CloseButton->click(); });
    };
    w.openOptions(false);
    TTorvelColor::pickColor = picker;
    // The first folder request starts in the default backup folder.
    EXPECT_EQ(files.requests.front().initialDir, Options::DefaultBackupDirectory());
    EXPECT_EQ(w.options().backupDirectory, folder);
    // QColor(10, 20, 30) is stored with red in the low byte: 0x1E is 30, 0x14 is 20 and 0x0A is
    // 10.
    EXPECT_EQ(w.options().backGroundColor, 0x1E140Au);
    // Unticking statistics entry 1 hides tab 1 and leaves tab 0 visible.
    EXPECT_FALSE(w.statistika()->PageControlStatistics->isTabVisible(1));
    EXPECT_TRUE(w.statistika()->PageControlStatistics->isTabVisible(0));
    EXPECT_FALSE(w.voiceKeyer()->AutoMute);
    EXPECT_EQ(w.entryFontName(), "DejaVu Serif");
}

// Without an X11 display there is no system-wide key: the option is kept, nothing is said.
TEST_F(SettingsDialogsTest, GlobalKeyWithoutX11IsSilentlyAbsent) {
    IniFile(iniPath()).writeBool("General", "BringToCallGlobaly", true);
    T_Ostrelog w;
    w.firstShow();
    EXPECT_TRUE(w.options().bringToCallGlobaly);
    // No key is grabbed, and neither a prompt nor the status line reports it.
    EXPECT_FALSE(w.hotKey().grabbed());
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(w.logForm()->StatusMessage->text(), "");
}

TEST_F(SettingsDialogsTest, CatPageOffersHamlibRadiosRigctldAndTheRotator) {
    T_Options dialog;
    Options given;
    given.rotatorModel = "Hamlib NET rotctl";
    given.rotatorPort = "shack:4533";
    dialog.setOptions(given);
    dialog.showCatPage();
    // With no rigctld address given, the box shows localhost:4532.
    EXPECT_EQ(dialog.EditRigctldAddress->text(), "localhost:4532");
    EXPECT_EQ(dialog.ComboRotatorModel->currentText(), "Hamlib NET rotctl");
    EXPECT_EQ(dialog.EditRotatorPort->text(), "shack:4533");

    clickItem(dialog.ListBoxManufacturer, "Hamlib");
    // Hamlib lists more than 200 models, so only a lower bound is checked.
    EXPECT_GT(dialog.ListBoxModelType->count(), 200);
    clickItem(dialog.ListBoxModelType, "Icom IC-9700");
    // Selecting this Hamlib model also selects its default rate of 38400.
    EXPECT_EQ(selected(dialog.ListBoxBaudRate), "38400");
    EXPECT_EQ(dialog.LabelSelectedStation->text(),
              "Selected station: Hamlib Icom IC-9700 @ 38400 bps");
    // The spaces around the address are trimmed on the way out, as the check of rigctldAddress
    // shows.
    dialog.EditRigctldAddress->setText(" 192.0.2.7:4532 ");
    // Index 0 of the rotator box is stored as NONE.
    dialog.ComboRotatorModel->setCurrentIndex(0);
    const Options o = dialog.options();
    EXPECT_EQ(o.manufacturer, "Hamlib");
    EXPECT_EQ(o.modelType, "Icom IC-9700");
    EXPECT_EQ(o.baudRate, "38400");
    // catBaud gives the stored text "38400" as a number.
    EXPECT_EQ(o.catBaud(), 38400);
    EXPECT_EQ(o.rigctldAddress, "192.0.2.7:4532");
    EXPECT_EQ(o.rotatorModel, "NONE");
}

// The chat's broadcast address and nickname follow the computer and the band while their
// boxes are ticked, and are the operator's own when not.
TEST_F(SettingsDialogsTest, NetworkChatAddressAndNicknameFollowTheirBoxes) {
    Options o;
    o.broadcast = "10.1.2.255";
    o.nickname = "Janez";
    T_Options dialog;
    dialog.setBandName("144 MHz");
    dialog.setOptions(o);
    // The computer's own broadcast address may be empty, in which case the stored address is
    // shown.
    const QString local = LocalBroadcastAddress();
    EXPECT_EQ(dialog.EditBroadcast->text(), local.isEmpty() ? "10.1.2.255" : local);
    // While its box is ticked, the nickname follows the band name and ignores the stored "Janez".
    EXPECT_EQ(dialog.EditNickname->text(), "144 MHz");
    dialog.setBandName("432 MHz");
    EXPECT_EQ(dialog.options().nickname, "432 MHz");

    dialog.CheckAutoNickName->setChecked(false);
    dialog.EditNickname->setText("Janez");
    // With the box unticked, a band change leaves the typed nickname alone.
    dialog.setBandName("1,3 GHz");
    EXPECT_EQ(dialog.options().nickname, "Janez");
    // Ticked again, the band's name comes back at once.
    dialog.CheckAutoNickName->click();
    EXPECT_EQ(dialog.EditNickname->text(), "1,3 GHz");
}

// Backspace empties the pause character for a new one; a box left empty takes "~".
TEST_F(SettingsDialogsTest, PauseCharacterTakesItsRuleWhenTheBoxIsLeft) {
    T_Options dialog;
    dialog.setOptions(Options{});
    // The CW tab is found by its title, not by a fixed index.
    for (int i = 0; i < dialog.Pages->count(); ++i)
        if (dialog.Pages->tabText(i) == "CW") dialog.Pages->setCurrentIndex(i);
    dialog.show();
    dialog.activateWindow();
    // The dialog must be active so that focus and key events reach the box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* box = dialog.SpecialPauseChar;
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    // End followed by Backspace empties the one-character box, and an empty box is allowed while
    // it keeps focus.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "");
    QTest::keyClicks(box, "#");
    EXPECT_EQ(box->text(), "#");
    EXPECT_EQ(dialog.options().cwRatios.specialPause, '#');
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "");
    // Leaving the empty box with Tab fills it with "~".
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->text(), "~");
    EXPECT_EQ(dialog.options().cwRatios.specialPause, '~');
}

// "Sound device:" lists the mixer cards; the stored card is shown, and one not plugged in now
// shows none and stays chosen.
TEST_F(SettingsDialogsTest, SoundDeviceListsTheMixerCardsAndKeepsTheChoice) {
    T_Options dialog;
    Options o;
    o.soundDevice = 1;
    dialog.setSoundDevices({"HDA Intel PCH", "USB Audio CODEC"});
    dialog.setOptions(o);
    ASSERT_EQ(dialog.SoundDevice->count(), 2);
    EXPECT_EQ(dialog.SoundDevice->currentText(), "USB Audio CODEC");
    // Up moves from index 1 to index 0, and soundDevice follows it.
    QTest::keyClick(dialog.SoundDevice, Qt::Key_Up);
    EXPECT_EQ(dialog.SoundDevice->currentText(), "HDA Intel PCH");
    EXPECT_EQ(dialog.options().soundDevice, 0);
    // Index 3 has no card in a list of two, so nothing is shown but the value stays 3.
    o.soundDevice = 3;
    dialog.setOptions(o);
    EXPECT_EQ(dialog.SoundDevice->currentIndex(), -1);
    EXPECT_EQ(dialog.options().soundDevice, 3);
    // Cards listed after the options came in show the stored one too.
    T_Options later;
    later.setOptions(Options{});
    // Cards set after the options still show the stored index 0.
    later.setSoundDevices({"Loopback", "USB Audio CODEC"});
    EXPECT_EQ(later.SoundDevice->currentText(), "Loopback");

    // The main window offers the cards of the mixer that mutes the microphone.
    T_Ostrelog w;
    w.firstShow();
    QStringList offered{"not opened"};
    w.onDialog = [&](QDialog* d) {
        auto* shown = qobject_cast<T_Options*>(d);
        ASSERT_NE(shown, nullptr);
        offered.clear();
        for (int i = 0; i < shown->SoundDevice->count(); ++i)
            offered << shown->SoundDevice->itemText(i);
        QTimer::singleShot(0, shown, [shown] { shown->CloseButton->click(); });
    };
    w.openOptions(false);
    // The dialog opened from the main window lists exactly the cards AlsaMicMixer reports.
    EXPECT_EQ(offered, AlsaMicMixer().cards());
}

// The clock's menu is the live state of its two options: the dialog opens with it, closing
// the dialog keeps it, and the file keeps it for the next start.
TEST_F(SettingsDialogsTest, ClockMenuChoicesSurviveTheOptionsAndARestart) {
    {
        T_Ostrelog w;
        w.show();
        w.firstShow();
        T_Clock* clock = w.clockWindow();
        // trigger switches ShowTime off through its menu action.
        clock->ShowTime->trigger();
        ASSERT_FALSE(clock->ShowTime->isChecked());
        bool opened = false;
        w.onDialog = [&](QDialog* d) {
            auto* dialog = qobject_cast<T_Options*>(d);
            ASSERT_NE(dialog, nullptr);
            opened = true;
            // The dialog opens with the clock's current menu state, not with the stored values.
            EXPECT_FALSE(dialog->CheckClockShowTime->isChecked());
            EXPECT_TRUE(dialog->CheckClockShowQSONumber->isChecked());
            QTimer::singleShot(0, dialog, [dialog] { dialog->CloseButton->click(); });
        };
        w.openOptions(false);
        EXPECT_TRUE(opened);
        // Closing the dialog leaves both menu choices as they were.
        EXPECT_FALSE(clock->ShowTime->isChecked());
        EXPECT_TRUE(clock->ShowQSOnumber->isChecked());
        // QSO number is switched off after the dialog, so the file must hold the menu state at
        // close.
        clock->ShowQSOnumber->trigger();
        w.close();
    }
    {
        const IniFile ini(iniPath());
        // Both choices are written as "0" when the window closes.
        EXPECT_EQ(ini.readString("Clock", "ShowTime"), "0");
        EXPECT_EQ(ini.readString("Clock", "ShowQSONumber"), "0");
    }
    T_Ostrelog w;
    w.firstShow();
    EXPECT_FALSE(w.clockWindow()->ShowTime->isChecked());
    EXPECT_FALSE(w.clockWindow()->ShowQSOnumber->isChecked());
}

// Sizes no desktop has and a column wider than the screen: the windows come at their own
// sizes, the call field stays in sight, and the status line names the keys.
TEST_F(SettingsDialogsTest, DamagedWindowSizesAndColumnWidthsOpenWithDefaultsAndAreNamed) {
    {
        IniFile ini(iniPath());
        // Widths and heights of 2147483647, the largest 32-bit int, and below a column 100000
        // pixels wide.
        ini.writeString("ParitalCallSearch", "FormWidth", "2147483647");
        ini.writeString("ParitalCallSearch", "FormHeight", "2147483647");
        ini.writeBool("ParitalCallSearch", "Visible", true);
        ini.writeString("QSOMap", "FormWidth", "2147483647");
        ini.writeString("_Ostrelog", "FormWidth", "2147483647");
        ini.writeString("_Ostrelog", "FormHeight", "2147483647");
        ini.writeString("LogGrid", "Column[1].Width", "100000");
    }
    T_Ostrelog w;
    w.show();
    w.firstShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The virtual geometry spans all screens, and each restored size is checked against it.
    const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
    // The main window, the partial-call group and the QSO map window are each checked.
    for (const QRect r :
         {w.geometry(), w.partialGroup()->placedBounds(), w.toolWindow("QSOMap")->placedBounds()}) {
        EXPECT_LE(r.width(), desk.width());
        EXPECT_LE(r.height(), desk.height());
    }
    QLineEdit* call = w.logForm()->Call;
    EXPECT_LE(w.logForm()->Grid->horizontalHeader()->sectionSize(1), desk.width());
    // The right edge of the call field, mapped into the log form, must lie within the desktop
    // width.
    EXPECT_LE(call->mapTo(w.logForm(), QPoint(call->width(), 0)).x(), desk.width());
    const QString status = w.logForm()->StatusMessage->text();
    EXPECT_TRUE(status.startsWith("Settings: [_Ostrelog] FormWidth=2147483647 is not valid"))
        << status.toStdString();
    // Six values are bad, five sizes and one column width. The first is named and the others are
    // counted as "5 more".
    EXPECT_TRUE(status.endsWith("(and 5 more)")) << status.toStdString();
}

// A settings file of garbage opens with the defaults and says so.
TEST_F(SettingsDialogsTest, AGarbageSettingsFileIsNamed) {
    // 64 KiB filled from a fixed formula, so every run writes the same bytes.
    QByteArray garbage(64 * 1024, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    writeAll(iniPath(), garbage);
    T_Ostrelog w;
    w.firstShow();
    EXPECT_TRUE(
        w.logForm()->StatusMessage->text().startsWith("Settings: Ostrelog.ini is damaged: "))
        << w.logForm()->StatusMessage->text().toStdString();
    // The options fall back to defaults, with JN as the locator prefix.
    EXPECT_EQ(w.options().defaultUL, "JN");
}
