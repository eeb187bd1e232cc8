/*
 * Dialog for the CW keying port (none, COM or LPT), the CAT rig port, the PTT delay and the
 * speaker frequency. setSettings loads a PortSettings into the radio groups and keeps it in
 * given_. settings() writes the controls back over a copy of given_, so fields the dialog does not
 * show pass through unchanged. Every click on a port group rebuilds settings() to refresh the
 * warning label. Every close, OK or Cancel, first goes through checkNumbers; showStation fills the
 * read-only rig labels from Options.
 */
#include "PortSetupUnit.h"

#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {
// Sets the object name and returns the same pointer, so a widget can be built and named in one
// expression.
template <typename W> W* named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// Button ids are the item positions 0..n-1, so a checked id indexes items directly; for the two
// serial groups it also indexes ports_. The group is returned through buttons and parented to the
// box.
QGroupBox* radioGroup(const char* name, const QString& caption, const QStringList& items,
                      QButtonGroup*& buttons) {
    auto* box = named(new QGroupBox(caption), name);
    auto* layout = new QVBoxLayout(box);
    buttons = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i]);
        buttons->addButton(b, i);
        layout->addWidget(b);
    }
    return box;
}

// An id with no button, such as -1, clears the group. An exclusive group will not uncheck its
// checked button, so exclusivity is turned off for the clearing.
void check(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    // No item: nothing is selected.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

// A whole number of at least min; nothing for any other text.
std::optional<int> wholeNumber(const QString& text, int min) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < min) return std::nullopt;
    return n;
}
} // namespace

// Both the COM and the RIG groups are built from the same list, so one id means the same port in
// each.
T_PortSetup::T_PortSetup(const QStringList& serialPorts, QWidget* parent)
    : QDialog(parent), ports_(serialPorts) {
    setObjectName("_PortSetup");
    setWindowTitle("Port setup");
    CWPortGroup = radioGroup("CWPortGroup", "CW on port:", {"None", "COM", "LPT"}, CWPortKind);
    ComPorts = radioGroup("ComPorts", "COM port", serialPorts, ComPortButtons);
    LPTPorts = radioGroup("LPTPorts", "LPT port", {"LPT1", "LPT2", "LPT3"}, LPTPortButtons);
    CheckBoxCAT = named(new QCheckBox("CAT port"), "CheckBoxCAT");
    CATPorts = radioGroup("CATPorts", "RIG", serialPorts, CATPortButtons);
    PTTDelay = named(new QLineEdit("200"), "PTTDelay");
    Frequency = named(new QLineEdit("800"), "Frequency");
    ChangeRig = named(new QPushButton("Change RIG"), "ChangeRig");
    auto* rig = named(new QGroupBox("RIG settings"), "RigSettings");
    auto* rigLayout = new QVBoxLayout(rig);
    LabelManufacturer = named(new QLabel, "LabelManufacturer");
    LabelModel = named(new QLabel, "LabelModel");
    LabelBaudRate = named(new QLabel, "LabelBaudRate");
    LabelTransverterOscilatorFrequency = named(new QLabel, "LabelTransverterOscilatorFrequency");
    LabelQueryInterval = named(new QLabel, "LabelQueryInterval");
    LabelPorts = named(new QLabel, "LabelPorts");
    for (QLabel* l : {LabelManufacturer, LabelModel, LabelBaudRate,
                      LabelTransverterOscilatorFrequency, LabelQueryInterval, LabelPorts})
        rigLayout->addWidget(l);
    rigLayout->addWidget(ChangeRig);
    OK = named(new QPushButton("OK"), "OK");
    Cancel = named(new QPushButton("Cancel"), "Cancel");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(CWPortGroup);
    top->addWidget(ComPorts);
    top->addWidget(LPTPorts);
    auto* cat = new QVBoxLayout;
    cat->addWidget(CheckBoxCAT);
    cat->addWidget(CATPorts);
    top->addLayout(cat);
    top->addWidget(rig);
    layout->addLayout(top);
    auto* form = new QFormLayout;
    form->addRow("PTT delay (ms)", PTTDelay);
    form->addRow("Speaker frequency (Hz)", Frequency);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);

    // Picking a kind shows only the matching port group and then rechecks the summary.
    connect(CWPortKind, &QButtonGroup::idClicked, this, [this] {
        showKind();
        updatePortSummary();
    });
    connect(ComPortButtons, &QButtonGroup::idClicked, this, &T_PortSetup::updatePortSummary);
    connect(CATPortButtons, &QButtonGroup::idClicked, this, &T_PortSetup::updatePortSummary);
    // The RIG ports can be chosen only while the CAT box is ticked.
    connect(CheckBoxCAT, &QCheckBox::toggled, this, [this](bool on) {
        CATPorts->setEnabled(on);
        updatePortSummary();
    });
    connect(ChangeRig, &QPushButton::clicked, this, [this] {
        if (changeRig) changeRig();
    });
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Loading default settings here runs showKind and the summary, so the first view matches a
    // fresh PortSettings.
    setSettings(PortSettings{});
}

// With None, or no kind checked (id -1), both port groups are hidden.
void T_PortSetup::showKind() {
    const int kind = CWPortKind->checkedId();
    ComPorts->setVisible(kind == PortSettings::Com);
    LPTPorts->setVisible(kind == PortSettings::Lpt);
}

// A port may be given as an index or as a name. "2" gives 2 and "-1" gives -1, which clears the
// group. An empty name also gives -1. A name already in ports_ gives its position. An unknown name
// such as "COM7" in a list of three is appended and gets 3.
int T_PortSetup::portIndex(const QString& indexOrName) {
    bool isIndex = false;
    const int index = indexOrName.toInt(&isIndex);
    if (isIndex) return index;
    const QString name = indexOrName.trimmed();
    if (name.isEmpty()) return -1;
    if (const int at = int(ports_.indexOf(name)); at >= 0) return at;
    // A chosen port that is not plugged in now stays chosen: closing the dialog must not move
    // CW or CAT to another port.
    ports_ << name;
    // The new port gets a button in both groups with the same id, so the ids stay in step with
    // ports_.
    for (auto [box, group] : {std::pair{ComPorts, ComPortButtons}, {CATPorts, CATPortButtons}}) {
        auto* b = new QRadioButton(name);
        group->addButton(b, int(ports_.size()) - 1);
        box->layout()->addWidget(b);
    }
    return int(ports_.size()) - 1;
}

void T_PortSetup::setSettings(const PortSettings& s) {
    given_ = s;
    check(CWPortKind, s.cwPort);
    // A stored CW port name takes precedence over the stored index.
    check(ComPortButtons, s.cwComPortName.isEmpty() ? s.cwComPort : portIndex(s.cwComPortName));
    check(LPTPortButtons, s.cwLptPort);
    CheckBoxCAT->setChecked(s.rigConnected);
    CATPorts->setEnabled(s.rigConnected);
    check(CATPortButtons, portIndex(s.catPort));
    PTTDelay->setText(QString::number(s.pttDelay));
    Frequency->setText(QString::number(s.speakerFreq));
    showKind();
    updatePortSummary();
}

PortSettings T_PortSetup::settings() const {
    PortSettings s = given_;
    // No checked kind (-1) is stored as 0, the "None" position.
    s.cwPort = std::max(CWPortKind->checkedId(), 0);
    // Ports by name, so that the next list (read afresh at every open) finds the same ones.
    const int cw = ComPortButtons->checkedId();
    s.cwComPort = cw;
    s.cwComPortName = cw >= 0 ? ports_[cw] : QString();
    s.cwLptPort = std::max(LPTPortButtons->checkedId(), 0);
    s.rigConnected = CheckBoxCAT->isChecked();
    const int cat = CATPortButtons->checkedId();
    // No CAT port is stored as the text "-1", which portIndex reads back as an index that clears
    // the group.
    s.catPort = cat >= 0 ? ports_[cat] : QStringLiteral("-1");
    // A box that holds no valid number keeps the value last given, so settings() never returns a
    // refused number.
    s.pttDelay = wholeNumber(PTTDelay->text(), 0).value_or(given_.pttDelay);
    s.speakerFreq = wholeNumber(Frequency->text(), 1).value_or(given_.speakerFreq);
    return s;
}

// Each field is checked on its own: a speaker frequency of at least 1 Hz and a PTT delay of at
// least 0 ms. A refused field shows a message and gets the given value back in its box. The result
// is false if either field was refused.
bool T_PortSetup::checkNumbers() {
    bool fine = true;
    if (!wholeNumber(Frequency->text(), 1)) {
        Platform::prompter().showMessage(
            QString("'%1' is not a valid speaker frequency: a whole number of Hz above 0 is "
                    "needed. The frequency stays %2 Hz.")
                .arg(Frequency->text())
                .arg(given_.speakerFreq));
        Frequency->setText(QString::number(given_.speakerFreq));
        fine = false;
    }
    if (!wholeNumber(PTTDelay->text(), 0)) {
        Platform::prompter().showMessage(
            QString("'%1' is not a valid PTT delay: a whole number of ms is needed. The delay "
                    "stays %2 ms.")
                .arg(PTTDelay->text())
                .arg(given_.pttDelay));
        PTTDelay->setText(QString::number(given_.pttDelay));
        fine = false;
    }
    return fine;
}

// accept() and reject() both end here, so both buttons pass through the number check.
void T_PortSetup::done(int result) {
    // Every close applies, Cancel too; a refused number is put back first.
    checkNumbers();
    QDialog::done(result);
}

void T_PortSetup::showStation(const Options& o, int queryIntervalMs) {
    LabelManufacturer->setText("Manufacturer: " + o.manufacturer);
    LabelModel->setText("Model: " + o.modelType);
    // "brCustom" or an empty rate shows the caption alone; "9600" shows "BaudRate:9600 bps".
    LabelBaudRate->setText("BaudRate:" + (o.baudRate == "brCustom" || o.baudRate.isEmpty()
                                              ? QString()
                                              : o.baudRate + " bps"));
    LabelTransverterOscilatorFrequency->setText(
        QString("XVTR Osc. Freq: %1 kHz").arg(o.oscillatorFreq));
    LabelQueryInterval->setText(QString("Query interval: %1 ms").arg(queryIntervalMs));
}

// Reads the controls through settings(), so the warnings follow choices not yet closed. Lines
// appear for CW on COM with no port, CAT on with no port, or CAT on the CW port. The label is
// empty when none apply.
void T_PortSetup::updatePortSummary() {
    const PortSettings s = settings();
    QStringList lines;
    if (s.cwPort == PortSettings::Com && s.cwPortName(ports_).isEmpty())
        lines << "CW: no serial port selected";
    if (s.rigConnected && s.catPortName(ports_).isEmpty())
        lines << "CAT: no serial port selected";
    else if (s.rigConnected && s.shared(ports_))
        lines << "CAT shares the CW port " + s.cwPortName(ports_);
    LabelPorts->setText(lines.join("\n"));
}
