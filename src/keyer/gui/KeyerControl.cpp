/*
 * Connects the log window to the CW keyer thread. The constructor builds the chain from
 * SharedKeyerPort to SerialKeyLine to TCWKeyer, plus the parallel line, and wires widget signals
 * into the keyer's setters. It returns the keyer's callbacks to this thread through queued calls.
 * ApplyPortSetup picks the keying port and the CAT port, and lends the keyer's serial port to CAT
 * when both use it. Function keys expand macros and queue CW text, or play and record voice files.
 */
#include "KeyerControl.h"

#include "KeyerStatusUnit.h"
#include "KeyerUnit.h"
#include "MessagesUnit.h"
#include "PttKeys.h"
#include "core/Bands.h"
#include "core/gui/LocatorEdit.h"
#include "core/gui/NREdit.h"
#include "core/gui/RSTEdit.h"
#include "core/gui/TimeEdit.h"
#include "log/ContestFile.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/SerialLine.h"
#include "settings/Options.h"
#include "settings/PortSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

namespace {
// AM is not included here; it counts as a voice mode only for Shift+F recording.
bool VoiceMode(const QString& mode) {
    return mode == "SSB" || mode == "S/C" || mode == "FM";
}
} // namespace

TKeyerControl::TKeyerControl(T_LogForm& log, Clock& clock, Speaker& speaker,
                             KeyerSerialPort& serialPort, ParallelPort& parallelPort,
                             QWidget* dialogParent)
    : log_(log), clock_(clock) {
    // Order matters: each object holds a reference to the one made before it. Members are declared
    // in that same order, so the keyer is destroyed before the lines it uses.
    port_ = std::make_unique<SharedKeyerPort>(serialPort);
    serial_ = std::make_unique<SerialKeyLine>(*port_);
    parallel_ = std::make_unique<ParallelKeyLine>(parallelPort);
    keyer_ = std::make_unique<TCWKeyer>(clock, speaker, *serial_, *parallel_);
    // form_ and messages_ take dialogParent, which may be null, and status_ has no parent; the
    // destructor deletes all three.
    form_ = new T_Keyer(dialogParent);
    messages_ = new T_MessagesForm(dialogParent);
    status_ = new T_KeyerStatus;

    // The keyer never reads a widget: it gets copies of the call and the keyboard text.
    keyer_->setCallText(log.Call->text());
    connect(log.Call, &QLineEdit::textChanged, this,
            [this](const QString& t) { keyer_->setCallText(t); });
    // The box upper-cases what is typed after its change is reported: the keyer takes the
    // upper-case text, which has Morse code, whichever report comes last.
    connect(messages_->Messages, &QLineEdit::textChanged, this,
            [this](const QString& t) { keyer_->setKeyboardText(t.toUpper()); });
    // Speed and monitor arrive together and are both passed on.
    connect(status_, &T_KeyerStatus::keyerSettingsChanged, this, [this](int wpm, bool monitor) {
        keyer_->setSpeed(wpm);
        keyer_->setMonitor(monitor);
    });
    connect(status_, &T_KeyerStatus::repeatChanged, this,
            [this](bool on, int pause) { keyer_->setRepeat(on, pause); });
    // Each timeout may resend the last message; see repeatFired.
    connect(status_->RepeatTimer, &QTimer::timeout, this, &TKeyerControl::repeatFired);
    // Opening the status window must not take the operator's typing: after the window's own
    // focus change is done, the log window and its call field have it again.
    connect(
        status_, &T_KeyerStatus::focusTakenOnShow, this,
        [this] {
            if (!log_.isVisible()) return;
            log_.window()->activateWindow();
            log_.focusCall();
        },
        Qt::QueuedConnection);
    // The keyer gets the panel's current speed and repeat state before any change signal can fire.
    status_->showPanel(ShowsVoicePanel(log.Mode->text()));
    keyer_->setSpeed(status_->speed());
    keyer_->setRepeat(status_->repeating(), status_->repeatPause());

    // Reports of the keyer's thread are carried out on this thread.
    keyer_->repeatTimer = [this](bool run) {
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                if (run)
                    status_->RepeatTimer->start();
                else
                    status_->RepeatTimer->stop();
            },
            Qt::QueuedConnection);
    };
    keyer_->messageEnded = [this] {
        QMetaObject::invokeMethod(
            this, [this] { emit messageEnded(); }, Qt::QueuedConnection);
    };
    keyer_->portError = [this](const QString& e) {
        QMetaObject::invokeMethod(
            this,
            [this, e] {
                log_.showStatus(e);
                emit portError(e);
            },
            Qt::QueuedConnection);
    };
    log.setKeyer(this);
    log.addKeyRows(this, keyRows());
    // Caps Lock and the key left of "1" need the whole key event: the system's lock state and
    // the key's place on the keyboard.
    new TPttKeys(
        log.Call,
        {log.Time_, log.Call, log.Sent_RST, log.Sent_QSO_number, log.Received_RST,
         log.Received_QSO_number, log.Mode, log.Received_Exchange, log.Received_WWL, log.ModeCombo,
         log.Band},
        [this](bool on) { keyer_->SetPTT(on); }, this);
}

// The keyer stops before its lines are touched. unshare closes the CAT line and detaches it from
// the log window while catLine_ still exists.
TKeyerControl::~TKeyerControl() {
    keyer_->stop();
    unshare();
    log_.setKeyer(nullptr);
    log_.removeKeyRows(this);
    delete status_;
    delete messages_;
    delete form_;
}

void TKeyerControl::start() {
    keyer_->start();
}

void TKeyerControl::Load(const IniFile& ini) {
    form_->setMessages(KeyerMessages::Load(ini));
    Options options;
    options.Load(ini);
    applyOptions(options);
    KeyerStatusSettings status;
    status.Load(ini);
    status_->Load(status);
}

void TKeyerControl::applyOptions(const Options& options) {
    ratios = options.cwRatios;
    macroOptions = options.cwMacros;
    messagesByOperator = options.messagesByOperator;
    stopAutoCQ = options.stopAutoCQ;
    keyer_->SetTiming(ratios);
}

void TKeyerControl::Save(IniFile& ini) const {
    form_->messages().Save(ini);
    status_->settings().Save(ini);
}

QString TKeyerControl::ApplyPortSetup(const IniFile& ini, const QStringList& serialPorts) {
    PortSettings ports;
    ports.Load(ini);
    return ApplyPortSetup(ports, serialPorts);
}

SerialLine* TKeyerControl::sharedCatLine() const {
    // catLine_ is kept, closed, after unsharing, so the shared flag decides what is returned.
    return port_->shared() ? catLine_.get() : nullptr;
}

// The keyer's own port again; the line it shared with CAT closes.
void TKeyerControl::unshare() {
    if (!port_->shared()) return;
    port_->share(nullptr);
    // The log window's CAT port is cleared only if it still points at this line.
    if (log_.catPort() == catLine_.get()) log_.setCatPort(nullptr);
    catLine_->close();
}

QString TKeyerControl::ApplyPortSetup(const PortSettings& ports, const QStringList& serialPorts) {
    // A frequency of 0 or below falls back to an 800 Hz tone.
    keyer_->setToneHz(ports.speakerFreq > 0 ? ports.speakerFreq : 800);
    keyer_->setPttDelay(ports.pttDelay);
    const bool shared = ports.shared(serialPorts);
    const bool withCat = shared && ports.rigConnected;
    SerialLine* rig = log_.RigPort();
    // With CAT off, RigPort is closed whatever the keyer's port.
    if (!ports.rigConnected && rig) rig->close();
    if (ports.cwPort == PortSettings::Com) {
        // Sending is aborted before the serial line is closed and renamed.
        keyer_->AbortSending();
        // When CAT keeps sharing, unshare is skipped. serial_->close() then reaches
        // SharedKeyerPort, which leaves the shared line open.
        if (!withCat) unshare();
        serial_->close();
        keyer_->setSerialPortName(ports.cwPortName(serialPorts));
        keyer_->setPortKind(KeyPortKind::Serial);
    } else {
        unshare();
        serial_->close();
        if (ports.cwPort == PortSettings::Lpt) {
            // Parallel errors go to the status bar and are not returned in why.
            const QString error = parallel_->openAt(PortSettings::LptAddress(ports.cwLptPort));
            if (!error.isEmpty()) log_.showStatus(error);
            keyer_->setPortKind(KeyPortKind::Parallel);
        } else {
            keyer_->setPortKind(KeyPortKind::None);
        }
    }

    QString why;
    if (withCat) {
        // CAT over the keyer's port: RigPort gives it up, and the port opens at once so that
        // the radio answers before any CW is sent. DTR keys and RTS is PTT: both off.
        if (rig) rig->close();
        if (!catLine_) {
            catLine_ = Platform::newSerialLine();
            catLine_->onReceived = [this](const QByteArray& bytes) { log_.CWPortRxChar(bytes); };
            catLine_->onError = [this](const QString& text) { log_.showStatus(text); };
        }
        const QString name = ports.cwPortName(serialPorts);
        // An open line with the same name is left alone, so reapplying settings does not break the
        // radio's link. Otherwise it opens at 1200 baud, 8 data bits, no parity and two stop bits.
        if (!catLine_->isOpen() || catLine_->portName() != name) {
            why = catLine_->open(name, 1200, Parity::None, 8, StopBits::Two);
            catLine_->setDtr(false);
            catLine_->setRts(false);
        }
        // Sharing also closes the keyer's own port, so only the CAT line holds the device.
        port_->share(catLine_.get());
        log_.setCatPort(catLine_.get());
    } else if (ports.rigConnected) {
        // A ticked "CAT port" with no port chosen is no CAT port, not a port without a name.
        const QString name = ports.catPortName(serialPorts);
        // When no CAT port is chosen, the log gets nullptr and RigPort is closed.
        log_.setCatPort(name.isEmpty() ? nullptr : rig);
        if (rig && name.isEmpty())
            rig->close();
        else if (rig && (!rig->isOpen() || rig->portName() != name))
            why = log_.openRigPort(name);
    } else {
        log_.setCatPort(nullptr);
    }
    if (shared) keyer_->RequestPortOpen();
    // why is empty unless a CAT port failed to open.
    return why;
}

bool TKeyerControl::cwMode() const {
    const QString mode = log_.Mode->text();
    return mode == "CW" || mode == "C/S";
}

// A bare file name lives in the home folder; by operator, in a folder named after the
// operator beside it.
QString TKeyerControl::voicePath(int index) const {
    // A bare "message1.wav" becomes homeFolder/message1.wav. With messages by operator and
    // operator "OP", it becomes homeFolder/OP/message1.wav. An absolute file name ignores the home
    // folder.
    const QFileInfo info(QDir(Platform::homeFolder()), form_->voiceFile(index));
    if (!messagesByOperator || !log_.contest()) return info.filePath();
    return info.path() + '/' + log_.contest()->activeOperator + '/' + info.fileName();
}

void TKeyerControl::FClick(int number, bool shift) {
    // Any function key stops a running repeat.
    status_->RepeatTimer->stop();
    const int index = number - 1;
    const QString name = "F" + QString::number(number);
    const QString mode = log_.Mode->text();
    if (!shift) {
        // repeatable is always 1, so only F1 counts as repeatable. After F3, lastSent is 3 and
        // repeatFired does nothing.
        status_->lastSent = number;
        status_->repeatable = 1;
        // qMax keeps the interval at 1 ms or more.
        status_->RepeatTimer->setInterval(qMax(status_->repeatPause(), 1));
        if (VoiceMode(mode)) {
            activeVoiceFile_ = voicePath(index);
            // A missing file is skipped without a message.
            if (QFileInfo::exists(activeVoiceFile_)) voice_->PlayVoice(activeVoiceFile_);
        } else if (cwMode()) {
            // Timing is set again on each message so that ratios changed in the options apply.
            keyer_->SetTiming(ratios);
            MacroValues v;
            if (const ContestFile* c = log_.contest()) {
                v.myCall = c->header.PCall;
                v.myLocator = c->header.PWWL;
            }
            v.localTime = clock_.localNow().time();
            v.sentReport = log_.Sent_RST->text();
            v.sentNumber = log_.Sent_QSO_number->text();
            v.options = macroOptions;
            QString text = ExpandMacros(form_->cwMessage(index), v);
            // Behind a message still being sent: one word gap between them.
            if (keyer_->PendingLength() > 0) text.prepend(' ');
            keyer_->AddText(text, number == status_->repeatable);
        }
        return;
    }
    if (VoiceMode(mode) || mode == "AM") {
        // While a voice file is active, Shift+F acts as Escape instead of starting a new
        // recording.
        if (!activeVoiceFile_.isEmpty()) {
            log_.escape();
            return;
        }
        activeVoiceFile_ = voicePath(index);
        log_.showStatus("Recording " + activeVoiceFile_);
        voice_->RecordVoice(activeVoiceFile_);
    } else if (cwMode()) {
        // A cancelled edit returns no value and leaves the message as it was.
        if (const auto text = messages_->editMessage(name, form_->cwMessage(index)))
            form_->setCwMessage(index, *text);
    }
}

void TKeyerControl::CWfromKeyboard() {
    if (!cwMode()) return;
    // The box is cleared, and "$K" is queued for the keyer to fill from the keyboard text.
    messages_->Messages->clear();
    keyer_->AddText("$K");
    messages_->keyboardMode();
}

void TKeyerControl::repeatFired() {
    // Resends only when the last key pressed was F1.
    if (status_->lastSent == status_->repeatable) FClick(status_->repeatable, false);
}

void TKeyerControl::toggleTune() {
    keyer_->SetTune(!keyer_->tune());
}

void TKeyerControl::stepSpeed(int delta) {
    // The keyer is not called here; the step changes the status panel's Hitrost value.
    status_->Hitrost->setValue(status_->Hitrost->value() + delta);
}

void TKeyerControl::SetPTT(bool on) {
    keyer_->SetPTT(on);
}

// Escape: the voice keyer, the CW keyer, tune and the repeat all stop; PTT drops.
void TKeyerControl::StopSending() {
    voice_->StopVoiceByUser();
    // A voice file is playing or recording: it is dropped and the status line cleared; otherwise
    // CW sending is aborted.
    if (!activeVoiceFile_.isEmpty()) {
        QCoreApplication::processEvents();
        log_.showStatus(QString());
        activeVoiceFile_.clear();
        keyer_->SetPTT(false);
    } else {
        keyer_->AbortSending();
    }
    if (keyer_->tune()) keyer_->SetTune(false);
    status_->RepeatTimer->stop();
    // PTT is dropped on both paths.
    keyer_->SetPTT(false);
}

void TKeyerControl::StopAutoRepeat() {
    // The repeat stops only when the stopAutoCQ option is set.
    if (stopAutoCQ) status_->RepeatTimer->stop();
}

void TKeyerControl::SetMonitor(bool cw, bool on) {
    (cw ? status_->CWMonitor : status_->SSBMonitor)->setChecked(on);
}

void TKeyerControl::showStatus(const QString& text) {
    log_.showStatus(text);
}

void TKeyerControl::ShowPanel(bool voice) {
    status_->showPanel(voice);
}

std::vector<T_LogForm::KeyRow> TKeyerControl::keyRows() {
    std::vector<T_LogForm::KeyRow> rows;
    for (int n = 1; n <= 10; ++n) {
        // Qt::Key_F1 + n - 1 gives F1 for n = 1 up to F10 for n = 10, each with and without Shift.
        const int key = Qt::Key_F1 + n - 1;
        rows.push_back({key, Qt::NoModifier, [this, n](QWidget*) {
                            FClick(n, false);
                            return true;
                        }});
        rows.push_back({key, Qt::ShiftModifier, [this, n](QWidget*) {
                            FClick(n, true);
                            return true;
                        }});
    }
    // Wraps an action so that its row always reports the key as handled.
    const auto always = [](std::function<void()> f) {
        return [f](QWidget*) {
            f();
            return true;
        };
    };
    rows.push_back({Qt::Key_K, Qt::AltModifier, always([this] { CWfromKeyboard(); })});
    rows.push_back({Qt::Key_T, Qt::AltModifier, always([this] { toggleTune(); })});
    rows.push_back({Qt::Key_R, Qt::AltModifier, always([this] {
                        status_->RepeatCheck->setChecked(!status_->RepeatCheck->isChecked());
                    })});
    rows.push_back({Qt::Key_Y, Qt::AltModifier, always([this] {
                        const bool voice = VoiceMode(log_.Mode->text());
                        QCheckBox* box = voice ? status_->SSBMonitor : status_->CWMonitor;
                        box->setChecked(!box->isChecked());
                    })});
    // Speed steps only in CW modes and never in the locator field, whose arrows are its own.
    const auto speed = [this](int delta) {
        return [this, delta](QWidget* field) {
            // Returning false leaves the key to the field itself.
            if (field == log_.Received_WWL || !cwMode()) return false;
            stepSpeed(delta);
            return true;
        };
    };
    rows.push_back({Qt::Key_D, Qt::AltModifier, speed(-1)});
    rows.push_back({Qt::Key_Down, Qt::NoModifier, speed(-1)});
    rows.push_back({Qt::Key_U, Qt::AltModifier, speed(+1)});
    rows.push_back({Qt::Key_Up, Qt::NoModifier, speed(+1)});
    return rows;
}
