// The tests of this program run on a virtual X display of their own, started here before the
// application connects to it.
#include "X11Display.h"

#include <QApplication>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
QString displayWhy;
pid_t xvfb = -1;

// Xvfb picks a free display and writes its number to the pipe once it takes clients.
QString startXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe for Xvfb";
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                          "1024x768x24", "-nolisten",  "tcp",      nullptr};
    const int spawned =
        posix_spawnp(&xvfb, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        xvfb = -1;
        return "Xvfb cannot be started (install xvfb)";
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) return "Xvfb gave no display";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return {};
}
} // namespace

QString X11Display::why() {
    return displayWhy;
}

int main(int argc, char** argv) {
    // Listing the tests needs no display.
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::string(argv[i]) == "--gtest_list_tests";
    displayWhy = listing ? QString("listing only") : startXvfb();
    qputenv("QT_QPA_PLATFORM", displayWhy.isEmpty() ? "xcb" : "offscreen");
    int rc = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return rc;
}
