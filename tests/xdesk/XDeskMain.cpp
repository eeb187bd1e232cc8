// The tool windows under a real X server: an Xvfb started here
// and stopped when the tests end. Exits 77 (skipped) where no X server can start.
#include "common/PrivateXvfb.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    PrivateXvfb xvfb;
    if (const QString why = xvfb.start("1824x768x24"); !why.isEmpty()) {
        std::printf("skipped: %s\n", qPrintable(why));
        return 77;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
