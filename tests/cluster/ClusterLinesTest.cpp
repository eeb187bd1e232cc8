/*
 * Checks the path from a node's raw bytes to spots. TelnetFilter removes telnet commands and
 * gathers its refusals as a reply, LineAssembler joins chunks into CR LF lines, and ParseSpotLine
 * reads fields from fixed columns. ReadSpotFreq and ClusterBandOf then turn the frequency text
 * into a number and a band. The lines come from the Announcement and Listing helpers, so their
 * columns match what nodes send.
 */
#include "SpotLines.h"

#include "cluster/ClusterConnection.h"
#include "cluster/ClusterLines.h"

#include <gtest/gtest.h>

namespace {
// The assembler is passed by reference, so an unfinished line stays pending for the next call, as
// it would across network reads.
std::vector<SpotText> spotsOf(LineAssembler& lines, const QString& text) {
    std::vector<SpotText> spots;
    TakeClusterText(lines, text, [&](const SpotText& s) { spots.push_back(s); });
    return spots;
}
} // namespace

TEST(SpotLine, AnnouncementAndListingFormsAreReadByTheirColumns) {
    const QString standard =
        Announcement("PA3ABC", "144300.0", "DL1ABC", "JO30>JO21 tropo", "1234");
    // The standard line is 13 characters for "DX de PA3ABC:", padded by the frequency to 24, plus
    // two blanks to 26, the call padded to 39, and the comment cut or padded to 70. Four time
    // digits and Z bring it to 75.
    ASSERT_EQ(standard.size(), 75);
    struct Case {
        const char* name;
        QString line;
        std::optional<SpotText> want;
    } cases[] = {
        {"standard", standard, SpotText{"DL1ABC", "12:34", "144300.0", "PA3ABC"}},
        {"text after column 75 is ignored", standard + " JO21 extra",
         SpotText{"DL1ABC", "12:34", "144300.0", "PA3ABC"}},
        {"bell and prompt before DX de", "\aG4ABC de GB7DXC > " + standard,
         SpotText{"DL1ABC", "12:34", "144300.0", "PA3ABC"}},
        {"10 GHz", Announcement("OK1KIR", "10368100.0", "DL7QY", "EME", "2359"),
         SpotText{"DL7QY", "23:59", "10368100.0", "OK1KIR"}},
        {"spotter glued to the frequency",
         Announcement("PA3ABC-2", "1296200.0", "G4DDK", "", "0000"),
         SpotText{"G4DDK", "00:00", "1296200.0", "PA3ABC-2"}},
        {"short spotter, HF", Announcement("S53M", "7064.6", "KL7SB", "rtty, ufb sig", "0302"),
         SpotText{"KL7SB", "03:02", "7064.6", "S53M"}},
        {"listing", Listing("144300.0", "OK1XYZ", "1234", "tropo", "PA3ABC"),
         SpotText{"OK1XYZ", "12:34", "144300.0", "PA3ABC"}},
        {"listing, 24 GHz", Listing("24048100.0", "OE3XYZ", "0815", "rs", "DL0GTH-2"),
         SpotText{"OE3XYZ", "08:15", "24048100.0", "DL0GTH-2"}},
        {"listing with blanks after >",
         Listing("144300.0", "OK1XYZ", "1234", "tropo", "PA3ABC") + "  ", std::nullopt},
        {"listing without Z and two blanks",
         QString(Listing("144300.0", "OK1XYZ", "1234", "tropo", "PA3ABC")).replace("Z  ", "Z x"),
         std::nullopt},
        {"74 characters beginning with DX de", standard.left(74), std::nullopt},
        {"plain text", QString(80, 'x'), std::nullopt},
    };
    // The whole optional is compared, so a line that is no spot must give nullopt and not an empty
    // SpotText. A listing must end in '>' with "Z  " after its time, and an announcement shorter
    // than 75 characters is not read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseSpotLine(c.line), c.want);
    }
    // A spotter running past column 24 leaves no frequency (the intake then drops the spot).
    const auto longSpotter =
        ParseSpotLine("DX de VERYLONGSPOTTER-1234:  144300.0 DL1ABC" + QString(40, ' ') + "1200Z");
    ASSERT_TRUE(longSpotter);
    EXPECT_EQ(longSpotter->freq, "");
    EXPECT_EQ(longSpotter->spotter, "VERYLONGSPOTTER-1234");
}

// Both ends of each range count: 54000 is still 50 MHz and 54000.1 is none. Frequencies outside
// every range, such as 14025 or 0, give an empty name, and the names use a decimal comma.
TEST(SpotLine, ClusterBandsHaveTheirOwnRangesBothEndsIncluded) {
    const std::pair<double, const char*> cases[] = {
        {50000, "50 MHz"},
        {54000, "50 MHz"},
        {54000.1, ""},
        {70500, "70 MHz"},
        {144300, "144 MHz"},
        {148000, "144 MHz"},
        {432200, "432 MHz"},
        {1296200, "1,3 GHz"},
        {2320200, "2,3 GHz"},
        {3400100, "3,4 GHz"},
        {5760100, "5,7 GHz"},
        {10368100, "10 GHz"},
        {24048100, "24 GHz"},
        {47088100, "47 GHz"},
        {75500000, "76 GHz"},
        {119980000, "120 GHz"},
        {120000000, "120 GHz"},
        {120000001, ""},
        {148999999, "144 GHz"},
        {248000000, "248 GHz"},
        {14025, ""},
        {0, ""},
    };
    for (const auto& [kHz, band] : cases)
        EXPECT_EQ(ClusterBandOf(kHz), band) << kHz;
}

TEST(LineAssembly, OnlyCrLfEndsALineWhereverTheChunksSplit) {
    // In the stream below, the lone CR after "login: " and the lone LF in "xx\nyy" end no line, so
    // that text is one line and no spot.
    const QString spot = Announcement("PA3ABC", "144300.0", "DL1ABC", "tropo", "1234");
    const QString stream = "login: \rxx\nyy\r\n" + spot + "\r\n" +
                           Listing("432200.0", "OK1XYZ", "1235", "", "G4ABC") + "\r\n";
    // Every split point, mid-line and mid CR LF: always the same two spots, the first only once
    // its CR LF has arrived.
    for (qsizetype at = 0; at <= stream.size(); ++at) {
        LineAssembler lines;
        std::vector<SpotText> got = spotsOf(lines, stream.left(at));
        // spotEnd is the index just past the spot's CR LF. Only a cut at or after it lets the
        // first call yield the spot.
        const qsizetype spotEnd = stream.indexOf(spot) + spot.size() + 2;
        EXPECT_EQ(got.size() >= 1, at >= spotEnd) << at;
        const std::vector<SpotText> rest = spotsOf(lines, stream.mid(at));
        got.insert(got.end(), rest.begin(), rest.end());
        ASSERT_EQ(got.size(), 2u) << at;
        EXPECT_EQ(got[0].call, "DL1ABC");
        EXPECT_EQ(got[1].call, "OK1XYZ");
        EXPECT_TRUE(lines.pending().isEmpty());
    }
}

TEST(LineAssembly, ABadLineHoldsNothingBackAndPendingTextIsCapped) {
    // A spot whose frequency does not read is handed on (and dropped by the intake), while the
    // line after it in the same chunk is handled at once.
    LineAssembler lines;
    // The first announcement has an empty frequency yet still counts as a spot, so two come out
    // and the good line is not held back.
    const auto got =
        spotsOf(lines, Announcement("PA3ABC", "", "BAD1", "x", "1200") + "\r\n" +
                           Announcement("PA3ABC", "144300.0", "GOOD1", "x", "1201") + "\r\n");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].call, "GOOD1");
    EXPECT_TRUE(lines.pending().isEmpty());

    // A node sending no line end: the pending text never passes the cap, and the stream goes
    // on normally once a line ends.
    for (int i = 0; i < 300; ++i) {
        (void)spotsOf(lines, QString(1000, 'x'));
        // Pending is checked after every 1000-character chunk without a line end, so it must be
        // trimmed as it grows and never pass MaxPending.
        ASSERT_LE(lines.pending().size(), LineAssembler::MaxPending);
    }
    (void)spotsOf(lines, QString(LineAssembler::MaxPending, 'y') + "\r");
    // After a full MaxPending of text, the trailing CR is still kept, so the LF in the next chunk
    // can complete the CR LF.
    EXPECT_TRUE(lines.pending().endsWith('\r'));
    (void)spotsOf(lines, "\n");
    const auto after =
        spotsOf(lines, Announcement("PA3ABC", "144300.0", "AFTER", "x", "1202") + "\r\n");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].call, "AFTER");
}

// feed returns the text with the commands removed and appends any answer to reply. A DO or WILL
// gets a refusal; a WONT or DONT gets none. A repeated request for the same option is not answered
// again.
TEST(Telnet, OptionsAreRefusedAndCommandsNeverReachTheText) {
    const QByteArray IAC("\xff", 1);
    struct Case {
        const char* name;
        QByteArray in, data, reply;
    } cases[] = {
        {"DO terminal type", IAC + "\xfd\x18" + "login:", "login:", IAC + "\xfc\x18"},
        {"WILL echo", "a" + IAC + "\xfb\x01" + "b", "ab", IAC + "\xfe\x01"},
        {"WONT and DONT need no answer", IAC + "\xfc\x01" + IAC + "\xfe\x03" + "x", "x", ""},
        {"escaped 255", "a" + IAC + IAC + "b",
         QByteArray("a\xff"
                    "b",
                    3),
         ""},
        {"subnegotiation", IAC + "\xfa\x18\x01" + IAC + "\xf0" + "ok", "ok", ""},
        {"go ahead", IAC + "\xf9" + "ok", "ok", ""},
        {"a request repeated is refused once",
         IAC + "\xfd\x18" + IAC + "\xfd\x18" + IAC + "\xfb\x18" + IAC + "\xfd\x18" + "x", "x",
         IAC + "\xfc\x18" + IAC + "\xfe\x18"},
    };
    for (const Case& c : cases) {
        // Whole, and split at every byte.
        for (qsizetype at = 0; at <= c.in.size(); ++at) {
            // Each split uses a fresh filter. A command cut between the two feeds must be finished
            // from the state the filter keeps.
            TelnetFilter f;
            QByteArray reply;
            QByteArray data = f.feed(c.in.left(at), reply);
            data += f.feed(c.in.mid(at), reply);
            EXPECT_EQ(data, c.data) << c.name << " split " << at;
            EXPECT_EQ(reply, c.reply) << c.name << " split " << at;
        }
    }
}

// A node that opens a subnegotiation and never closes it: after the bounded length what follows
// is text again, and floods of requests cost a bounded answer.
TEST(Telnet, AnUnclosedSubnegotiationIsDroppedAndFloodsGetBoundedAnswers) {
    const QByteArray IAC("\xff", 1);
    const QByteArray spot = Announcement("PA3ABC", "144300.0", "DL1ABC", "", "1234").toLatin1();
    QByteArray stream = IAC + "\xfa\x18\x01";
    QByteArray text;
    for (int i = 0; i < 20; ++i)
        text += spot + "\r\n";
    stream += text;
    TelnetFilter f;
    QByteArray reply;
    const QByteArray data = f.feed(stream, reply);
    // At most the bounded length is lost; the rest reads as the node sent it.
    EXPECT_GE(data.size(), text.size() - TelnetFilter::MaxSubnegotiation);
    // What survives is an unbroken tail of the text, so only a prefix is lost once the filter
    // gives up on the subnegotiation.
    EXPECT_TRUE(text.endsWith(data));
    LineAssembler lines;
    // The lost prefix can spoil at most MaxSubnegotiation / spot.size() whole lines, plus the one
    // it cuts into.
    EXPECT_GE(spotsOf(lines, QString::fromLatin1(data)).size(),
              size_t(20 - TelnetFilter::MaxSubnegotiation / spot.size() - 1));

    // A closed one of any length up to the bound is removed whole.
    const QByteArray closed =
        IAC + "\xfa\x18" + QByteArray(TelnetFilter::MaxSubnegotiation - 2, 'a') + IAC + "\xf0";
    EXPECT_EQ(TelnetFilter().feed(closed + "ok", reply), "ok");

    // A megabyte of requests: every option refused once, and nothing reaches the text.
    QByteArray requests;
    // 250000 three-byte requests: the option byte cycles through all 256 values, and the request
    // kind alternates every 256, so each option gets both kinds many times.
    for (int i = 0; i < 250000; ++i)
        requests += IAC + ((i / 256) % 2 ? "\xfd" : "\xfb") + char(i % 256);
    reply.clear();
    TelnetFilter g;
    EXPECT_EQ(g.feed(requests, reply), "");
    // One three-byte refusal per option and kind gives 2 × 256 × 3, however often the requests
    // repeat.
    EXPECT_EQ(reply.size(), 2 * 256 * 3);
}

// Only digits with at most one point read. Signs, exponents, commas, blanks, hex, inf, nan, a lone
// point and empty text all give nullopt.
TEST(SpotLine, OnlyPlainDecimalFrequenciesRead) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"144300.0", 144300.0},
        {"144300", 144300.0},
        {"10368100.5", 10368100.5},
        {"9330368887.0", 9330368887.0},
        {"0.1", 0.1},
        {"1e300", std::nullopt},
        {"-144300", std::nullopt},
        {"+144300", std::nullopt},
        {"144,300.0", std::nullopt},
        {"144300.0.1", std::nullopt},
        {" 144300", std::nullopt},
        {"0x2000", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(ReadSpotFreq(text), want) << text;
    // Digits beyond what a double holds read as no number.
    EXPECT_EQ(ReadSpotFreq("1" + QString(400, '0')), std::nullopt);
}

// An entry without ":port" gets 23, the telnet port; otherwise the host and port are split at the
// colon.
TEST(ClusterEntry, HostAloneUsesTheTelnetPort) {
    EXPECT_EQ(ParseClusterEntry("dx.example.net").port, 23);
    EXPECT_EQ(ParseClusterEntry("dx.example.net").host, "dx.example.net");
    EXPECT_EQ(ParseClusterEntry("dx.example.net:7300").port, 7300);
    EXPECT_EQ(ParseClusterEntry("dx.example.net:7300").host, "dx.example.net");
}
