#include "tool/ToolCommand.h"

#include <QCoreApplication>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// The full tool lies beside this one in the build folder; installed, it is in the package's
// private folder.
int runFullTool(char** argv) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        err("ostrelog-tool: cannot find the full tool: " + QString::fromStdString(ec.message()));
        return 1;
    }
    const fs::path dir = self.parent_path();
    const fs::path places[] = {
        dir / "ostrelog-tool-full",
        (dir / ".." / OSTRELOG_FULL_TOOL_DIR / "ostrelog-tool-full").lexically_normal()};
    for (const fs::path& full : places) {
        if (access(full.c_str(), X_OK) != 0) continue;
        execv(full.c_str(), argv);
        err(QString("ostrelog-tool: cannot run %1: %2")
                .arg(QString::fromStdString(full.string()), strerror(errno)));
        return 1;
    }
    err(QString("ostrelog-tool: the full tool is missing (%1, %2)")
            .arg(QString::fromStdString(places[0].string()),
                 QString::fromStdString(places[1].string())));
    return 1;
}

} // namespace

// The file and log commands, linked without the GUI, device and network libraries so that
// the tool starts fast; everything else is answered by the full tool, run in this process's
// place with the same arguments and streams.
int main(int argc, char** argv) {
    // Before anything writes (font caches too): a file-size limit fails a write, not the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    // Kept as given: the application may take arguments out of argv.
    std::vector<char*> given(argv, argv + argc + 1);
    const auto full = [&given] { return runFullTool(given.data()); };
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--pictures") == 0 || qstrcmp(argv[i], "map-pictures") == 0)
            return full();
    QCoreApplication app(argc, argv);
    return RunTool(app, full);
}
