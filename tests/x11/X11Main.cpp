// The tests of this program run on a virtual X display of their own, started here before the
// application connects to it.
#include "X11Display.h"
#include "common/PrivateXvfb.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <string>

namespace {
QString displayWhy;
} // namespace

QString X11Display::why() {
    return displayWhy;
}

int main(int argc, char** argv) {
    // Listing the tests needs no display.
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::string(argv[i]) == "--gtest_list_tests";
    PrivateXvfb xvfb;
    displayWhy = listing ? QString("listing only") : xvfb.start("1024x768x24");
    qputenv("QT_QPA_PLATFORM", displayWhy.isEmpty() ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
