/*
 * Runs the command-line tool with a temporary home folder and checks its exit code, output lines
 * and error text. The call command splits a call into base call, prefix, digit and country. The
 * country-table command turns a cty.dat-style file into a tab-separated prefix table, which later
 * lookups read through --table or from the home folder.
 */
#include "common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CountryTool, CallShowsBaseCallPrefixAndCountry) {
    QTemporaryDir home;
    // The oe in front and the /p behind are dropped from the base call, which comes out in
    // capitals; prefix and country follow the OE in front, not S51ABC.
    ToolResult r = runTool({"call", "oe/s51abc/p"}, home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(),
              QStringList({"BaseCall: S51ABC", "Prefix: OE0", "Digit: 0", "Country: OE"}));
    // A table that cannot be read is a bad argument.
    r = runTool({"call", "S51ABC", "--table", home.filePath("none.dat")}, home.path());
    // Exit code 2 marks a bad argument, and the error text says the file is missing.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("no such file"));
}

TEST(CountryTool, CountryTableFromCtyDat) {
    QTemporaryDir home;
    const QString cty = home.filePath("cty.dat");
    // Qland lists Q50 with zone overrides and an exact call =Q5ABC/LH; Other's prefix carries a
    // leading *, which the table shows as IARU_Approved 0.
    writeAll(cty, "Qland:  15:  28:  EU:   46.00:   -14.00:    -1.0:  Q5:\r\n"
                  "    Q5,Q50(15)[28],=Q5ABC/LH;\r\n"
                  "Other:  15:  28:  EU:   46.00:   -14.00:    -1.0:  *QX:\r\n"
                  "    QX;\r\n");
    const QString table = home.filePath("Country.dat");
    ToolResult r = runTool({"country-table", cty, table}, home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Three rows are written (Q5, Q50, QX): the exact call makes no row, and the (15)[28]
    // overrides are stripped from Q50.
    EXPECT_EQ(r.lines(), QStringList({"Prefixes: 3"}));
    EXPECT_EQ(readAll(table), "Prefix\tBasePrefix\tIARU_Approved\tCountry\r\n"
                              "Q5\tQ5\t1\tQland\r\n"
                              "Q50\tQ5\t1\tQland\r\n"
                              "QX\tQX\t0\tOther\r\n");
    // Q501AB matches the Q50 row, and that row's BasePrefix Q5 is reported as the country.
    r = runTool({"call", "Q501AB", "--table", table}, home.path());
    EXPECT_TRUE(r.lines().contains("Country: Q5"));
    // A table in the home folder takes the place of the shipped one.
    writeAll(home.filePath("Country.dat"), readAll(table));
    r = runTool({"call", "QX1AB"}, home.path());
    EXPECT_TRUE(r.lines().contains("Country: ")) << r.out.toStdString(); // QX is not approved
    r = runTool({"country", "Q501AB"}, home.path());
    EXPECT_EQ(r.out, "Q5\n");

    writeAll(cty, "nonsense");
    r = runTool({"country-table", cty, table}, home.path());
    // Text not in the cty.dat form gives exit code 1, unlike the 2 of a bad argument.
    EXPECT_EQ(r.exitCode, 1);
}
