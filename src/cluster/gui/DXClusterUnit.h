#pragma once
#include "cluster/ClusterConnection.h"
#include "cluster/SpotTables.h"
#include "cluster/TerminalText.h"

#include <QPlainTextEdit>
#include <QWidget>
#include <array>

class QComboBox;
class QPushButton;
class QTimer;
class Prompter;
struct Options;

// The terminal: shows what the node sends and sends typed keys as they are typed. What it
// holds and the work of one update are bounded, whatever the node sends.
class TClusterTerminal : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit TClusterTerminal(QWidget* parent = nullptr);
    void showText(const QString& text);

  signals:
    void keyText(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    TerminalText text_;
};

// "Packet window - DXCluster": the telnet connection to a cluster node, its terminal, host
// choice, ten command buttons and the intake of every spot it receives.
class T_DXCluster : public QWidget {
    Q_OBJECT
  public:
    T_DXCluster(SpotTables& spots, QWidget* parent = nullptr);

    // The station callsign of the contest header ("$M" and the login).
    std::function<QString()> stationCall = [] { return QString(); };
    // Whether the call is in the log on the band (an empty band: on any band).
    SpotTables::WorkedCheck worked;

    void ConnectCluster(const QString& entry) { connection_.ConnectCluster(entry); }
    void DisconnectCluster() { connection_.DisconnectCluster(); }
    void SendClusterText(const QString& text) { connection_.SendClusterText(text); }
    void SendClusterLine(const QString& text) { connection_.SendClusterLine(text); }
    // From the options: the ten buttons ("$M" filled in) and the host list with its default.
    void UpdateClusterButtons(const Options& options);
    void UpdateClusterHosts(const Options& options);
    SpotIntake AddBandMapSpot(const QString& call, const QString& time, const QString& freq,
                              const QString& spotter);
    // The spots of one turn, with one redraw of the spot windows.
    void AddBandMapSpots(const QList<SpotText>& spots);
    // The log changed: the worked marks of the spots follow it.
    void RecheckWorked();
    bool connected() const { return connection_.connected(); }

    // The main window's "DXC": log in to the default cluster (or say BYE when connected). The
    // caption turns blue while waiting at most 30 s for the connection, green once logged in,
    // red when it failed or the node closed.
    void DXCClick(const QString& defaultEntry, Prompter& prompter);
    // The 30 s are over without a connection.
    void ConnectTimedOut();
    ClusterConnection& connection() { return connection_; }

    TClusterTerminal* Telnet;
    QComboBox* ClusterHostName;
    QPushButton* BtnConnect;
    QPushButton* BtnDisconnect;
    std::array<QPushButton*, 10> Buttons{};

  signals:
    // Spots were taken in: the spot list and the band map redraw.
    void spotsChanged();
    // Worked marks of spots already shown changed.
    void marksChanged();
    void dxcColourChanged(const QColor& colour);
    // The operator closed the window (it is only hidden): its menu entry loses its check mark.
    void closedByOperator();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void ButtonsClick(int index);

    SpotTables& spots_;
    ClusterConnection connection_;
    std::array<QString, 10> commands_;
    QTimer* connectWait_;
    Prompter* waitingPrompter_ = nullptr;
};
