#pragma once
#include <QWidget>

#include "settings/PortSettings.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QSlider;
class QSpinBox;
class QTimer;

// "CW/Voice keyer status": the CW speed and monitor, the voice keyer's level meter and
// microphone mute, the auto-repeat switch and pause, and the repeat timer the function keys use.
class T_KeyerStatus : public QWidget {
    Q_OBJECT
  public:
    explicit T_KeyerStatus(QWidget* parent = nullptr);

    // The "KeyerStatus" section of the settings file.
    void Load(const KeyerStatusSettings& settings);
    KeyerStatusSettings settings() const;

    int speed() const;
    bool monitor() const;
    bool repeatOn() const;
    // The pause box's number; 0 when it holds none.
    int repeatPause() const;
    // Ticked with a pause in the box: an empty box repeats nothing.
    bool repeating() const;
    // Both panels share one place: voice modes show the voice panel.
    void showPanel(bool voice);

    QWidget* PanelCWKeyer;
    QWidget* PanelSSBKeyer;
    QWidget* PanelRepeat;
    QSpinBox* Hitrost;
    QSlider* HitrostSlider;
    QCheckBox* CWMonitor;
    QProgressBar* MMLevel1;
    QCheckBox* MMMixerCheckBox1;
    QCheckBox* SSBMonitor;
    QCheckBox* RepeatCheck;
    QLineEdit* AutoRepeatPause;
    QTimer* RepeatTimer;

    // The last unshifted function key pressed (1..10; 0 none) and the one that repeats.
    int lastSent = 0;
    int repeatable = 1;

  signals:
    // Speed or monitor changed: the keyer takes both.
    void keyerSettingsChanged(int wpm, bool monitor);
    // The repeat switch or pause changed; on only while the box holds a pause.
    void repeatChanged(bool on, int pauseMs);
    // Just shown, the window took the keyboard focus with its activation, not by a click or
    // Tab: what the operator types next belongs to the call field, not to the speed box.
    void focusTakenOnShow();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    bool justShown_ = false;
};
