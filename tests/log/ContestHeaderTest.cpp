/*
 * Checks that ContestHeader writes its contest descriptor into an IniFile and reads it back. The
 * tests cover the order of sections and keys, the per-band flags, which fields a load clears when
 * their keys are missing and which it keeps, and the operator and band-comment lists stored as
 * numbered lines. Each test writes inside an inner scope, and a second IniFile opens the same path
 * only after that scope ends. memoText and memoLines, which turn a list of lines into text and
 * back, are tested on their own at the end.
 */
#include "log/ContestHeader.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ContestHeaderTest, SaveWritesSectionsAndKeysInTheirOrder) {
    QTemporaryDir dir;
    ContestHeader h;
    h.TName = "May";
    // bands is indexed from zero while the sections are numbered from one: bands[3] is written as
    // EquipementBand4 and, further down, reads back as the band named 432 MHz.
    h.bands[3].Band = true;
    h.bands[3].SPowe = "750";
    {
        IniFile ini(dir.filePath("c.vhf"));
        h.save(ini);
    }
    const IniFile ini(dir.filePath("c.vhf"));
    // Fifteen band sections follow the two fixed ones whether or not a band is used; only bands[3]
    // was set, yet every section appears.
    QStringList sections{"General", "ResponsibleOperator"};
    for (int n = 1; n <= 15; ++n)
        sections << "EquipementBand" + QString::number(n);
    EXPECT_EQ(ini.sections(), sections);
    EXPECT_EQ(ini.keys("General"),
              QStringList({"TName", "TDateStart", "TDateEnd", "PCall", "PWWL", "PAdr1", "PAdr2",
                           "ContestType", "PClub", "OperatorLines"}));
    EXPECT_EQ(ini.keys("ResponsibleOperator"),
              QStringList({"RName", "RCall", "RAdr1", "RAdr2", "RPoCo", "RCity", "RCoun", "RPhon",
                           "RHBBS"}));
    EXPECT_EQ(ini.keys("EquipementBand4"),
              QStringList({"Band", "PSect", "SPowe", "RX", "TX", "SAnte", "HeightAboveGround",
                           "HeightAboveSea", "CommentLines"}));
    // The Band flag is stored as the text 1 or 0; EquipementBand5 holds 0 because only bands[3]
    // was switched on.
    EXPECT_EQ(ini.readString("EquipementBand4", "Band"), "1");
    EXPECT_EQ(ini.readString("EquipementBand5", "Band"), "0");

    ContestHeader back;
    back.load(ini);
    EXPECT_EQ(back.TName, "May");
    EXPECT_EQ(back.contestBandNames(), QStringList({"432 MHz"}));
    EXPECT_EQ(back.bands[3].SPowe, "750");
}

// Only ContestType and RName exist in the file, so a load must empty the fields whose keys are
// missing (PCall, RCoun) and switch bands off, while RCity, set before the load, must keep its
// value.
TEST(ContestHeaderTest, MissingKeysReadEmptyButTheCityStays) {
    QTemporaryDir dir;
    {
        IniFile ini(dir.filePath("u.ini"));
        ini.writeString("General", "ContestType", "5");
        ini.writeString("ResponsibleOperator", "RName", "Ana");
    }
    ContestHeader h;
    h.PCall = "S50X";
    h.RCoun = "Slovenia";
    h.RCity = "Kranj";
    h.bands[2].Band = true;
    h.load(IniFile(dir.filePath("u.ini")));
    EXPECT_EQ(h.PCall, "");
    EXPECT_EQ(h.RName, "Ana");
    EXPECT_EQ(h.RCoun, "");
    EXPECT_EQ(h.RCity, "Kranj");
    EXPECT_FALSE(h.bands[2].Band);
    EXPECT_EQ(h.ContestType, 5);
    EXPECT_EQ(h.scoringType(), 1);
}

// The operator list and the band comments live in the descriptor under keys of their own;
// a file without them (older, or a new contest's) leaves what the operator typed.
TEST(ContestHeaderTest, OperatorsAndCommentsRoundTrip) {
    struct Case {
        const char* name;
        QString operators;
        QString comments;
    };
    // The cases use text a line format could split or confuse: semicolons and spaces inside a
    // line, brackets and an equals sign as an INI file uses them, empty lines at the start, inside
    // and at the end, and no text at all.
    const Case cases[] = {
        {"two operators, two comment lines", "Q9AB;Q9CD\nQ9EF", "Rain\nQRM from a beacon"},
        {"empty lines inside and at the end", "Q9AB\n\nQ9EF", "\nlate start\n\n"},
        {"one line with separators and spaces", "Q9AB ; Q9CD", "[Remarks] = ok"},
        {"nothing at all", "", ""},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("c.vhf");
        ContestHeader h;
        h.Operators = c.operators;
        h.bands[2].Comments = c.comments;
        {
            IniFile ini(path);
            h.save(ini);
        }
        ContestHeader back;
        // The stale values show whether load replaces the text: cases with lines must overwrite
        // it, and the empty case must clear it because save wrote empty lists.
        back.Operators = "stale";
        back.bands[2].Comments = "stale";
        back.bands[3].Comments = "stale";
        back.load(IniFile(path));
        EXPECT_EQ(back.Operators, c.operators) << c.name;
        EXPECT_EQ(back.bands[2].Comments, c.comments) << c.name;
        EXPECT_EQ(back.bands[3].Comments, "") << c.name; // stored empty, so emptied
    }
}

TEST(ContestHeaderTest, ShorterListsLeaveNoOldLinesAndOldFilesKeepTheText) {
    QTemporaryDir dir;
    const QString path = dir.filePath("c.vhf");
    ContestHeader h;
    // Three operator lines and two comment lines are saved, then one and none through the same
    // IniFile; the second save must delete the numbered keys Operator2, Operator3 and Comment1
    // that it no longer writes.
    h.setOperatorLines({"Q9AB", "Q9CD", "Q9EF"});
    h.setCommentLines(4, {"a", "b"});
    {
        IniFile ini(path);
        h.save(ini);
        h.setOperatorLines({"Q9XY"});
        h.setCommentLines(4, {});
        h.save(ini);
    }
    const IniFile ini(path);
    // OperatorLines holds the number of lines as text.
    EXPECT_EQ(ini.readString("General", "OperatorLines"), "1");
    EXPECT_EQ(ini.readString("General", "Operator1"), "Q9XY");
    EXPECT_FALSE(ini.valueExists("General", "Operator2"));
    EXPECT_FALSE(ini.valueExists("General", "Operator3"));
    EXPECT_FALSE(ini.valueExists("EquipementBand4", "Comment1"));
    ContestHeader back;
    back.load(ini);
    EXPECT_EQ(back.operatorLines(), QStringList({"Q9XY"}));
    EXPECT_EQ(back.commentLines(4), QStringList());

    // A descriptor written before the lists were stored: the header keeps its text.
    {
        // Only PCall and a band flag are written, with no OperatorLines or CommentLines keys, so
        // load must leave Operators and the band comments as they were.
        IniFile old(dir.filePath("old.vhf"));
        old.writeString("General", "PCall", "Q9OLD");
        old.writeString("EquipementBand4", "Band", "1");
    }
    ContestHeader kept;
    kept.Operators = "Q9AB\nQ9CD";
    kept.bands[3].Comments = "typed";
    kept.load(IniFile(dir.filePath("old.vhf")));
    EXPECT_EQ(kept.PCall, "Q9OLD");
    EXPECT_EQ(kept.Operators, "Q9AB\nQ9CD");
    EXPECT_EQ(kept.bands[3].Comments, "typed");
}

TEST(ContestHeaderTest, MemoTextAndItsLines) {
    struct Case {
        QString text;
        QStringList lines;
    };
    // memoLines splits on either \n or \r\n, and a final line break adds no empty line: S51A\n
    // gives just S51A, and empty text gives no lines.
    const std::vector<Case> cases{{"", {}},
                                  {"S51A", {"S51A"}},
                                  {"S51A\nS52B", {"S51A", "S52B"}},
                                  {"S51A\n", {"S51A"}},
                                  {"S51A\r\nS52B", {"S51A", "S52B"}}};
    for (const Case& c : cases)
        EXPECT_EQ(ContestHeader::memoLines(c.text), c.lines) << c.text.toStdString();
    // Lines survive the way through the text, empty ones too.
    const std::vector<QStringList> lists{{}, {""}, {"", ""}, {"a", ""}, {"a", "", "b"}};
    // memoText must produce text that memoLines turns back into the same list, so {} and {""} must
    // give different text, as must {"a", ""} and {"a"}.
    for (const QStringList& l : lists)
        EXPECT_EQ(ContestHeader::memoLines(ContestHeader::memoText(l)), l);
}

} // namespace
