#pragma once
#include <QDialog>
#include <functional>

#include "settings/Options.h"
#include "settings/PortSettings.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Port setup": where CW is keyed, which serial port carries CAT, the PTT delay and the
// monitor's tone. It edits a copy; every way of closing it hands the copy back to be applied.
class T_PortSetup : public QDialog {
    Q_OBJECT
  public:
    // The serial ports by the names the system gives them; the lists keep their order.
    explicit T_PortSetup(const QStringList& serialPorts, QWidget* parent = nullptr);

    void setSettings(const PortSettings& settings);
    // The controls' values; a refused number keeps the value it was given.
    PortSettings settings() const;
    // The radio summary from the options and the query interval.
    void showStation(const Options& options, int queryIntervalMs = 500);
    // A speaker frequency or PTT delay that is not a whole number above 0 (PTT: 0 or more)
    // is refused with a message and the previous value comes back; true when both are fine.
    bool checkNumbers();

    // Opens the options on their CAT page; the main window installs it.
    std::function<void()> changeRig;

    QGroupBox* CWPortGroup;
    QButtonGroup* CWPortKind;
    QGroupBox* ComPorts;
    QButtonGroup* ComPortButtons;
    QGroupBox* LPTPorts;
    QButtonGroup* LPTPortButtons;
    QCheckBox* CheckBoxCAT;
    QGroupBox* CATPorts;
    QButtonGroup* CATPortButtons;
    QLineEdit* PTTDelay;
    QLineEdit* Frequency;
    QPushButton* ChangeRig;
    QLabel* LabelManufacturer;
    QLabel* LabelModel;
    QLabel* LabelBaudRate;
    QLabel* LabelTransverterOscilatorFrequency;
    QLabel* LabelQueryInterval;
    QLabel* LabelPorts;
    QPushButton* OK;
    QPushButton* Cancel;

  protected:
    void done(int result) override;

  private:
    void showKind();
    // The item of a port given by index or name; a name not listed is added to both lists.
    int portIndex(const QString& indexOrName);
    void updatePortSummary();

    QStringList ports_;
    PortSettings given_;
};
