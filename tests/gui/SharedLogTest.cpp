// One contest shared by two programs: what the other posts reaches this window's checks.
#include "LogFormFixture.h"

#include <QProcess>

TEST_F(LogFormTest, AnotherProgramsQsoIsADupeAfterTheClockRefresh) {
    for (int contestType : {0, 1}) {
        SCOPED_TRACE(contestType);
        open(contestType); // 432 MHz selected
        ASSERT_EQ(QProcess::execute(OSTRELOG_WRITER_PATH,
                                    {contest.descriptorPath(), "432 MHz", "Q2W", "3"}),
                  0);
        // Three seconds of clock ticks: the shared table is read again.
        for (int tick = 0; tick < 6; ++tick)
            form->clockTick();
        type(form->Call, "Q2W2");
        EXPECT_EQ(form->Duplicate_QSO->text(), "Dupe");
        EXPECT_EQ(form->statusText(), "Dupe! Received QSO number: 0");
        EXPECT_EQ(contest.logTable.current().Call, "Q2W2");
        // Not a dupe on the other band.
        form->Band->setCurrentIndex(0);
        form->Call->clear();
        type(form->Call, "Q2W2");
        EXPECT_EQ(form->Duplicate_QSO->text(), "");
    }
}
