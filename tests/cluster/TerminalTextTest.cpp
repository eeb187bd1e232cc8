// What the cluster window's terminal keeps of the node's text: CR, LF and CR LF end a line
// wherever the chunks split, and whatever arrives the kept text stays bounded.
#include "cluster/TerminalText.h"

#include <gtest/gtest.h>

namespace {
// Everything shown after feeding the pieces, one update per piece, as the window applies them.
QStringList shown(const QStringList& pieces) {
    TerminalText t;
    QStringList lines{""}; // the last entry is the unended line
    for (const QString& piece : pieces) {
        t.feed(piece);
        TerminalText::Update u = t.take();
        lines.removeLast();
        lines << u.lines << u.partial;
    }
    return lines;
}
} // namespace

TEST(TerminalText, CrLfOrAnyLoneLineEndEndsOneLineWhereverTheChunksSplit) {
    const QString stream = "login: \r\nHello\rprompt>\nnext\r\r\nlast";
    const QStringList want{"login: ", "Hello", "prompt>", "next", "", "last"};
    for (qsizetype at = 0; at <= stream.size(); ++at)
        EXPECT_EQ(shown({stream.left(at), stream.mid(at)}), want) << at;
}

TEST(TerminalText, ALineThatNeverEndsIsBrokenAndOnlyTheLastLinesAreKept) {
    TerminalText t;
    // Ten megabytes without a line end, in the pieces a socket delivers.
    const QString piece(16 * 1024, 'x');
    for (int i = 0; i < 640; ++i)
        t.feed(piece);
    const TerminalText::Update u = t.take();
    EXPECT_TRUE(u.dropped);
    EXPECT_EQ(u.lines.size(), TerminalText::MaxLines);
    for (const QString& line : u.lines)
        ASSERT_EQ(line.size(), TerminalText::MaxLineChars);
    EXPECT_LT(u.partial.size(), TerminalText::MaxLineChars);
    EXPECT_FALSE(t.changed());

    // Then ordinary lines again; nothing older is handed on twice.
    t.feed("\r\nDX de\r\n");
    const TerminalText::Update next = t.take();
    EXPECT_FALSE(next.dropped);
    EXPECT_EQ(next.lines.size(), 2);
    EXPECT_EQ(next.lines[1], "DX de");
    EXPECT_EQ(next.partial, "");
}
