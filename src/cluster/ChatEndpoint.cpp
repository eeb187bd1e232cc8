#include "ChatEndpoint.h"

#include "platform/Clock.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>

QString LocalBroadcastAddress() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return ChatBroadcastFor(a.toString());
    return {};
}

ChatEndpoint::ChatEndpoint(Clock& clock, quint16 port, QObject* parent)
    : QObject(parent), clock_(clock), port_(port) {
    connect(&socket_, &QUdpSocket::readyRead, this, &ChatEndpoint::takeIn);
}

QString ChatEndpoint::listen() {
    if (listening()) return {};
    // Shared, so that a second program on the computer (the tool, another log) hears too.
    if (!socket_.bind(QHostAddress::AnyIPv4, port_,
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return socket_.errorString();
    port_ = socket_.localPort(); // port 0 asked for any free one
    return {};
}

QString ChatEndpoint::send(const QString& broadcast, const QString& nickname,
                           const QString& message) {
    const QHostAddress to(broadcast);
    if (to.isNull()) return "Invalid broadcast address: \"" + broadcast + "\"";
    const QByteArray payload = ChatPayload(clock_.utcNow().time(), nickname, message);
    if (socket_.writeDatagram(payload, to, port_) != payload.size()) return socket_.errorString();
    return {};
}

void ChatEndpoint::takeIn() {
    // Every read re-arms the socket's notice, so datagrams left over signal again at the next
    // turn. Reading them from anywhere but this signal would leave the socket believing its
    // notice unanswered, and it would stay silent from then on.
    QStringList lines;
    while (lines.size() < MaxPerTurn && socket_.hasPendingDatagrams()) {
        // Only the first ChatMaxLineBytes are read; the kernel drops the rest of the datagram.
        const QNetworkDatagram d = socket_.receiveDatagram(ChatMaxLineBytes);
        if (!d.isValid()) break;
        lines << ChatLineText(d.data());
    }
    if (!lines.isEmpty()) emit linesReceived(lines);
}
