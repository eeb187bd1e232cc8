#pragma once
#include "ClusterLines.h"

#include <QObject>
#include <QTcpSocket>

// The telnet connection to a cluster node. Runs on the user-interface thread; everything
// arrives as signals from its message loop. One turn of the loop takes in at most ReadPerTurn
// bytes, so that a node sending as fast as it can never holds up keys and paints; the rest
// waits in the system's socket buffer, which also bounds what a flood costs in memory.
class ClusterConnection : public QObject {
    Q_OBJECT
  public:
    enum class State : quint8 { NotConnected, Connecting, Connected };
    enum class Error : quint8 { None, HostNotFound, Refused, ClosedByNode, Network };
    static constexpr qint64 ReadPerTurn = 16 * 1024;

    explicit ClusterConnection(QObject* parent = nullptr);
    // Going away is no "closed": the socket's last signals reach nobody.
    ~ClusterConnection() override { socket_.disconnect(this); }

    // Returns at once; the outcome arrives as connectedChanged or closed.
    void ConnectCluster(const QString& entry);
    void DisconnectCluster();
    // Sent only while connected; otherwise nothing happens.
    void SendClusterText(const QString& text);
    void SendClusterLine(const QString& text) { SendClusterText(text + "\r\n"); }

    bool connected() const { return state_ == State::Connected; }
    State state() const { return state_; }
    Error lastError() const { return error_; }
    const LineAssembler& lines() const { return lines_; }

  signals:
    void connectedChanged(bool connected);
    void closed();
    // The received text without telnet commands, for the terminal view.
    void textReceived(const QString& text);
    // The spots recognised in one turn, in the order received.
    void spotsReceived(const QList<SpotText>& spots);
    void errorOccurred(ClusterConnection::Error error, const QString& text);

  private:
    void onReadyRead();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError e);

    QTcpSocket socket_;
    TelnetFilter telnet_;
    LineAssembler lines_; // survives across connections, as a partial line may
    State state_ = State::NotConnected;
    Error error_ = Error::None;
    bool readScheduled_ = false;
};
