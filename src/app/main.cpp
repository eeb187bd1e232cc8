/*
 * Starts the program: reads an optional home folder, registers the clock, prompter, file chooser
 * and speaker with Platform, and keeps the start-up window up while the main window is built, then
 * runs the event loop. The registered services live on main's stack, so they are unregistered
 * before main returns.
 */
#include "app/gui/OstrelogUnit.h"
#include "app/gui/UvodUnit.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/gui/QtPlatform.h"
#include "platform/gui/SoundSpeaker.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A file-size limit fails a write with its reason instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const QStringList args = app.arguments();
    const int home = args.indexOf("--home");
    // A "--home" with nothing after it is ignored, and the default home folder stays.
    if (home >= 0 && home + 1 < args.size()) Platform::setHomeFolder(args[home + 1]);
    Platform::makeHomeFolder();

    SystemClock clock;
    QtPrompter prompter;
    QtFileChooser files;
    SoundSpeaker speaker;
    Platform::setClock(&clock);
    Platform::setPrompter(&prompter);
    Platform::setFiles(&files);
    Platform::setSpeaker(&speaker);

    T_Uvod splash;
    splash.showAndPaint();
    splash.advance();
    QApplication::setApplicationName("Ostrelog");

    int rc = 0;
    {
        T_Ostrelog main;
        if (args.contains("--test-menu")) main.showTestMenu();
        splash.advance();
        main.show();
        // Up until the main window is on the screen.
        splash.finish(&main);
        rc = app.exec();
    }
    Platform::setPrompter(nullptr);
    Platform::setFiles(nullptr);
    Platform::setSpeaker(nullptr);
    Platform::setClock(nullptr);
    return rc;
}
