#pragma once
// A local TCP server playing the DX cluster node: it takes one connection, keeps what the
// program sends and sends what the test gives it.
#include <QTcpServer>
#include <QTcpSocket>

struct LocalNode {
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QByteArray received;
    LocalNode() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [this] { received += peer->readAll(); });
            QObject::connect(peer, &QTcpSocket::bytesWritten, [this] { streamOn(); });
        });
    }
    QString entry() const { return "127.0.0.1:" + QString::number(server.serverPort()); }
    void send(const QByteArray& bytes) {
        peer->write(bytes);
        peer->flush();
    }
    // Sends the bytes as fast as the connection takes them, a piece at a time, so that the node's
    // own buffer stays small; streamed() tells when all are on their way.
    void stream(const QByteArray& bytes) {
        outgoing_ = bytes;
        sent_ = 0;
        streamOn();
    }
    bool streamed() const { return sent_ >= outgoing_.size(); }

  private:
    void streamOn() {
        constexpr qsizetype Piece = 64 * 1024;
        while (peer && !streamed() && peer->bytesToWrite() < Piece) {
            const QByteArray piece = outgoing_.mid(sent_, Piece);
            peer->write(piece);
            sent_ += piece.size();
        }
    }
    QByteArray outgoing_;
    qsizetype sent_ = 0;
};
