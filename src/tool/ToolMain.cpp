/*
 * Holds the command registry, the argument helpers, the output functions and RunTool, the entry
 * point that dispatches a command. Registrations fill the registry through ToolRegistry::add.
 * RunTool installs a console prompter and the system clock, takes --home and --yes from anywhere
 * in the arguments, then looks up the first remaining word as a command. Each helper removes what
 * it consumes from the list, so expectNoMore can report leftovers. A UsageError thrown anywhere in
 * a command ends on stderr with exit code 2.
 */
#include "ToolCommand.h"

#include "core/Bands.h"

#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "platform/Text8.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <csignal>
#include <cstdio>

namespace {
// A function-local static is built on its first call, so it exists whenever the first add runs,
// whatever order the registrations are made in.
std::vector<ToolCommand>& registry() {
    static std::vector<ToolCommand> r;
    return r;
}

// The tool answers questions on the command line: messages go to stdout.
class ConsolePrompter : public Prompter {
  public:
    void showMessage(const QString& text) override { out(text); }
    // With --yes the question is not printed and the answer is yes; without it, the question is
    // printed and the answer is no.
    bool askYesNo(const QString& text) override {
        if (!yes) out(text);
        return yes;
    }
    // Never supplies input, so a caller always gets an empty optional.
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool yes = false;
};

void printHelp() {
    out("usage: ostrelog-tool [--home DIR] COMMAND ...");
    out("       ostrelog-tool --version");
    for (const ToolCommand& c : registry())
        out("  " + c.usage);
}
} // namespace

void ToolRegistry::add(ToolCommand c) {
    registry().push_back(std::move(c));
}
const std::vector<ToolCommand>& ToolRegistry::all() {
    return registry();
}

// Takes the first occurrence of the name and the word after it, removing both:
// ["a.vhf","--band","2m"] returns "2m" and leaves ["a.vhf"]. The value is taken as it is, even if
// it starts with "--". A name in last place is a usage error.
std::optional<QString> takeOption(QStringList& args, const QString& name) {
    const int i = args.indexOf(name);
    if (i < 0) return std::nullopt;
    if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
    QString v = args[i + 1];
    args.remove(i, 2);
    return v;
}

QString requireOption(QStringList& args, const QString& name) {
    auto v = takeOption(args, name);
    if (!v) throw UsageError{"missing " + name};
    return *v;
}

QString requireBand(QStringList& args) {
    const QString band = requireOption(args, "--band");
    if (!FindBand(band)) throw UsageError{"unknown band: " + band};
    return band;
}

// Removes every copy of the flag; true if there was at least one.
bool takeFlag(QStringList& args, const QString& name) {
    return args.removeAll(name) > 0;
}

// Takes the first word not starting with "--"; a single-dash word such as "-o" counts, so callers
// take their options first.
QString takePositional(QStringList& args, const QString& what) {
    for (int i = 0; i < args.size(); ++i)
        if (!args[i].startsWith("--") || args[i] == "-") return args.takeAt(i);
    throw UsageError{"missing " + what};
}

// Checked in order: existence, then not a folder, then readable, each with its own message.
void requireReadableFile(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists()) throw UsageError{"no such file: " + path};
    if (fi.isDir()) throw UsageError{"is a folder, not a file: " + path};
    if (!fi.isReadable()) throw UsageError{"cannot read " + path};
}

QString takeReadableFile(QStringList& args, const QString& what) {
    QString path = takePositional(args, what);
    requireReadableFile(path);
    return path;
}

void expectNoMore(const QStringList& args) {
    if (!args.isEmpty()) throw UsageError{"unexpected argument: " + args.first()};
}

// stdout text is encoded by Text8, while err uses the local 8-bit encoding.
void out(const QString& line) {
    const QByteArray b = Text8::encode(line) + '\n';
    fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
}

void err(const QString& line) {
    const QByteArray b = line.toLocal8Bit() + '\n';
    fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stderr);
}

int RunTool(QCoreApplication& app, const std::function<int()>& elsewhere) {
    // The program name is dropped, so args holds only the user's words.
    QStringList args = app.arguments().mid(1);
    // A file-size limit must fail the write with its reason, not kill the tool half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    // Static, so the prompter and clock outlive RunTool while Platform still points at them.
    static ConsolePrompter prompter;
    static SystemClock clock;
    Platform::setPrompter(&prompter);
    Platform::setClock(&clock);
    try {
        // Global options are removed before dispatch, so they may stand before or after the
        // command name.
        if (auto home = takeOption(args, "--home")) Platform::setHomeFolder(*home);
        prompter.yes = takeFlag(args, "--yes");
        // A hook given by the caller takes over help; otherwise a bare call gets exit code 2,
        // while an asked-for help gets 0.
        if (args.isEmpty() || args.first() == "help" || args.first() == "--help") {
            if (elsewhere) return elsewhere();
            printHelp();
            return args.isEmpty() ? 2 : 0;
        }
        if (args.first() == "--version") {
            out(Platform::versionLine("ostrelog-tool"));
            return 0;
        }
        const QString name = args.takeFirst();
        for (const ToolCommand& c : registry())
            if (c.name == name) {
                const int rc = c.run(args);
                // stdout is flushed before returning the command's own exit code.
                fflush(stdout);
                return rc;
            }
        // An unknown name goes to the hook if there is one, else it is a usage error.
        if (elsewhere) return elsewhere();
        throw UsageError{"unknown command: " + name};
    } catch (const UsageError& e) {
        err("ostrelog-tool: " + e.message);
        return 2;
    }
}
