/*
 * Spawns Xvfb with -displayfd set to the write end of a pipe, reads the display number it writes
 * there and points DISPLAY at it; the destructor sends SIGTERM and reaps the process.
 */
#include "PrivateXvfb.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

QString PrivateXvfb::start(const char* screen) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe for Xvfb";
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                          screen, "-nolisten",  "tcp",      nullptr};
    const int spawned =
        posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ);
    // Closed here so that read() sees end of file if Xvfb exits without writing.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        pid_ = -1;
        return "Xvfb cannot be started (install xvfb)";
    }
    // Xvfb writes its display number once it takes clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    // Each byte waits at most 20 s; the loop also ends at a newline or end of file.
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) return "Xvfb gave no display";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return {};
}

PrivateXvfb::~PrivateXvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}
