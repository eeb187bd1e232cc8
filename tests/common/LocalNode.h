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
        });
    }
    QString entry() const { return "127.0.0.1:" + QString::number(server.serverPort()); }
    void send(const QByteArray& bytes) {
        peer->write(bytes);
        peer->flush();
    }
};
