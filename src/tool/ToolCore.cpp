// Command-line access to the contest domain rules: bands, locators, callsigns, countries.
// Each rule command prints exactly one line, so that scripts can compare it directly.
#include "ToolCommand.h"

#include "core/Bands.h"
#include "core/Callsign.h"
#include "core/Locator.h"
#include "library/Country.h"
#include "library/Prefix.h"
#include "platform/Text8.h"

#include <QFile>

namespace {
double takeNumber(QStringList& args, const QString& what) {
    const QString text = takePositional(args, what);
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) throw UsageError{what + " is not a number: " + text};
    return v;
}

// The shipped country table, or the one named by --table; nothing (after telling why) when
// it cannot be read.
std::optional<CountryTable> countryTable(const std::optional<QString>& path) {
    // A --table file is checked first, so a missing or unreadable path is a usage error. After
    // that, a load that yields no table fails. An empty shipped table also fails, but an empty
    // --table file is accepted.
    if (path) requireReadableFile(*path);
    QString error;
    std::optional<CountryTable> table =
        path ? CountryTable::load(*path, &error) : CountryTable::loadShipped(&error);
    if (!table || (!path && table->isEmpty())) {
        // Without a loader message the generic "no country table" is printed.
        err(error.isEmpty() ? QStringLiteral("no country table") : error);
        return std::nullopt;
    }
    return table;
}

const ToolRegistration band{{
    "band",
    "band KHZ                      the band holding the frequency, or an empty line",
    [](QStringList& args) {
        const double kHz = takeNumber(args, "frequency in kHz");
        expectNoMore(args);
        out(BandOfFrequency(kHz));
        return 0;
    },
}};

const ToolRegistration qrb{{
    "qrb",
    "qrb FROM TO                   distance in km and beam heading: \"1 361\" without geometry",
    [](QStringList& args) {
        const QString from = takePositional(args, "home locator");
        const QString to = takePositional(args, "other locator");
        expectNoMore(args);
        // Distance and azimuth share one line, separated by a single space.
        out(QString::number(Distance(from, to)) + ' ' + QString::number(Azimuth(from, to)));
        return 0;
    },
}};

const ToolRegistration basecall{{
    "basecall",
    "basecall CALL                 the base call the dupe check compares",
    [](QStringList& args) {
        // The call is upper-cased first, so "s59abc" and "S59ABC" give the same base call.
        const QString c = takePositional(args, "callsign").toUpper();
        expectNoMore(args);
        out(BaseCall(c));
        return 0;
    },
}};

const ToolRegistration prefix{{
    "prefix",
    "prefix CALL                   prefix and call-area digit (\"0\" when it ends in none)",
    [](QStringList& args) {
        const QString c = takePositional(args, "callsign").toUpper();
        expectNoMore(args);
        const CallPrefix p = CountryPrefixOfCall(c);
        out(p.prefix + ' ' + p.digit);
        return 0;
    },
}};

const ToolRegistration country{{
    "country",
    "country CALL [--table FILE]   the base prefix of the call's country, or an empty line",
    [](QStringList& args) {
        // --table is taken out before the positional argument, so neither its name nor its value
        // can be mistaken for the callsign.
        const std::optional<QString> path = takeOption(args, "--table");
        const QString c = takePositional(args, "callsign").toUpper();
        expectNoMore(args);
        // The table is loaded only after every argument check, so usage errors (exit 2) are
        // reported before a read failure (exit 1).
        const auto table = countryTable(path);
        if (!table) return 1;
        out(table->basePrefix(c));
        return 0;
    },
}};

const ToolRegistration call{{
    "call",
    "call CALL [--table FILE]      base call, prefix, call-area digit and country base prefix",
    [](QStringList& args) {
        const std::optional<QString> path = takeOption(args, "--table");
        const QString c = takePositional(args, "callsign").toUpper();
        expectNoMore(args);
        const auto table = countryTable(path);
        if (!table) return 1;
        // One labelled line each for base call, prefix, digit and country, all derived from the
        // same upper-cased call.
        const CallPrefix p = CountryPrefixOfCall(c);
        out("BaseCall: " + BaseCall(c));
        out("Prefix: " + p.prefix);
        out("Digit: " + p.digit);
        out("Country: " + table->basePrefix(c));
        return 0;
    },
}};

const ToolRegistration countryTableCommand{{
    "country-table",
    "country-table CTY OUT         write a country table (Country.dat) from a cty.dat file",
    [](QStringList& args) {
        // takeReadableFile already rejects a missing, folder or unreadable path with exit 2, but
        // open() can still fail, and that gives exit 1.
        const QString ctyPath = takeReadableFile(args, "cty.dat file");
        const QString outPath = takePositional(args, "output file");
        expectNoMore(args);
        QFile file(ctyPath);
        if (!file.open(QIODevice::ReadOnly)) {
            err("Cannot open " + ctyPath + ": " + file.errorString());
            return 1;
        }
        QString error;
        // The file is read as 8-bit text; fromCtyDat gives no table, with a message, when the text
        // cannot be parsed.
        const auto table = CountryTable::fromCtyDat(Text8::decode(file.readAll()), &error);
        if (!table) {
            err(ctyPath + ": " + error);
            return 1;
        }
        if (!table->save(outPath, &error)) {
            err(error);
            return 1;
        }
        // On success the one stdout line is the number of prefix records written.
        out("Prefixes: " + QString::number(table->records().size()));
        return 0;
    },
}};
} // namespace
