#pragma once
#include "ChatText.h"

#include <QObject>
#include <QStringList>
#include <QUdpSocket>

class Clock;

// The broadcast address of this computer's first IPv4 address (not loopback); empty for none.
QString LocalBroadcastAddress();

// The socket of the chat, shared by the chat window and ostrelog-tool. It listens from
// listen() to its end and sends from the same socket, so a station hears its own lines the
// way every other station does.
class ChatEndpoint : public QObject {
    Q_OBJECT
  public:
    static constexpr quint16 Port = 6767;
    // Datagrams taken in one turn of the event loop; the rest wait for the next turn (and the
    // next, until the socket is empty), so that a flood cannot keep keys and paints from running.
    static constexpr int MaxPerTurn = 16;

    // Port 0 listens on any free port and sends to it (tests).
    ChatEndpoint(Clock& clock, quint16 port = Port, QObject* parent = nullptr);

    // Binds the port, shared with other programs on the computer; empty on success, else why.
    QString listen();
    bool listening() const { return socket_.state() == QAbstractSocket::BoundState; }
    quint16 port() const { return port_; }
    // Sends the line to the broadcast address; empty on success, else the socket's reason.
    QString send(const QString& broadcast, const QString& nickname, const QString& message);

  signals:
    // The lines of the datagrams taken in one turn, oldest first.
    void linesReceived(const QStringList& lines);

  private:
    void takeIn();

    Clock& clock_;
    quint16 port_;
    QUdpSocket socket_;
};
