// ostrelog-tool chat: arguments and failures. Sending and listening between two hosts is in
// tests/gui/ChatLanTest.cpp, in network namespaces.
#include "common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Argument errors exit with 2, and a send that cannot start exits with 1. Either way the message
// goes to stderr and stdout stays empty.
TEST(ToolChat, BadArgumentsExit2AndAFailedSendExits1) {
    QTemporaryDir home;
    const struct {
        QStringList args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"chat"}, 2, "either --send TEXT or --listen"},
        {{"chat", "--send", "x", "--listen"}, 2, "either --send TEXT or --listen"},
        {{"chat", "--listen", "--seconds", "soon"}, 2, "--seconds"},
        {{"chat", "--listen", "extra"}, 2, "extra"},
        {{"chat", "--send", "x", "--broadcast", "nowhere"}, 1, "Invalid broadcast address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult r = runTool(c.args, home.path());
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(ToolChat, ListenStopsAfterItsSecondsAndPrintsNothingWhenNothingCame) {
    QTemporaryDir home;
    // With --seconds 0 the listen ends at once with exit code 0, and no messages means no output.
    const ToolResult r = runTool({"chat", "--listen", "--seconds", "0"}, home.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());
}
