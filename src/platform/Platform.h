#pragma once
#include <QString>
#include <functional>
#include <memory>

class Clock;
class Prompter;
class FileChooser;
class Speaker;
class SerialLine;

// The outside effects the program uses. app/ (and ostrelog-tool) install the real ones;
// tests install doubles. Nothing else creates them.
namespace Platform {
Clock& clock();
Prompter& prompter();
FileChooser& files();
Speaker& speaker();
void setClock(Clock* c);
void setPrompter(Prompter* p);
void setFiles(FileChooser* f);
void setSpeaker(Speaker* s);
// A new serial line (closed): Qt SerialPort unless a test installs its own maker.
std::unique_ptr<SerialLine> newSerialLine();
void setSerialLineMaker(std::function<std::unique_ptr<SerialLine>()> maker);

// The home folder: settings, UserInfo.ini, the call library, Country.dat, Maps/.
// --home DIR, else $OSTRELOG_HOME, else ~/.local/share/Ostrelog. Always ends with "/".
QString homeFolder();
void setHomeFolder(const QString& dir);
// Creates the home folder when missing (the program writes its settings there).
bool makeHomeFolder();
// A shipped data file: the home folder's copy when it has one, else the install's.
QString dataFile(const QString& name);
// <prefix>/share/ostrelog for an installed program, else the source tree's data/.
QString installDataFolder();
QString versionText();  // "1.0.0"
QString revisionText(); // the build's short git revision, empty when built outside git
// "Ostrelog 1.0.0 (git 1a2b3c4d5e)"
QString versionLine(const QString& program = QStringLiteral("Ostrelog"));
} // namespace Platform
