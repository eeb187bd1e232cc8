#include "tool/ToolCommand.h"

#include <QApplication>
#include <csignal>
#include <memory>

namespace {

// Pictures need fonts, which only a GUI application has, and the statistics charts are
// widgets; all are drawn off-screen. Other commands stay free of a display.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const bool charts = qstrcmp(argv[i], "--pictures") == 0;
        if (!charts && qstrcmp(argv[i], "map-pictures") != 0) continue;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (charts) return std::make_unique<QApplication>(argc, argv);
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

// Every command, the device, network and picture ones included.
int main(int argc, char** argv) {
    // Before anything writes (font caches too): a file-size limit fails a write, not the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    const auto app = makeApplication(argc, argv);
    return RunTool(*app, {});
}
