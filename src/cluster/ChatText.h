#pragma once
#include <QByteArray>
#include <QString>
#include <QTime>

// The LAN chat's datagrams: one per line, "<hh:mm>nick: text" in 8-bit text.

// A contest chat line is far shorter; what a datagram holds beyond this is dropped, so that
// long datagrams cannot make the history slow to draw.
constexpr int ChatMaxLineBytes = 256;

// The datagram of a chat line sent at this UTC time.
QByteArray ChatPayload(const QTime& utc, const QString& nickname, const QString& message);
// A received datagram as the history shows it: 8-bit text, cut at ChatMaxLineBytes, with
// control bytes shown as U+FFFD so that a binary datagram cannot break the history into lines.
QString ChatLineText(const QByteArray& datagram);
// The broadcast address of an IPv4 address: a.b.c.255; empty for none.
QString ChatBroadcastFor(const QString& address);
