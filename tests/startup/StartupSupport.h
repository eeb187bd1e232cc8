#pragma once
// What the start-up tests share: a look at the process's memory maps, and a contest that the
// main window reopens.
#include "log/ContestFile.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Whether a library whose file name holds these letters is mapped into this process.
inline bool mapped(const char* library) {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// A 144 MHz contest in the home folder, named in the settings as the last one opened.
inline void ReopenedContest(const QString& home) {
    const QString path = QDir(home).filePath("c.vhf");
    ContestFile c;
    ASSERT_TRUE(c.create(path));
    ASSERT_TRUE(c.open(path));
    c.header.PCall = "Q9ABC";
    c.header.PWWL = "JN75DS";
    c.header.bands[2].Band = true; // 144 MHz
    c.writeDescriptor();
    IniFile(QDir(home).filePath("Ostrelog.ini")).writeString("Main", "LastOpened", path);
}
