/*
 * Builds the tabbed options dialog and moves an Options value in and out of its widgets.
 * setOptions stores the value in given_ and fills every page; options() starts from a copy of
 * given_, so fields without a widget pass through, and a box that holds no valid number keeps the
 * given value. The DX cluster page runs a small edit mode through editing_, addOrSave,
 * editOrCancel and endEditing. The CAT page chains three lists: a manufacturer fills the models,
 * and a model fills the baud rates with its default picked, each step refreshing the summary
 * label.
 */
#include "OptionsUnit.h"
#include "BroadcastPage.h"

#include "TorvelColor.h"
#include "cat/CATFunctions.h"
#include "cat/Hamlib.h"
#include "cluster/ChatEndpoint.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace {
const char* const NoDefaultCluster = "No default cluster set!";
const char* const DefaultPort = "23";

// Sets the object name and returns the same pointer, so creating and naming fit in one expression.
template <typename W> W* named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

QCheckBox* check(const char* name, const char* caption, bool on) {
    auto* c = named(new QCheckBox(caption), name);
    c->setChecked(on);
    return c;
}

// The CW boxes take digits only, at most three.
QLineEdit* ratioBox(const char* name) {
    auto* e = named(new QLineEdit, name);
    e->setMaxLength(3);
    // The pattern also lets the box be empty; numberOf then keeps the given ratio.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}"), e));
    return e;
}

QLineEdit* numberBox(const char* name) {
    auto* e = named(new QLineEdit, name);
    // Nine digits at most, so any finished text stays inside int and toInt succeeds, unless the
    // box holds a bare "-" or is empty.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("-?\\d{0,9}"), e));
    return e;
}

// Whole numbers within the range: a digit that would leave it is not taken (QIntValidator lets
// such a text stand as unfinished).
class RangeValidator : public QIntValidator {
  public:
    using QIntValidator::QIntValidator;
    State validate(QString& text, int& pos) const override {
        const State state = QIntValidator::validate(text, pos);
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        // Example: with a top of 250000000, typing one more digit after "25000000" gives
        // 250000001, which returns Invalid, so the key is refused. A bare "-" does not parse and
        // keeps the base state.
        return ok && (n < bottom() || n > top()) ? Invalid : state;
    }
};

// A box that holds no number keeps the value the dialog was given.
int numberOf(const QLineEdit* e, int previous) {
    bool ok = false;
    const int n = e->text().toInt(&ok);
    // Empty text or a bare "-" gives previous.
    return ok ? n : previous;
}

void selectText(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    // Only an exact match is chosen. With none, both the current item and the selection are
    // cleared, so selectedText then gives empty.
    list->setCurrentItem(found.isEmpty() ? nullptr : found[0]);
    if (found.isEmpty()) list->clearSelection();
}

QString selectedText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    // The current item counts only while it is also selected, since a list can keep a current item
    // with nothing selected.
    return item && item->isSelected() ? item->text() : QString();
}
} // namespace

T_Options::T_Options(QWidget* parent) : QDialog(parent) {
    setObjectName("Options");
    setWindowTitle("Options");
    Pages = named(new QTabWidget, "Pages");
    Pages->addTab(buildGeneral(), "General");
    Pages->addTab(buildNetwork(), "Network Settings");
    Pages->addTab(buildCw(), "CW");
    Pages->addTab(buildSsb(), "SSB");
    Pages->addTab(buildCluster(), "DXCluster");
    Pages->addTab(buildClock(), "Clock");
    Pages->addTab(buildStatistics(), "Statistics");
    Pages->addTab(buildCat(), "CAT");
    Pages->addTab(buildBandMap(), "BandMap");
    Pages->addTab(buildBackup(), "Backup");
    BroadcastPage = named(new TBroadcastPage, "BroadcastPage");
    Pages->addTab(BroadcastPage, "Broadcast");
    CloseButton = named(new QPushButton("Close"), "CloseButton");
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    // All pages are built before this call, since setOptions touches every widget. It leaves the
    // dialog showing the defaults until a real value is given.
    setOptions(Options{});
}

QString T_Options::BroadcastFor(const QString& address) {
    // Delegates to ChatBroadcastFor, so the dialog and the chat derive the address the same way.
    return ChatBroadcastFor(address);
}

QWidget* T_Options::buildGeneral() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    DefaultUL = named(new QLineEdit, "DefaultUL");
    DefaultUL->setMaxLength(2);
    form->addRow("Default UL", DefaultUL);
    CheckLoadDefault = check("CheckLoadDefault", "Load default values on new contest", true);
    CheckSoundOnDupe = check("CheckSoundOnDupe", "Sound on dupe", true);
    CheckShowDupeStatus = check("CheckShowDupeStatus", "Show dupe status", true);
    form->addRow(CheckLoadDefault);
    form->addRow(CheckSoundOnDupe);
    form->addRow(CheckShowDupeStatus);
    ColorSelectedInput = named(new TTorvelColor, "ColorSelectedInput");
    connect(ColorSelectedInput, &TTorvelColor::OnChange, this, &T_Options::colorsChanged);
    form->addRow("Selected input color:", ColorSelectedInput);
    HotKeySetFocusOnCall = named(new QLineEdit("Esc"), "HotKeySetFocusOnCall");
    HotKeySetFocusOnCall->setEnabled(false);
    BringToCallGlobaly =
        check("BringToCallGlobaly", "key brings you to call field globaly*", false);
    auto* hotKey = new QHBoxLayout;
    hotKey->addWidget(HotKeySetFocusOnCall);
    hotKey->addWidget(BringToCallGlobaly);
    form->addRow(hotKey);
    form->addRow(new QLabel("* will aply after program restart"));
    ComboBox_Font = named(new QFontComboBox, "ComboBox_Font");
    form->addRow("Font for inputs", ComboBox_Font);
    connect(ComboBox_Font, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& f) { emit fontChosen(f.family()); });
    return page;
}

QWidget* T_Options::buildNetwork() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    CheckAutoIP = check("CheckAutoIP", "Auto assign IP adrees", true);
    EditBroadcast = named(new QLineEdit, "EditBroadcast");
    CheckAutoNickName = check("CheckAutoNickName", "Auto assign nickname", true);
    EditNickname = named(new QLineEdit, "EditNickname");
    CheckMessageSound = check("CheckMessageSound", "Sound on new message", true);
    form->addRow(CheckAutoIP);
    form->addRow("Broadcast", EditBroadcast);
    form->addRow(CheckAutoNickName);
    form->addRow("Nickname", EditNickname);
    form->addRow(CheckMessageSound);
    // clicked fires only on the operator's tick, not on setChecked, so ticking the box refills the
    // nickname from the last band name.
    connect(CheckAutoNickName, &QCheckBox::clicked, this, [this] { setBandName(band_); });
    // Kept on a hidden panel, as it always was.
    auto* hidden = new QWidget;
    auto* hiddenForm = new QFormLayout(hidden);
    EditRefreshInterval = numberBox("EditRefreshInterval");
    hiddenForm->addRow("Refresh tables every (0.5*s)", EditRefreshInterval);
    // The refresh interval is still read and written by setOptions and options(), though the panel
    // never shows.
    hidden->hide();
    form->addRow(hidden);
    return page;
}

void T_Options::setEntryFont(const QString& family) {
    // Blocks currentFontChanged, so fontChosen is not emitted for a font the caller already knows.
    const QSignalBlocker block(ComboBox_Font);
    ComboBox_Font->setCurrentFont(QFont(family));
}

void T_Options::setBandName(const QString& band) {
    band_ = band;
    // The band is stored even while the box is unticked, so a later tick can use it; an empty band
    // leaves the nickname as it is.
    if (CheckAutoNickName->isChecked() && !band.isEmpty()) EditNickname->setText(band);
}

QWidget* T_Options::buildCw() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    CWAbbreviation = check("CWAbbreviation", "CW abbreviation", true);
    CWAddLeadingZero = check("CWAddLeadingZero", "Add leading zero for  NRs", true);
    CWStopAutoCQ = check("CWStopAutoCQ", "Stop auto CQ when entering call", true);
    form->addRow(CWAbbreviation);
    form->addRow(CWAddLeadingZero);
    form->addRow(CWStopAutoCQ);
    DashDotRatio = ratioBox("DashDotRatio");
    PauseBetweenDashDot = ratioBox("PauseBetweenDashDot");
    PauseBetweenChar = ratioBox("PauseBetweenChar");
    PauseBetweenWords = ratioBox("PauseBetweenWords");
    ShortPause = ratioBox("ShortPause");
    form->addRow("dash/dot ratio*10", DashDotRatio);
    form->addRow("pause between dash-dot(s)/dot ratio*10", PauseBetweenDashDot);
    form->addRow("pause between characters/dot ratio*10", PauseBetweenChar);
    form->addRow("pause between words/dot ratio*10", PauseBetweenWords);
    form->addRow("Short pause ratio/dot*10", ShortPause);
    SpecialPauseChar = named(new QLineEdit, "SpecialPauseChar");
    SpecialPauseChar->setMaxLength(1);
    // Left empty, it gets "~": only when the box is left, so that Backspace clears it for a
    // new character.
    connect(SpecialPauseChar, &QLineEdit::editingFinished, this, [this] {
        // Example: after Backspace the box is empty while focus stays; leaving it writes "~".
        // options() reads an empty box as '~' too.
        if (SpecialPauseChar->text().isEmpty()) SpecialPauseChar->setText("~");
    });
    form->addRow("Short pause character", SpecialPauseChar);
    return page;
}

QWidget* T_Options::buildSsb() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    AutoMute = check("AutoMute", "microfon auto mute", true);
    SoundDevice = named(new QComboBox, "SoundDevice");
    CheckMessagesByOperator = check("CheckMessagesByOperator", "SSB messages by operator", false);
    form->addRow(AutoMute);
    form->addRow("Sound device:", SoundDevice);
    form->addRow(CheckMessagesByOperator);
    return page;
}

QWidget* T_Options::buildCluster() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* hosts = new QWidget;
    hosts->setToolTip("Specify DXCluster connection(s)");
    auto* hostGrid = new QGridLayout(hosts);
    ListDXClusters = named(new QListWidget, "ListDXClusters");
    EditDXCHostName = named(new QLineEdit, "EditDXCHostName");
    EditDXCPort = named(new QLineEdit(DefaultPort), "EditDXCPort");
    BtnDXCAddSave = named(new QPushButton("Add"), "BtnDXCAddSave");
    BtnDXCEdit = named(new QPushButton("Edit"), "BtnDXCEdit");
    BtnDXCDelete = named(new QPushButton("Delete"), "BtnDXCDelete");
    BtnDXCSetAsDefault = named(new QPushButton("Set as Default"), "BtnDXCSetAsDefault");
    LabelDXCDefaultDXCluster = named(new QLabel(NoDefaultCluster), "LabelDXCDefaultDXCluster");
    hostGrid->addWidget(new QLabel("Host Name (or IP adress)"), 0, 0);
    hostGrid->addWidget(EditDXCHostName, 1, 0);
    hostGrid->addWidget(new QLabel("Port"), 0, 1);
    hostGrid->addWidget(EditDXCPort, 1, 1);
    hostGrid->addWidget(BtnDXCAddSave, 1, 2);
    hostGrid->addWidget(ListDXClusters, 2, 0, 4, 2);
    hostGrid->addWidget(BtnDXCEdit, 2, 2);
    hostGrid->addWidget(BtnDXCDelete, 3, 2);
    hostGrid->addWidget(BtnDXCSetAsDefault, 4, 2);
    hostGrid->addWidget(LabelDXCDefaultDXCluster, 6, 0, 1, 3);
    grid->addWidget(hosts, 0, 0, 1, 2);
    grid->addWidget(new QLabel("Button text"), 1, 0);
    grid->addWidget(new QLabel("Command"), 1, 1);
    // Ten caption and command pairs on grid rows 2 to 11, the same count as
    // Options::clusterButtons; row 12 follows below.
    for (int n = 0; n < 10; ++n) {
        ButtonCaption[n] = new QLineEdit;
        ButtonCaption[n]->setObjectName(QString("Button%1Caption").arg(n + 1));
        ButtonCommand[n] = new QLineEdit;
        ButtonCommand[n]->setObjectName(QString("Button%1Command").arg(n + 1));
        grid->addWidget(ButtonCaption[n], n + 2, 0);
        grid->addWidget(ButtonCommand[n], n + 2, 1);
    }
    EditDeletePacketSpotsInterval = numberBox("EditDeletePacketSpotsInterval");
    EditDeletePacketSpotsInterval->setText("600");
    grid->addWidget(new QLabel("Delete spots after (s)"), 12, 0);
    grid->addWidget(EditDeletePacketSpotsInterval, 12, 1);

    connect(BtnDXCAddSave, &QPushButton::clicked, this, &T_Options::addOrSave);
    connect(BtnDXCEdit, &QPushButton::clicked, this, &T_Options::editOrCancel);
    connect(BtnDXCDelete, &QPushButton::clicked, this, [this] {
        // The default index stays: it points to whatever entry takes that place.
        if (QListWidgetItem* item = ListDXClusters->currentItem(); item && item->isSelected())
            delete item;
    });
    connect(BtnDXCSetAsDefault, &QPushButton::clicked, this, [this] {
        const int row = ListDXClusters->currentRow();
        // A current row without a selection does not count, the same rule as selectedText.
        if (row < 0 || !ListDXClusters->currentItem()->isSelected()) return;
        defaultCluster_ = row;
        showDefaultCluster();
        // Emitted only by this button; setOptions sets the default without it.
        emit defaultClusterSet();
    });
    return page;
}

void T_Options::addOrSave() {
    // While editing, Save overwrites the entry that was current at Edit. The list is disabled
    // then, so that entry cannot change.
    if (editing_) {
        if (QListWidgetItem* item = ListDXClusters->currentItem())
            item->setText(EditDXCHostName->text() + ":" + EditDXCPort->text());
        endEditing();
        return;
    }
    // An empty host adds nothing; the port box may still be empty, which gives an entry ending in
    // ":".
    if (EditDXCHostName->text().isEmpty()) return;
    ListDXClusters->addItem(EditDXCHostName->text() + ":" + EditDXCPort->text());
    EditDXCHostName->clear();
    // The fields are cleared and the port reset to 23, ready for the next entry.
    EditDXCPort->setText(DefaultPort);
    EditDXCHostName->setFocus();
}

void T_Options::editOrCancel() {
    if (editing_) {
        endEditing();
        return;
    }
    const QListWidgetItem* item = ListDXClusters->currentItem();
    if (!item || !item->isSelected()) return;
    const QString entry = item->text();
    const int colon = entry.indexOf(':');
    EditDXCHostName->setText(colon < 0 ? entry : entry.left(colon));
    // Splits at the first colon. Example: "host:7300" gives "host" and "7300"; an entry with no
    // colon keeps the whole text as host and port 23.
    EditDXCPort->setText(colon < 0 ? QString(DefaultPort) : entry.mid(colon + 1));
    editing_ = true;
    BtnDXCEdit->setText("Cancel");
    BtnDXCAddSave->setText("Save");
    // The list, Delete and Set as Default are locked while editing, so Save writes to the entry
    // being edited and the default index cannot move under it.
    for (QWidget* w : {static_cast<QWidget*>(ListDXClusters), static_cast<QWidget*>(BtnDXCDelete),
                       static_cast<QWidget*>(BtnDXCSetAsDefault)})
        w->setEnabled(false);
}

void T_Options::endEditing() {
    // Also called by setOptions, so an unfinished edit is dropped before the list is refilled.
    editing_ = false;
    EditDXCHostName->clear();
    EditDXCPort->setText(DefaultPort);
    BtnDXCAddSave->setText("Add");
    BtnDXCEdit->setText("Edit");
    for (QWidget* w : {static_cast<QWidget*>(ListDXClusters), static_cast<QWidget*>(BtnDXCDelete),
                       static_cast<QWidget*>(BtnDXCSetAsDefault)})
        w->setEnabled(true);
}

void T_Options::showDefaultCluster() {
    if (defaultCluster_ < 0 || defaultCluster_ >= ListDXClusters->count()) {
        // An index left out of range, for example 2 after deleting one of three entries, is reset
        // to -1 here, but only when this method next runs.
        defaultCluster_ = -1;
        LabelDXCDefaultDXCluster->setText(NoDefaultCluster);
    } else {
        LabelDXCDefaultDXCluster->setText(ListDXClusters->item(defaultCluster_)->text());
    }
}

QWidget* T_Options::buildClock() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    CheckClockShowTime = check("CheckClockShowTime", "Show time", true);
    CheckClockShowQSONumber = check("CheckClockShowQSONumber", "Show QSO number", true);
    layout->addWidget(CheckClockShowTime);
    layout->addWidget(CheckClockShowQSONumber);
    layout->addStretch();
    return page;
}

QWidget* T_Options::buildStatistics() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    ListStatisticsToView = named(new QListWidget, "ListStatisticsToView");
    for (const QString& name : Options::StatisticsPages()) {
        auto* item = new QListWidgetItem(name, ListStatisticsToView);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Rows are made in the order of Options::StatisticsPages, so row i matches
        // statisticsVisible[i] in setOptions and options().
        item->setCheckState(Qt::Checked);
    }
    EditAntennaAngle = numberBox("EditAntennaAngle");
    form->addRow(ListStatisticsToView);
    form->addRow("Antenna angle (°)", EditAntennaAngle);
    return page;
}

QWidget* T_Options::buildCat() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    ListBoxManufacturer = named(new QListWidget, "ListBoxManufacturer");
    ListBoxModelType = named(new QListWidget, "ListBoxModelType");
    ListBoxBaudRate = named(new QListWidget, "ListBoxBaudRate");
    EditTransverterOscilatorFreq = numberBox("EditTransverterOscilatorFreq");
    // The range the settings reader takes, so that what is saved is read at the next start.
    EditTransverterOscilatorFreq->setValidator(new RangeValidator(
        -Options::MaxOscillatorFreq, Options::MaxOscillatorFreq, EditTransverterOscilatorFreq));
    EditQueryInterval = named(new QSpinBox, "EditQueryInterval");
    EditQueryInterval->setRange(100, 5000);
    EditQueryInterval->setSingleStep(100);
    EditQueryInterval->setValue(500);
    // Hidden and never read by setOptions or options(), so its value is not saved.
    EditQueryInterval->hide();
    LabelSelectedStation = named(new QLabel, "LabelSelectedStation");
    grid->addWidget(new QLabel("Station information"), 0, 0, 1, 3);
    grid->addWidget(ListBoxManufacturer, 1, 0);
    grid->addWidget(ListBoxModelType, 1, 1);
    grid->addWidget(ListBoxBaudRate, 1, 2);
    grid->addWidget(new QLabel("CAT settings"), 2, 0);
    grid->addWidget(new QLabel("XVTR Osc. Freq (kHz)"), 3, 0);
    grid->addWidget(EditTransverterOscilatorFreq, 3, 1);
    grid->addWidget(EditQueryInterval, 3, 2);
    grid->addWidget(LabelSelectedStation, 4, 0, 1, 3);
    EditRigctldAddress = named(new QLineEdit, "EditRigctldAddress");
    ComboRotatorModel = named(new QComboBox, "ComboRotatorModel");
    ComboRotatorModel->addItem("NONE");
    for (const HamlibModel& m : Hamlib::RotatorModels())
        ComboRotatorModel->addItem(m.name());
    EditRotatorPort = named(new QLineEdit, "EditRotatorPort");
    grid->addWidget(new QLabel("rigctld host:port (Hamlib NET rigctl)"), 5, 0);
    grid->addWidget(EditRigctldAddress, 5, 1, 1, 2);
    grid->addWidget(new QLabel("Rotator"), 6, 0);
    grid->addWidget(ComboRotatorModel, 6, 1, 1, 2);
    grid->addWidget(new QLabel("Rotator port or rotctld host:port"), 7, 0);
    grid->addWidget(EditRotatorPort, 7, 1, 1, 2);
    ListBoxManufacturer->addItems(CATFunctions::Manufacturers());
    ListBoxModelType->addItems(CATFunctions::AllModels());
    // The arrow keys choose as a click does.
    connect(ListBoxManufacturer, &QListWidget::itemSelectionChanged, this,
            &T_Options::manufacturerStep);
    connect(ListBoxModelType, &QListWidget::itemSelectionChanged, this, &T_Options::modelStep);
    connect(ListBoxBaudRate, &QListWidget::itemSelectionChanged, this, &T_Options::updateSummary);
    return page;
}

void T_Options::manufacturerStep() {
    const QString maker = selectedText(ListBoxManufacturer);
    // Blocks the model list's signal while refilling it, so modelStep runs once, from the call at
    // the end, with the final selection.
    const QSignalBlocker quiet(ListBoxModelType);
    ListBoxModelType->clear();
    if (!maker.isEmpty()) ListBoxModelType->addItems(CATFunctions::Models(maker));
    if (maker == CATFunctions::HamlibMaker) {
        // Hundreds of radios: none is picked for the operator, but the one in use stays.
        selectText(ListBoxModelType, given_.modelType);
    } else if (ListBoxModelType->count() > 0) {
        // For other makers the first model is picked and selected, since selectedText needs both.
        ListBoxModelType->setCurrentRow(0);
        ListBoxModelType->item(0)->setSelected(true);
    }
    // Refills the baud rates for whatever model is now selected, or clears them when none is.
    modelStep();
}

void T_Options::modelStep() {
    // Blocks the rate list while refilling, so updateSummary runs once at the end.
    const QSignalBlocker quiet(ListBoxBaudRate);
    ListBoxBaudRate->clear();
    const QString model = selectedText(ListBoxModelType);
    if (!model.isEmpty()) {
        ListBoxBaudRate->addItems(CATFunctions::BaudRates(model));
        // The model's default rate is picked; setOptions then picks the stored rate over it when
        // the list offers that rate.
        selectText(ListBoxBaudRate, CATFunctions::DefaultBaudRate(model));
    }
    updateSummary();
}

void T_Options::updateSummary() {
    LabelSelectedStation->setText(SelectedStationText(selectedText(ListBoxManufacturer),
                                                      selectedText(ListBoxModelType),
                                                      selectedText(ListBoxBaudRate)));
}

void T_Options::showCatPage() {
    // The manufacturer list's parent is the CAT page widget, since the grid layout reparents it
    // there, so this finds that tab's index.
    Pages->setCurrentIndex(Pages->indexOf(ListBoxManufacturer->parentWidget()));
}

QWidget* T_Options::buildBandMap() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // Takes the member pointer by reference, so each call both creates the swatch and stores it in
    // the member.
    const auto swatch = [&](TTorvelColor*& c, const char* name, const char* caption) {
        c = named(new TTorvelColor, name);
        connect(c, &TTorvelColor::OnChange, this, &T_Options::colorsChanged);
        form->addRow(caption, c);
    };
    swatch(ColorScale, "ColorScale", "Scale");
    swatch(ColorBackGround, "ColorBackGround", "BackGround");
    swatch(ColorMarker, "ColorMarker", "Marker");
    swatch(ColorNewStation, "ColorNewStation", "New station");
    swatch(ColorDupe, "ColorDupe", "Dupe");
    return page;
}

QWidget* T_Options::buildBackup() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    CheckEnableBackup = check("CheckEnableBackup", "Enable backup", false);
    EditBackupInterval = numberBox("EditBackupInterval");
    BackupDirectory = named(new QLineEdit, "BackupDirectory");
    BackupDirectoryButton = named(new QPushButton("..."), "BackupDirectoryButton");
    connect(BackupDirectoryButton, &QPushButton::clicked, this, [this] {
        FileDialogRequest r;
        r.title = "Backup directory";
        r.initialDir = BackupDirectory->text();
        // chooseFolder gives no value when the operator cancels, and the typed folder then stays.
        if (const auto dir = Platform::files().chooseFolder(r)) BackupDirectory->setText(*dir);
    });
    auto* folder = new QHBoxLayout;
    folder->addWidget(BackupDirectory);
    folder->addWidget(BackupDirectoryButton);
    form->addRow(CheckEnableBackup);
    form->addRow("Backup interval (s)", EditBackupInterval);
    form->addRow("Backup directory:", folder);
    return page;
}

void T_Options::setSoundDevices(const QStringList& cards) {
    SoundDevice->clear();
    SoundDevice->addItems(cards);
    // The combo's index is set again for the new list, since the stored card may now exist or be
    // gone.
    showSoundDevice();
}

void T_Options::showSoundDevice() {
    // A card that is not plugged in now shows none, and the stored choice stays.
    const int card = given_.soundDevice;
    // -1 shows no card; options() keeps given_.soundDevice while the index is -1.
    SoundDevice->setCurrentIndex(card >= 0 && card < SoundDevice->count() ? card : -1);
}

void T_Options::setOptions(const Options& o) {
    // Stored first, since showSoundDevice, manufacturerStep and options() read given_.
    given_ = o;
    DefaultUL->setText(o.defaultUL);
    CheckLoadDefault->setChecked(o.loadDefaults);
    CheckSoundOnDupe->setChecked(o.soundOnDupe);
    CheckShowDupeStatus->setChecked(o.showDupeStatus);
    ColorSelectedInput->setColor(FromBgr(o.colorSelectedInput));
    BringToCallGlobaly->setChecked(o.bringToCallGlobaly);

    // Ends any edit before the list is cleared, so Save cannot write into a refilled list.
    endEditing();
    ListDXClusters->clear();
    ListDXClusters->addItems(o.dxClusters);
    defaultCluster_ = o.defaultDXCluster;
    showDefaultCluster();
    for (int n = 0; n < 10; ++n) {
        ButtonCaption[n]->setText(o.clusterButtons[n].text);
        ButtonCommand[n]->setText(o.clusterButtons[n].command);
    }

    CWAbbreviation->setChecked(o.cwMacros.abbreviation);
    CWAddLeadingZero->setChecked(o.cwMacros.addLeadingZero);
    DashDotRatio->setText(QString::number(o.cwRatios.dashDot));
    PauseBetweenDashDot->setText(QString::number(o.cwRatios.pauseDashDot));
    PauseBetweenChar->setText(QString::number(o.cwRatios.pauseChar));
    PauseBetweenWords->setText(QString::number(o.cwRatios.pauseWords));
    ShortPause->setText(QString::number(o.cwRatios.shortPause));
    // A null character shows as "~", the same fallback options() uses.
    SpecialPauseChar->setText(o.cwRatios.specialPause.isNull() ? QString("~")
                                                               : QString(o.cwRatios.specialPause));
    CWStopAutoCQ->setChecked(o.stopAutoCQ);

    AutoMute->setChecked(o.autoMute);
    showSoundDevice();
    CheckMessagesByOperator->setChecked(o.messagesByOperator);

    CheckClockShowTime->setChecked(o.clockShowTime);
    CheckClockShowQSONumber->setChecked(o.clockShowQSONumber);

    // Loops over the list's rows, whose order is the order of statisticsVisible.
    for (int i = 0; i < ListStatisticsToView->count(); ++i)
        ListStatisticsToView->item(i)->setCheckState(o.statisticsVisible[i] ? Qt::Checked
                                                                            : Qt::Unchecked);
    EditAntennaAngle->setText(QString::number(o.antennaAngle));

    EditTransverterOscilatorFreq->setText(QString::number(o.oscillatorFreq));
    selectText(ListBoxManufacturer, o.manufacturer);
    // Called explicitly because selectText may not emit when the selection does not change, and
    // the model list must still match the maker.
    manufacturerStep();
    selectText(ListBoxModelType, o.modelType);
    modelStep();
    // Example: maker X, model Y, rate "9600" gives X's models with Y selected, Y's rates with Y's
    // default picked, then 9600 over it when Y offers that rate.
    selectText(ListBoxBaudRate, o.baudRate);
    updateSummary();
    EditRigctldAddress->setText(o.rigctldAddress);
    // findText gives -1 for a model not in the list; std::max turns it into row 0, "NONE", which
    // options() then saves.
    ComboRotatorModel->setCurrentIndex(std::max(0, ComboRotatorModel->findText(o.rotatorModel)));
    EditRotatorPort->setText(o.rotatorPort);

    ColorScale->setColor(FromBgr(o.scaleColor));
    ColorBackGround->setColor(FromBgr(o.backGroundColor));
    ColorMarker->setColor(FromBgr(o.markerColor));
    ColorNewStation->setColor(FromBgr(o.newStationColor));
    ColorDupe->setColor(FromBgr(o.dupeColor));

    CheckEnableBackup->setChecked(o.enableBackup);
    EditBackupInterval->setText(QString::number(o.backupInterval));
    BackupDirectory->setText(o.backupDirectory);
    EditRefreshInterval->setText(QString::number(o.refreshInterval));
    CheckAutoIP->setChecked(o.autoIP);
    // The broadcast address of the computer's first IPv4 address; the stored one without it.
    EditBroadcast->setText(o.chatBroadcast(LocalBroadcastAddress()));
    CheckAutoNickName->setChecked(o.autoNickname);
    // Uses band_ from the last setBandName; with autoNickname on and a band known, the band's name
    // shows.
    EditNickname->setText(o.chatNickname(band_));
    CheckMessageSound->setChecked(o.messageSound);
    BroadcastPage->setOptions(o.stationBroadcast);
}

Options T_Options::options() const {
    // Starts from the given value, so fields without a widget, and boxes that do not read, keep
    // their given values.
    Options o = given_;
    o.defaultUL = DefaultUL->text();
    o.loadDefaults = CheckLoadDefault->isChecked();
    o.soundOnDupe = CheckSoundOnDupe->isChecked();
    o.showDupeStatus = CheckShowDupeStatus->isChecked();
    o.colorSelectedInput = ToBgr(ColorSelectedInput->color());
    o.bringToCallGlobaly = BringToCallGlobaly->isChecked();

    o.dxClusters.clear();
    for (int i = 0; i < ListDXClusters->count(); ++i)
        o.dxClusters << ListDXClusters->item(i)->text();
    o.defaultDXCluster = defaultCluster_;
    for (int n = 0; n < 10; ++n)
        o.clusterButtons[n] = {ButtonCaption[n]->text(), ButtonCommand[n]->text()};

    o.cwMacros = {CWAbbreviation->isChecked(), CWAddLeadingZero->isChecked()};
    o.cwRatios.dashDot = numberOf(DashDotRatio, given_.cwRatios.dashDot);
    o.cwRatios.pauseDashDot = numberOf(PauseBetweenDashDot, given_.cwRatios.pauseDashDot);
    o.cwRatios.pauseChar = numberOf(PauseBetweenChar, given_.cwRatios.pauseChar);
    o.cwRatios.pauseWords = numberOf(PauseBetweenWords, given_.cwRatios.pauseWords);
    o.cwRatios.shortPause = numberOf(ShortPause, given_.cwRatios.shortPause);
    // An empty box reads as '~', as the box itself does once focus leaves it.
    o.cwRatios.specialPause =
        SpecialPauseChar->text().isEmpty() ? QChar('~') : SpecialPauseChar->text()[0];
    o.stopAutoCQ = CWStopAutoCQ->isChecked();

    o.autoMute = AutoMute->isChecked();
    // -1, when no card is shown, keeps the stored card for when it is plugged in again.
    if (SoundDevice->currentIndex() >= 0) o.soundDevice = SoundDevice->currentIndex();
    o.messagesByOperator = CheckMessagesByOperator->isChecked();

    o.clockShowTime = CheckClockShowTime->isChecked();
    o.clockShowQSONumber = CheckClockShowQSONumber->isChecked();

    for (int i = 0; i < ListStatisticsToView->count(); ++i)
        o.statisticsVisible[i] = ListStatisticsToView->item(i)->checkState() == Qt::Checked;
    const int angle = numberOf(EditAntennaAngle, given_.antennaAngle);
    // validAngle decides; an angle it refuses, or a box holding no number, keeps the given angle.
    o.antennaAngle = StatisticsOptions::validAngle(angle) ? angle : given_.antennaAngle;

    const int offset = numberOf(EditTransverterOscilatorFreq, given_.oscillatorFreq);
    o.oscillatorFreq =
        std::abs(offset) <= Options::MaxOscillatorFreq ? offset : given_.oscillatorFreq;
    // A manufacturer or model that is not in the lists (a hand-edited file) stays as it was;
    // a manufacturer without the model in use and none chosen means no radio at all, so that
    // radio control never drives a model the dialog no longer shows.
    const QString maker = selectedText(ListBoxManufacturer);
    if (!maker.isEmpty()) o.manufacturer = maker;
    if (const QString m = selectedText(ListBoxModelType); !m.isEmpty())
        o.modelType = m;
    else if (!maker.isEmpty() && !CATFunctions::Models(maker).contains(given_.modelType))
        o.modelType = QStringLiteral("NONE");
    o.baudRate = selectedText(ListBoxBaudRate);
    // No rate selected is stored as "brCustom", as Options documents.
    if (o.baudRate.isEmpty()) o.baudRate = "brCustom";
    o.rigctldAddress = EditRigctldAddress->text().trimmed();
    o.rotatorModel = ComboRotatorModel->currentText();
    o.rotatorPort = EditRotatorPort->text().trimmed();

    o.scaleColor = ToBgr(ColorScale->color());
    o.backGroundColor = ToBgr(ColorBackGround->color());
    o.markerColor = ToBgr(ColorMarker->color());
    o.newStationColor = ToBgr(ColorNewStation->color());
    o.dupeColor = ToBgr(ColorDupe->color());

    o.enableBackup = CheckEnableBackup->isChecked();
    const int interval = numberOf(EditBackupInterval, given_.backupInterval);
    // Only a negative interval is refused; 0 is kept.
    o.backupInterval = interval >= 0 ? interval : given_.backupInterval;
    o.backupDirectory = BackupDirectory->text();
    const int refresh = numberOf(EditRefreshInterval, given_.refreshInterval);
    // The same rule for the hidden refresh box: only a negative value or no number keeps the given
    // value.
    o.refreshInterval = refresh >= 0 ? refresh : given_.refreshInterval;
    o.autoIP = CheckAutoIP->isChecked();
    o.broadcast = EditBroadcast->text();
    o.autoNickname = CheckAutoNickName->isChecked();
    o.nickname = EditNickname->text();
    o.messageSound = CheckMessageSound->isChecked();
    // The Broadcast page applies its own fallbacks for destinations and station name.
    o.stationBroadcast = BroadcastPage->options();
    return o;
}
