/*
 * Builds and reads the LAN chat's datagrams, and derives a broadcast address from an address text,
 * all without I/O.
 */
#include "ChatText.h"

#include "platform/Text8.h"

QByteArray ChatPayload(const QTime& utc, const QString& nickname, const QString& message) {
    return Text8::encode("<" + utc.toString("hh:mm") + ">" + nickname + ": " + message);
}

QString ChatLineText(const QByteArray& datagram) {
    QString text = Text8::decode(datagram.left(ChatMaxLineBytes));
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QChar(0xFFFD);
    return text;
}

QString ChatBroadcastFor(const QString& address) {
    const int dot = address.lastIndexOf('.');
    return dot < 0 ? QString() : address.left(dot + 1) + "255";
}
