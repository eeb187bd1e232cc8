/*
 * Checks IniFile, which keeps section and key values. Sections and keys stay in the order they
 * were first written, and their names compare without regard to case. Every write reaches the disk
 * at once unless a Batch is open. Bytes above 0x7F round-trip through Text8, input that cannot be
 * read gives defaults, and a write the system refuses leaves the old file in place and reports
 * why.
 */
#include "platform/IniFile.h"
#include "common/TestSupport.h"
#include "platform/Text8.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(IniFile, KeepsOrderOfFirstWritingAndWritesThrough) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    IniFile ini(path);
    ini.writeString("Program", "Version", "Ostrelog V1.0");
    ini.writeInteger("Program", "ActiveBand", 3);
    ini.writeBool("General", "Flag", true);
    // The value is replaced, but the spelling of the first write stays, as the expected
    // "[Program]\r\nVersion=X" shows.
    ini.writeString("program", "version", "X"); // same key, other case: keeps its place
    // CRLF line ends, "1" for true, and an empty line after every section, including the last one.
    EXPECT_EQ(readAll(path),
              "[Program]\r\nVersion=X\r\nActiveBand=3\r\n\r\n[General]\r\nFlag=1\r\n\r\n");
    IniFile again(path);
    EXPECT_EQ(again.readInteger("PROGRAM", "activeband", 7), 3);
    EXPECT_TRUE(again.readBool("General", "Flag"));
    EXPECT_EQ(again.readString("General", "Missing", "def"), "def");
    EXPECT_EQ(again.readInteger("General", "Missing", -5), -5);
}

TEST(IniFile, BatchWritesOnceAndKeepsEveryByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath("b.ini");
    IniFile ini(path);
    // The bytes at and above 0x80 must come back byte for byte in the file.
    const QString text = Text8::decode("\xC8\xE6\xF0 \x80 \x81");
    {
        // While the Batch lives, not even the file is created; leaving the braces destroys it and
        // writes the file once.
        IniFile::Batch batch(ini);
        ini.writeString("S", "K", text);
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_EQ(readAll(path), QByteArray("[S]\r\nK=\xC8\xE6\xF0 \x80 \x81\r\n\r\n"));
}

TEST(IniFile, GarbageGivesDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath("c.ini");
    // The length is given because the data begin with a NUL, which would end a plain C string at
    // once.
    writeAll(path, QByteArray("\x00\x01\xFF=\n=x\nnokey\n[", 12));
    IniFile ini(path);
    EXPECT_EQ(ini.readString("Program", "Version"), "");
}

TEST(IniFile, AWriteTheSystemRefusesKeepsTheFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    IniFile ini(path);
    ini.writeString("Program", "Version", "Ostrelog V1.0");
    ASSERT_TRUE(ini.ok());
    const QByteArray before = readAll(path);
    // A folder stands where the new text is written before it replaces the file.
    ASSERT_TRUE(QDir().mkpath(path + ".tmp~"));
    ini.writeString("Program", "Version", "changed");
    EXPECT_FALSE(ini.ok());
    EXPECT_EQ(ini.error(), "Cannot write " + path + ": Is a directory");
    EXPECT_EQ(readAll(path), before);
    QDir(path + ".tmp~").removeRecursively();
    // Once the folder is gone, the next write succeeds and also carries the refused change, so
    // that value was kept in memory.
    ini.writeString("Program", "Other", "1");
    EXPECT_TRUE(ini.ok());
    EXPECT_EQ(IniFile(path).readString("Program", "Version"), "changed");
}

TEST(IniFile, ReadFromBytesAndWrittenBackTheSame) {
    const QByteArray text =
        "[Program]\r\nVersion=Ostrelog V1.0\r\n\r\n[General]\r\nTName=a=b\r\n\r\n";
    // Reading accepts LF line ends, ';' comments and spaces around '='. Only the first '=' splits
    // a line, a repeated key keeps its first value, and toBytes writes the normalised form.
    IniFile ini = IniFile::fromBytes("; comment\n[Program]\nVersion = Ostrelog V1.0\n[General]\n"
                                     "TName=a=b\nTName=second is ignored\n");
    EXPECT_EQ(ini.toBytes(), text);
    EXPECT_EQ(ini.path(), "");
    // With no path there is no file to write, and ok() stays true.
    ini.writeString("General", "PCall", "Q9A"); // kept in memory only
    EXPECT_TRUE(ini.ok());
    EXPECT_EQ(ini.readString("General", "PCall"), "Q9A");
}
