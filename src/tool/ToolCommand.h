#pragma once
#include "platform/Prompter.h"
#include <memory>

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCoreApplication;

// ostrelog-tool commands register themselves from their own source files.
// A command returns the exit code: 0 done, 1 the operation failed, 2 bad arguments.
struct ToolCommand {
    QString name;
    QString usage; // one line, shown by "ostrelog-tool help"
    std::function<int(QStringList& args)> run;
};

class ToolRegistry {
  public:
    static void add(ToolCommand c);
    static const std::vector<ToolCommand>& all();
};

struct ToolRegistration {
    explicit ToolRegistration(ToolCommand c) { ToolRegistry::add(std::move(c)); }
};

// The tool's main program: --home, --yes, --version and the commands this executable holds.
// Help and the commands it lacks go to elsewhere() when given (the light tool runs the full
// one there); else help is printed and an unknown command is a usage error.
int RunTool(QCoreApplication& app, const std::function<int()>& elsewhere);

// Thrown for bad arguments: the message is printed and the tool exits 2.
struct UsageError {
    QString message;
};

// Argument helpers: take "--name VALUE" out of args; a missing required option throws.
std::optional<QString> takeOption(QStringList& args, const QString& name);
QString requireOption(QStringList& args, const QString& name);
// --band with a name of the band table, else a usage error.
QString requireBand(QStringList& args);
bool takeFlag(QStringList& args, const QString& name);
// The next positional argument; throws with "what" when there is none.
QString takePositional(QStringList& args, const QString& what);
// The next positional argument naming a file to read: a usage error (exit 2) when it does not
// exist, is a folder or cannot be read.
QString takeReadableFile(QStringList& args, const QString& what);
// The same check for a path taken otherwise (an option's value).
void requireReadableFile(const QString& path);
// Throws when arguments are left over.
void expectNoMore(const QStringList& args);

void out(const QString& line); // one line on stdout, 8-bit text
void err(const QString& line); // one line on stderr

// Passes questions on and remembers whether one was asked (a refusal without a question
// prints "refused").
class CountingPrompter : public Prompter {
  public:
    explicit CountingPrompter(Prompter& inner) : inner_(inner) {}
    void showMessage(const QString& text) override { inner_.showMessage(text); }
    bool askYesNo(const QString& text) override {
        ++asked;
        return inner_.askYesNo(text);
    }
    std::optional<QString> inputBox(const QString& c, const QString& p, const QString& i) override {
        return inner_.inputBox(c, p, i);
    }
    int asked = 0;

  private:
    Prompter& inner_;
};

class Broadcaster;
// The station's broadcasts for a command that changes the log, as the settings file asks;
// nothing while they are off. What it queued is sent when it goes.
std::unique_ptr<Broadcaster> ToolBroadcaster();

class ContestFile;
// Opens the contest's mirror table as the program does: VHFBaza.dat in the backup folder of
// the options (Ostrelog.ini of the home folder), when it is there.
void openMirrorOfOptions(ContestFile& contest);

struct QsoRecord;
// The lines of "list": the column names, then one line per QSO, tab-separated.
QString listHeaderLine();
QString listLine(const QsoRecord& record);
