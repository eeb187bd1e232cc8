/*
 * Drives one QTcpSocket to a cluster node. ConnectCluster starts a connection, and the socket's
 * signals move state_ through Connecting, Connected and NotConnected. Each read passes through the
 * telnet filter and the LineAssembler before signals carry the text and the spots out.
 * onDisconnected is the one place where a connection ends: it is reached from the socket's
 * disconnected signal, from DisconnectCluster and from onError. Its NotConnected check turns a
 * second call into nothing, so closed is emitted once per connection.
 */
#include "ClusterConnection.h"

#include "platform/Text8.h"

#include <QTimer>

ClusterConnection::ClusterConnection(QObject* parent) : QObject(parent) {
    // The capped read buffer keeps Qt from pulling more than ReadPerTurn bytes out of the system
    // buffer between reads.
    socket_.setReadBufferSize(ReadPerTurn);
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        state_ = State::Connected;
        // A successful connect clears the error left by an earlier attempt.
        error_ = Error::None;
        emit connectedChanged(true);
    });
    connect(&socket_, &QTcpSocket::readyRead, this, &ClusterConnection::onReadyRead);
    connect(&socket_, &QTcpSocket::disconnected, this, &ClusterConnection::onDisconnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &ClusterConnection::onError);
}

void ClusterConnection::ConnectCluster(const QString& entry) {
    const ClusterHost h = ParseClusterEntry(entry);
    socket_.abort();
    // state_ is set after abort, so any disconnect handled during abort still sees the old state.
    state_ = State::Connecting;
    socket_.connectToHost(h.host, h.port);
}

void ClusterConnection::DisconnectCluster() {
    if (state_ == State::NotConnected) return;
    socket_.disconnectFromHost();
    // A socket that was still connecting, or had nothing left to write, can already be unconnected
    // here without a disconnected signal, so the close is finished by hand.
    if (socket_.state() == QAbstractSocket::UnconnectedState) onDisconnected();
}

void ClusterConnection::SendClusterText(const QString& text) {
    if (!connected()) return;
    QByteArray bytes = Text8::encode(text);
    // A data byte 255 would read as a telnet command.
    bytes.replace(QByteArray(1, char(255)), QByteArray(2, char(255)));
    socket_.write(bytes);
}

void ClusterConnection::onReadyRead() {
    // The socket's buffer holds at most ReadPerTurn bytes; emptying it lets the socket read on
    // at the next turn.
    QByteArray reply;
    const QByteArray data = telnet_.feed(socket_.read(ReadPerTurn), reply);
    // The filter's refusals go back to the node before the received data is handled.
    if (!reply.isEmpty()) socket_.write(reply);
    if (!data.isEmpty()) {
        const QString text = Text8::decode(data);
        emit textReceived(text);
        QList<SpotText> spots;
        // lines_ holds any partial line until the rest arrives in a later read.
        TakeClusterText(lines_, text, [&spots](const SpotText& s) { spots << s; });
        if (!spots.isEmpty()) emit spotsReceived(spots);
    }
    // Whatever was left (a buffer filled while we were away) is for the next turn.
    if (socket_.bytesAvailable() > 0 && !readScheduled_) {
        // The flag keeps at most one zero-time call pending. The recheck inside skips the read
        // when readyRead has already emptied the buffer.
        readScheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            readScheduled_ = false;
            if (socket_.bytesAvailable() > 0) onReadyRead();
        });
    }
}

void ClusterConnection::onDisconnected() {
    if (state_ == State::NotConnected) return;
    state_ = State::NotConnected;
    // A fresh filter starts the next connection in the data state, with no refusals recorded.
    telnet_ = TelnetFilter();
    emit connectedChanged(false);
    emit closed();
}

void ClusterConnection::onError(QAbstractSocket::SocketError e) {
    switch (e) {
    case QAbstractSocket::HostNotFoundError:
        error_ = Error::HostNotFound;
        break;
    case QAbstractSocket::ConnectionRefusedError:
        error_ = Error::Refused;
        break;
    case QAbstractSocket::RemoteHostClosedError:
        error_ = Error::ClosedByNode;
        break;
    default:
        error_ = Error::Network;
        break;
    }
    // The error is reported before any close, so listeners learn the reason before closed arrives.
    emit errorOccurred(error_, socket_.errorString());
    // A failed connect never reaches "disconnected": close it here.
    if (socket_.state() == QAbstractSocket::UnconnectedState) onDisconnected();
}
