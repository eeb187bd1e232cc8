/*
 * Builds the keyer status window from three stacked panels (CW speed and monitor, voice level and
 * mic mute, auto-repeat). It turns their edits into two signals: keyerSettingsChanged for speed
 * and monitor, and repeatChanged for the repeat switch and pause. The spin box and slider track
 * each other, and the two monitor boxes mirror each other. Load writes a saved set into the
 * controls and then emits both signals, while settings and the getters read the controls back.
 */
#include "KeyerStatusUnit.h"

#include "platform/IniFile.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

T_KeyerStatus::T_KeyerStatus(QWidget* parent) : QWidget(parent) {
    setObjectName("T_KeyerStatus");
    setWindowTitle("CW/Voice keyer status");

    PanelCWKeyer = new QWidget(this);
    PanelCWKeyer->setObjectName("PanelCWKeyer");
    Hitrost = new QSpinBox(PanelCWKeyer);
    Hitrost->setObjectName("Hitrost");
    Hitrost->setRange(5, 70);
    Hitrost->setValue(20);
    HitrostSlider = new QSlider(Qt::Horizontal, PanelCWKeyer);
    HitrostSlider->setObjectName("HitrostSlider");
    // The slider spans only 10..60 in steps of 5, while the spin box takes 5..70.
    HitrostSlider->setRange(10, 60);
    HitrostSlider->setSingleStep(5);
    HitrostSlider->setPageStep(5);
    HitrostSlider->setValue(20);
    CWMonitor = new QCheckBox("monitor", PanelCWKeyer);
    CWMonitor->setObjectName("CWMonitor");
    auto* cw = new QHBoxLayout(PanelCWKeyer);
    cw->setContentsMargins(0, 0, 0, 0);
    cw->addWidget(new QLabel("speed (WPM)", PanelCWKeyer));
    cw->addWidget(Hitrost);
    cw->addWidget(HitrostSlider);
    cw->addWidget(CWMonitor);

    PanelSSBKeyer = new QWidget(this);
    PanelSSBKeyer->setObjectName("PanelSSBKeyer");
    MMLevel1 = new QProgressBar(PanelSSBKeyer);
    MMLevel1->setObjectName("MMLevel1");
    MMLevel1->setRange(0, 100);
    MMLevel1->setValue(0);
    MMLevel1->setTextVisible(false);
    MMMixerCheckBox1 = new QCheckBox("mic mute", PanelSSBKeyer);
    MMMixerCheckBox1->setObjectName("MMMixerCheckBox1");
    SSBMonitor = new QCheckBox("SSB monitor", PanelSSBKeyer);
    SSBMonitor->setObjectName("SSBMonitor");
    // Kept out of every layout and hidden, this box only mirrors CWMonitor; its state is what
    // settings() saves as the SSB monitor.
    SSBMonitor->hide();
    auto* ssb = new QHBoxLayout(PanelSSBKeyer);
    ssb->setContentsMargins(0, 0, 0, 0);
    ssb->addWidget(MMLevel1);
    ssb->addWidget(MMMixerCheckBox1);
    PanelSSBKeyer->hide();

    PanelRepeat = new QWidget(this);
    PanelRepeat->setObjectName("PanelRepeat");
    RepeatCheck = new QCheckBox("Repeat-pause of (ms) ", PanelRepeat);
    RepeatCheck->setObjectName("RepeatCheck");
    AutoRepeatPause = new QLineEdit("3000", PanelRepeat);
    AutoRepeatPause->setObjectName("AutoRepeatPause");
    // An empty box passes the validator as intermediate input; repeating() then reports off and
    // repeatPause() 0.
    AutoRepeatPause->setValidator(new QIntValidator(0, 999999, AutoRepeatPause));
    auto* repeat = new QHBoxLayout(PanelRepeat);
    repeat->setContentsMargins(0, 0, 0, 0);
    repeat->addWidget(RepeatCheck);
    repeat->addWidget(AutoRepeatPause);

    RepeatTimer = new QTimer(this);
    RepeatTimer->setObjectName("RepeatTimer");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelCWKeyer);
    layout->addWidget(PanelSSBKeyer);
    layout->addWidget(PanelRepeat);

    // The slider clamps to its own range; outside it the spin box keeps its value.
    connect(Hitrost, &QSpinBox::valueChanged, this, [this](int wpm) {
        // Without the blocker, a value the slider clamps (70 becomes 60) would come back through
        // its valueChanged and overwrite the spin box.
        const QSignalBlocker block(HitrostSlider);
        HitrostSlider->setValue(wpm);
        emit keyerSettingsChanged(wpm, monitor());
    });
    connect(HitrostSlider, &QSlider::valueChanged, Hitrost, &QSpinBox::setValue);
    connect(CWMonitor, &QCheckBox::toggled, this, [this](bool on) {
        SSBMonitor->setChecked(on);
        emit keyerSettingsChanged(speed(), on);
    });
    // The two monitor boxes feed each other; the loop ends because setChecked with the current
    // state emits no toggled.
    connect(SSBMonitor, &QCheckBox::toggled, CWMonitor, &QCheckBox::setChecked);
    const auto repeatChange = [this] { emit repeatChanged(repeating(), repeatPause()); };
    connect(RepeatCheck, &QCheckBox::toggled, this, repeatChange);
    connect(AutoRepeatPause, &QLineEdit::textChanged, this, repeatChange);

    // Only children present now get the filter; labels and the progress bar have NoFocus by
    // default and are skipped.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
}

void T_KeyerStatus::showEvent(QShowEvent* e) {
    // Armed on every show; the first FocusIn on any watched child disarms it, whatever caused that
    // focus.
    justShown_ = true;
    QWidget::showEvent(e);
}

bool T_KeyerStatus::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn && justShown_) {
        justShown_ = false;
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // Activation or programmatic focus counts; a mouse click or Tab gives another reason and
        // emits nothing.
        if (why == Qt::ActiveWindowFocusReason || why == Qt::OtherFocusReason)
            emit focusTakenOnShow();
    }
    return QWidget::eventFilter(watched, e);
}

void T_KeyerStatus::Load(const KeyerStatusSettings& s) {
    AutoRepeatPause->setText(QString::number(s.autoRepeatPause));
    RepeatCheck->setChecked(s.autoRepeat);
    // SSBMonitor is set before CWMonitor, so the CW value wins: with ssbMonitor true and cwMonitor
    // false, both boxes first tick, then both clear.
    SSBMonitor->setChecked(s.ssbMonitor);
    CWMonitor->setChecked(s.cwMonitor);
    Hitrost->setValue(s.cwSpeed);
    // The setters emit only on real changes, so both signals are sent again here to reach the
    // keyer even when nothing changed.
    emit keyerSettingsChanged(speed(), monitor());
    emit repeatChanged(repeating(), repeatPause());
}

KeyerStatusSettings T_KeyerStatus::settings() const {
    // repeatOn is saved, not repeating(): a ticked box with an empty pause keeps its tick.
    return {repeatPause(), repeatOn(), SSBMonitor->isChecked(), CWMonitor->isChecked(), speed()};
}

int T_KeyerStatus::speed() const {
    return Hitrost->value();
}

bool T_KeyerStatus::monitor() const {
    return CWMonitor->isChecked();
}

bool T_KeyerStatus::repeatOn() const {
    return RepeatCheck->isChecked();
}

int T_KeyerStatus::repeatPause() const {
    return AutoRepeatPause->text().toInt();
}

bool T_KeyerStatus::repeating() const {
    bool number = false;
    // "0" parses, so a zero pause counts as repeating; an empty or non-numeric box does not.
    AutoRepeatPause->text().toInt(&number);
    return repeatOn() && number;
}

void T_KeyerStatus::showPanel(bool voice) {
    PanelSSBKeyer->setVisible(voice);
    PanelCWKeyer->setVisible(!voice);
}
