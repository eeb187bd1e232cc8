#pragma once
#include <QDialog>
#include <array>

#include "settings/Options.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TBroadcastPage;
class TTorvelColor;

// "Options": the settings that are not tied to a contest. It edits a copy of the options;
// its only button closes it, and the caller applies what options() then gives.
class T_Options : public QDialog {
    Q_OBJECT
  public:
    explicit T_Options(QWidget* parent = nullptr);

    void setOptions(const Options& options);
    // The sound cards whose mixer mutes the microphone ("Sound device:"), in card order.
    void setSoundDevices(const QStringList& cards);
    // The controls' values; a number box that holds no number keeps the value it was given.
    Options options() const;
    // Opens on the CAT page (the port setup's "Change RIG").
    void showCatPage();
    // The entry font the font box shows (it is not stored: every start has the program's own).
    void setEntryFont(const QString& family);
    // The band name the automatic nickname follows.
    void setBandName(const QString& band);
    // The broadcast address for the computer's IPv4 address: a.b.c.255; empty for none.
    static QString BroadcastFor(const QString& address);

    QTabWidget* Pages;
    // General
    QLineEdit* DefaultUL;
    QCheckBox* CheckLoadDefault;
    QCheckBox* CheckSoundOnDupe;
    QCheckBox* CheckShowDupeStatus;
    TTorvelColor* ColorSelectedInput;
    QCheckBox* BringToCallGlobaly;
    QLineEdit* HotKeySetFocusOnCall;
    QFontComboBox* ComboBox_Font;
    // Network Settings
    QCheckBox* CheckAutoIP;
    QLineEdit* EditBroadcast;
    QCheckBox* CheckAutoNickName;
    QLineEdit* EditNickname;
    QCheckBox* CheckMessageSound;
    QLineEdit* EditRefreshInterval;
    // CW
    QCheckBox* CWAbbreviation;
    QCheckBox* CWAddLeadingZero;
    QLineEdit* DashDotRatio;
    QLineEdit* PauseBetweenDashDot;
    QLineEdit* PauseBetweenChar;
    QLineEdit* PauseBetweenWords;
    QLineEdit* ShortPause;
    QLineEdit* SpecialPauseChar;
    QCheckBox* CWStopAutoCQ;
    // SSB
    QCheckBox* AutoMute;
    QComboBox* SoundDevice;
    QCheckBox* CheckMessagesByOperator;
    // DXCluster
    QListWidget* ListDXClusters;
    QLineEdit* EditDXCHostName;
    QLineEdit* EditDXCPort;
    QPushButton* BtnDXCAddSave;
    QPushButton* BtnDXCEdit;
    QPushButton* BtnDXCDelete;
    QPushButton* BtnDXCSetAsDefault;
    QLabel* LabelDXCDefaultDXCluster;
    QLineEdit* EditDeletePacketSpotsInterval;
    std::array<QLineEdit*, 10> ButtonCaption;
    std::array<QLineEdit*, 10> ButtonCommand;
    // Clock
    QCheckBox* CheckClockShowTime;
    QCheckBox* CheckClockShowQSONumber;
    // Statistics
    QListWidget* ListStatisticsToView;
    QLineEdit* EditAntennaAngle;
    // CAT
    QListWidget* ListBoxManufacturer;
    QListWidget* ListBoxModelType;
    QListWidget* ListBoxBaudRate;
    QLineEdit* EditTransverterOscilatorFreq;
    QSpinBox* EditQueryInterval;
    QLabel* LabelSelectedStation;
    QLineEdit* EditRigctldAddress; // host:port for "Hamlib NET rigctl"
    QComboBox* ComboRotatorModel;  // "NONE", then Hamlib's rotator models
    QLineEdit* EditRotatorPort;    // serial port, or rotctld's host:port
    // BandMap
    TTorvelColor* ColorScale;
    TTorvelColor* ColorBackGround;
    TTorvelColor* ColorMarker;
    TTorvelColor* ColorNewStation;
    TTorvelColor* ColorDupe;
    // Backup
    QCheckBox* CheckEnableBackup;
    QLineEdit* EditBackupInterval;
    QLineEdit* BackupDirectory;
    QPushButton* BackupDirectoryButton;
    TBroadcastPage* BroadcastPage;
    QPushButton* CloseButton;

  signals:
    // A colour was changed; the band map and the log window take it at once.
    void colorsChanged();
    // "Set as Default" chose a cluster: the main window's cluster buttons come on.
    void defaultClusterSet();
    // A font was chosen for the entry fields; they take it at once.
    void fontChosen(const QString& family);

  private:
    QWidget* buildGeneral();
    QWidget* buildNetwork();
    QWidget* buildCw();
    QWidget* buildSsb();
    QWidget* buildCluster();
    QWidget* buildClock();
    QWidget* buildStatistics();
    QWidget* buildCat();
    QWidget* buildBandMap();
    QWidget* buildBackup();

    void addOrSave();
    void editOrCancel();
    void endEditing();
    void showDefaultCluster();
    void showSoundDevice();
    void manufacturerStep();
    void modelStep();
    void updateSummary();

    Options given_;
    int defaultCluster_ = -1;
    bool editing_ = false;
    QString band_;
};
