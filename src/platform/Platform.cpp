/*
 * Holds the services the whole process shares (clock, prompter, file chooser, speaker) as pointers
 * that tests can swap, and works out the folders the program reads and writes. Each pointer starts
 * at a built-in default, and passing null to its setter restores that default. The home folder
 * comes from the environment at first use unless it was set, and always ends in "/"; dataFile
 * looks there before the installed data folder.
 */
#include "Platform.h"

#include "Clock.h"
#include "FileChooser.h"
#include "Prompter.h"
#include "Speaker.h"

#if __has_include("BuildRevision.h")
#include "BuildRevision.h"
#else
// Without a revision header the revision is empty, and versionLine then leaves out the "(git …)"
// part.
#define OSTRELOG_GIT_REVISION ""
#endif

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
SystemClock systemClock;
RecordingPrompter fallbackPrompter;
ScriptedFileChooser fallbackFiles;
SilentSpeaker silentSpeaker;

Clock* theClock = &systemClock;
Prompter* thePrompter = &fallbackPrompter;
FileChooser* theFiles = &fallbackFiles;
Speaker* theSpeaker = &silentSpeaker;
QString theHome;

QString withSlash(QString dir) {
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    // cleanPath drops a trailing slash except on the root, so "/tmp/x/" comes back as "/tmp/x/"
    // and "/" keeps its single slash.
    return dir.endsWith('/') ? dir : dir + '/';
}
} // namespace

namespace Platform {
Clock& clock() {
    return *theClock;
}
Prompter& prompter() {
    return *thePrompter;
}
FileChooser& files() {
    return *theFiles;
}
Speaker& speaker() {
    return *theSpeaker;
}
void setClock(Clock* c) {
    theClock = c ? c : &systemClock;
}
void setPrompter(Prompter* p) {
    thePrompter = p ? p : &fallbackPrompter;
}
void setFiles(FileChooser* f) {
    theFiles = f ? f : &fallbackFiles;
}
void setSpeaker(Speaker* s) {
    theSpeaker = s ? s : &silentSpeaker;
}

QString homeFolder() {
    if (theHome.isEmpty()) {
        // OSTRELOG_HOME, when set and not empty, replaces the default folder under the user's
        // home.
        QString dir = qEnvironmentVariable("OSTRELOG_HOME");
        if (dir.isEmpty()) dir = QDir::homePath() + "/.local/share/Ostrelog";
        setHomeFolder(dir);
    }
    return theHome;
}

void setHomeFolder(const QString& dir) {
    // Made only when something is written there (makeHomeFolder, or a writer's own mkpath):
    // a command that only reads leaves no folder behind.
    theHome = withSlash(dir);
}

bool makeHomeFolder() {
    return QDir().mkpath(homeFolder());
}

QString installDataFolder() {
    // An installed program keeps its data in <prefix>/share/ostrelog beside <prefix>/bin (the
    // full tool lives in <prefix>/lib/ostrelog); only a program run from its build folder reads
    // the source tree's data/.
    static const QString folder = [] {
        const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
        const bool inLib = exe.absolutePath().endsWith(QLatin1String("/lib/ostrelog"));
        const QString installed =
            exe.absolutePath() + (inLib ? "/../../share/ostrelog" : "/../share/ostrelog");
        // Worked out once per run. A program in /usr/bin finds /usr/share/ostrelog, and so does
        // one in /usr/lib/ostrelog; when /proc/self/exe cannot be resolved, the build's
        // OSTRELOG_DATA_DIR is used.
        if (!exe.filePath().isEmpty() && QFileInfo(installed).isDir())
            return QDir::cleanPath(installed);
        return QStringLiteral(OSTRELOG_DATA_DIR);
    }();
    return folder;
}

QString dataFile(const QString& name) {
    const QString own = homeFolder() + name;
    // A copy of the file in the home folder takes the place of the installed one.
    if (QFileInfo::exists(own)) return own;
    return installDataFolder() + "/" + name;
}

QString versionText() {
    return QStringLiteral(OSTRELOG_VERSION);
}

QString revisionText() {
    return QStringLiteral(OSTRELOG_GIT_REVISION);
}

QString versionLine(const QString& program) {
    const QString rev = revisionText();
    return program + " " + versionText() + (rev.isEmpty() ? QString() : " (git " + rev + ")");
}
} // namespace Platform
