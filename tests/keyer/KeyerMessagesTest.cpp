/*
 * Checks macro expansion and stored keyer messages. ExpandMacros upper-cases a text and puts QSO
 * values in place of its macros, and Greeting picks a greeting from the local time. KeyerMessages
 * loads its defaults, takes overrides from an INI file and saves them back. Values gives each
 * macro test one fixed station, time and report, which single cases then change.
 */
#include "keyer/KeyerMessages.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The local time 14:00 makes $h expand to GA, as the tests below expect.
MacroValues Values(bool abbreviation, bool leadingZero) {
    MacroValues v;
    v.myCall = "S59ABC";
    v.localTime = QTime(14, 0);
    v.sentReport = "599";
    v.sentNumber = "7";
    v.myLocator = "JN76TO";
    v.options.abbreviation = abbreviation;
    v.options.addLeadingZero = leadingZero;
    return v;
}
} // namespace

// With abbreviation, 599 becomes 5NN and padding zeros become T. With the leading-zero option,
// short numbers are padded to three digits, so 7 gives 007 or TT7 and 12 gives 012 or T12.
TEST(KeyerMacros, FunctionKeyTextsWithTheQsoValues) {
    // $C is not substituted; it comes out only upper-cased.
    const QString f4 = KeyerMessages::Defaults().cw[3];
    const struct {
        bool abbreviation, leadingZero;
        const char* report;
        const char* number;
        const char* expected;
    } cases[] = {
        {true, true, "599", "7", "$C GA 5NN TT7 / JN76TO BK"},
        {false, true, "599", "7", "$C GA 599 007 / JN76TO BK"},
        {true, false, "599", "7", "$C GA 5NN 7 / JN76TO BK"},
        {true, true, "59", "12", "$C GA 59 T12 / JN76TO BK"}, // only 599 is abbreviated
        {false, true, "579", "12", "$C GA 579 012 / JN76TO BK"},
        {true, true, "599", "123", "$C GA 5NN 123 / JN76TO BK"}, // as it is, whatever the options
        {false, false, "599", "1234", "$C GA 599 1234 / JN76TO BK"},
    };
    for (const auto& c : cases) {
        MacroValues v = Values(c.abbreviation, c.leadingZero);
        v.sentReport = c.report;
        v.sentNumber = c.number;
        EXPECT_EQ(ExpandMacros(f4, v), c.expected) << c.report << ' ' << c.number;
    }
}

// The instants 12:00:00 and 18:00:00 still give GM, as does the last second of the day from
// 23:59:59 on, milliseconds included.
TEST(KeyerMacros, GreetingBoundaries) {
    const struct {
        QTime t;
        const char* greeting;
    } cases[] = {
        {QTime(0, 0), "GM"},       {QTime(11, 59, 59), "GM"},
        {QTime(12, 0), "GM"},      {QTime(12, 0, 1), "GA"},
        {QTime(17, 59, 59), "GA"}, {QTime(18, 0), "GM"},
        {QTime(18, 0, 1), "GE"},   {QTime(23, 59, 58), "GE"},
        {QTime(23, 59, 59), "GM"}, {QTime(23, 59, 59, 500), "GM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Greeting(c.t), c.greeting) << c.t.toString("hh:mm:ss.zzz").toStdString();
}

TEST(KeyerMacros, LowerCaseMessagesAndEveryOccurrence) {
    const MacroValues v = Values(true, true);
    EXPECT_EQ(ExpandMacros("cq de $m $m test $h", v), "CQ DE S59ABC S59ABC TEST GA");
    // $c, $k and $q are not substituted here, only upper-cased.
    EXPECT_EQ(ExpandMacros("$c $r $n $u $k $q", v), "$C 5NN TT7 JN76TO $K $Q");
    EXPECT_EQ(ExpandMacros(KeyerMessages::Defaults().cw[0], v),
              "CQ CQ TEST DE S59ABC  S59ABC  S59ABC  TEST K");
}

// An empty temporary folder gives an INI file without keys, so Load must return the defaults
// unchanged.
TEST(KeyerMessagesStore, DefaultsAndRoundTrip) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("Ostrelog.ini"));
    const KeyerMessages defaults = KeyerMessages::Load(ini);
    EXPECT_EQ(defaults, KeyerMessages::Defaults());
    EXPECT_EQ(defaults.cw[4], "$C $H $R $N  $R $N / $U  $U BK");
    EXPECT_EQ(defaults.cw[9], "");
    EXPECT_EQ(defaults.voice[9], "message10.wav");

    // The key number is the index plus one: MessageF2 is cw[1] and MessageF10 is voice[9].
    ini.writeString("CWKeyer", "MessageF2", "tu $m");
    ini.writeString("SSBKeyer", "MessageF10", "/tmp/cq.wav");
    KeyerMessages m = KeyerMessages::Load(ini);
    EXPECT_EQ(m.cw[1], "tu $m");
    EXPECT_EQ(m.voice[9], "/tmp/cq.wav");
    EXPECT_EQ(m.cw[0], defaults.cw[0]);
    m.cw[9] = "QRL?";
    m.Save(ini);
    // A second IniFile on the same path reads the file again, so the check covers what Save wrote.
    IniFile again(ini.path());
    EXPECT_EQ(KeyerMessages::Load(again), m);
    EXPECT_EQ(again.readString("CWKeyer", "MessageF10"), "QRL?");
}
