#pragma once
// A test with a home folder of its own and the platform's doubles (prompter, file chooser and a
// manual clock), installed for the test and taken away after it.
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

struct HomeFixture : ::testing::Test {
    explicit HomeFixture(const QDateTime& now = QDateTime(QDate(2026, 5, 2), QTime(14, 7), Qt::UTC))
        : clock(now) {}
    QTemporaryDir home;
    RecordingPrompter prompter;
    ScriptedFileChooser files;
    ManualClock clock;
    void SetUp() override {
        Platform::setHomeFolder(home.path());
        Platform::setPrompter(&prompter);
        Platform::setFiles(&files);
        Platform::setClock(&clock);
    }
    void TearDown() override {
        Platform::setPrompter(nullptr);
        Platform::setFiles(nullptr);
        Platform::setClock(nullptr);
    }
    QString iniPath() const { return home.filePath("Ostrelog.ini"); }
};
