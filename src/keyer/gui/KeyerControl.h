#pragma once
#include "keyer/CWKeyerUnit.h"
#include "keyer/KeyerMessages.h"
#include "log/gui/LogHooks.h"
#include "log/gui/LogUnit.h"

#include <QObject>
#include <memory>

class IniFile;
struct Options;
struct PortSettings;
class ParallelPort;
class SerialLine;
class T_Keyer;
class T_KeyerStatus;
class T_MessagesForm;

// What the function keys ask of the voice keyer; nothing until the voice keyer installs itself.
class TVoiceKeyerHook {
  public:
    virtual ~TVoiceKeyerHook() = default;
    virtual void PlayVoice(const QString& /*file*/) {}
    virtual void RecordVoice(const QString& /*file*/) {}
    virtual void StopVoiceByUser() {}
};

// The keyer as the log window uses it: the CW keyer thread and its lines, the stored messages
// and their macros, the function keys, CW from the keyboard, Escape, PTT, tune and the speed.
class TKeyerControl : public QObject, public TKeyerHook {
    Q_OBJECT
  public:
    // The devices and the clock must outlive the control; the keyer's thread uses them.
    TKeyerControl(T_LogForm& log, Clock& clock, Speaker& speaker, KeyerSerialPort& serialPort,
                  ParallelPort& parallelPort, QWidget* dialogParent = nullptr);
    ~TKeyerControl() override;

    // Starts the keyer's thread (when the main window is first shown).
    void start();
    // Messages, CW options and keyer status from the settings file.
    void Load(const IniFile& ini);
    // The CW page of the options.
    void applyOptions(const Options& options);
    // Messages and keyer status back to the settings file.
    void Save(IniFile& ini) const;
    // The "_PortSetup" keys: port kind, serial port (by its place among the system's ports),
    // parallel port, PTT delay and the monitor's tone; and the log window's CAT port: RigPort,
    // the keyer's port when CW and CAT share it (opened at once), or none. Returns why a port
    // did not open, empty when all is well.
    QString ApplyPortSetup(const IniFile& ini, const QStringList& serialPorts);
    QString ApplyPortSetup(const PortSettings& ports, const QStringList& serialPorts);
    // The keyer's port while it carries CAT too; nullptr otherwise.
    SerialLine* sharedCatLine() const;

    // F1..F10 (shift false) and Shift+F1..Shift+F10.
    void FClick(int number, bool shift);
    void CWfromKeyboard();
    void QRS() { stepSpeed(-1); }
    void QRQ() { stepSpeed(+1); }
    void toggleTune();
    // The auto-repeat timer fired.
    void repeatFired();
    // Keys of the log window: function keys, Alt+K, Alt+T, Alt+R, Alt+Y, QRS and QRQ.
    std::vector<T_LogForm::KeyRow> keyRows();

    // TKeyerHook
    void SetPTT(bool on) override;
    void StopSending() override;
    void StopAutoRepeat() override;
    void SetMonitor(bool cw, bool on) override;
    void ShowPanel(bool voice) override;
    // A line in the log window's status bar.
    void showStatus(const QString& text);

    void setVoiceKeyer(TVoiceKeyerHook* h) { voice_ = h ? h : &noVoice_; }
    TCWKeyer& keyer() { return *keyer_; }
    T_Keyer* keyerForm() const { return form_; }
    T_MessagesForm* messagesForm() const { return messages_; }
    T_KeyerStatus* status() const { return status_; }
    QString activeVoiceFile() const { return activeVoiceFile_; }
    CWRatios ratios;
    CWMacroOptions macroOptions;
    bool messagesByOperator = false;
    bool stopAutoCQ = true; // a typed call stops the F1 auto-repeat

  signals:
    // A CW message ended (on the user-interface thread).
    void messageEnded();
    void portError(const QString& message);

  private:
    void stepSpeed(int delta);
    QString voicePath(int index) const;
    bool cwMode() const;

    void unshare();

    T_LogForm& log_;
    Clock& clock_;
    // The keyer's port when CAT shares it; made on the first sharing, on this thread.
    std::unique_ptr<SerialLine> catLine_;
    std::unique_ptr<SharedKeyerPort> port_;
    std::unique_ptr<SerialKeyLine> serial_;
    std::unique_ptr<ParallelKeyLine> parallel_;
    std::unique_ptr<TCWKeyer> keyer_;
    T_Keyer* form_;
    T_MessagesForm* messages_;
    T_KeyerStatus* status_;
    TVoiceKeyerHook noVoice_;
    TVoiceKeyerHook* voice_ = &noVoice_;
    QString activeVoiceFile_;
};
