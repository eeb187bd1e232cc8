// The LAN chat from the shell, on the chat window's own socket code: send one line to the
// group, or print the lines heard.
#include "ToolCommand.h"

#include "cluster/ChatEndpoint.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "settings/Options.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {
const ToolRegistration chat{{
    "chat",
    "chat (--send TEXT | --listen) [--nick N] [--seconds S] [--broadcast ADDR]\n"
    "                              sends one chat line to UDP port 6767, or prints each line\n"
    "                              heard there until S seconds have passed",
    [](QStringList& args) {
        const std::optional<QString> text = takeOption(args, "--send");
        const bool listen = takeFlag(args, "--listen");
        const std::optional<QString> nick = takeOption(args, "--nick");
        const std::optional<QString> seconds = takeOption(args, "--seconds");
        const std::optional<QString> broadcast = takeOption(args, "--broadcast");
        expectNoMore(args);
        // Exactly one mode must be chosen: --send with --listen, or neither of them, is a usage
        // error (exit 2).
        if (bool(text) == listen) throw UsageError{"chat needs either --send TEXT or --listen"};
        bool ok = true;
        // Without --seconds the limit stays 0 and is not used; "abc" fails toInt and "-5" is
        // negative, and both give exit 2.
        const int limit = seconds ? seconds->toInt(&ok) : 0;
        if (!ok || limit < 0) throw UsageError{"--seconds needs a whole number of seconds"};

        ChatEndpoint endpoint(Platform::clock());
        if (text) {
            // Options are read only for sending; load warnings go to stderr but do not stop the
            // send.
            Options options;
            for (const QString& warning :
                 options.Load(IniFile(Platform::homeFolder() + "Ostrelog.ini")))
                err(warning);
            // An explicit --broadcast wins over the address the options derive from the local
            // broadcast address.
            const QString to = broadcast.value_or(options.chatBroadcast(LocalBroadcastAddress()));
            if (const QString why = endpoint.send(to, nick.value_or(options.nickname), *text);
                !why.isEmpty()) {
                err("chat: " + why);
                return 1;
            }
            return 0;
        }
        // listen() returns an empty string on success, otherwise the reason, which is reported
        // with the port number.
        if (const QString why = endpoint.listen(); !why.isEmpty()) {
            err(QString("chat: port %1: %2").arg(ChatEndpoint::Port).arg(why));
            return 1;
        }
        QObject::connect(&endpoint, &ChatEndpoint::linesReceived, [](const QStringList& lines) {
            for (const QString& line : lines)
                out(line);
            fflush(stdout); // a reader at the other end of a pipe sees each line at once
        });
        // The timer exists only with --seconds, so without it the loop runs until the process is
        // stopped; "--seconds 0" quits on the loop's first turn.
        if (seconds) QTimer::singleShot(limit * 1000, [] { QCoreApplication::quit(); });
        // The endpoint lives in this frame for the whole loop, so the connection above stays valid
        // while lines arrive.
        QCoreApplication::exec();
        return 0;
    },
}};
} // namespace
