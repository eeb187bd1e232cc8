// Contest file commands: new, info, list, header.
#include "ToolCommand.h"

#include "core/Bands.h"
#include "log/ContestFile.h"

#include <QFileInfo>
#include <map>

namespace {
// Pairs an option name with the ContestHeader member it fills, so runNew sets every general field
// in one loop.
struct HeaderOption {
    const char* option;
    QString ContestHeader::*field;
};
const std::vector<HeaderOption> generalOptions{
    {"--name", &ContestHeader::TName},          {"--date-start", &ContestHeader::TDateStart},
    {"--date-end", &ContestHeader::TDateEnd},   {"--adr1", &ContestHeader::PAdr1},
    {"--adr2", &ContestHeader::PAdr2},          {"--club", &ContestHeader::PClub},
    {"--operators", &ContestHeader::Operators}, {"--rname", &ContestHeader::RName},
    {"--rcall", &ContestHeader::RCall},         {"--radr1", &ContestHeader::RAdr1},
    {"--radr2", &ContestHeader::RAdr2},         {"--rpoco", &ContestHeader::RPoCo},
    {"--rcity", &ContestHeader::RCity},         {"--rcoun", &ContestHeader::RCoun},
    {"--rphon", &ContestHeader::RPhon},         {"--rhbbs", &ContestHeader::RHBBS},
};
// The same pairing for per-band equipment fields; runNew copies each given value into every band
// chosen by --bands.
struct EquipmentOption {
    const char* option;
    QString BandEquipment::*field;
};
const std::vector<EquipmentOption> equipmentOptions{
    {"--section", &BandEquipment::PSect},
    {"--power", &BandEquipment::SPowe},
    {"--rx", &BandEquipment::RX},
    {"--tx", &BandEquipment::TX},
    {"--antenna", &BandEquipment::SAnte},
    {"--height-ground", &BandEquipment::HeightAboveGround},
    {"--height-sea", &BandEquipment::HeightAboveSea},
};

QString readablePath(QStringList& args) {
    return takeReadableFile(args, "contest file");
}

// Every argument is parsed and checked before the disk is touched, so a usage error (exit 2) never
// leaves a half-made contest behind.
int runNew(QStringList& args) {
    const QString path = takePositional(args, "contest file");
    ContestHeader h;
    h.PCall = requireOption(args, "--call").toUpper();
    h.PWWL = requireOption(args, "--locator").toUpper();
    const QString bands = requireOption(args, "--bands");
    const QString type = takeOption(args, "--type").value_or("0");
    if (type != "0" && type != "1") throw UsageError{"--type must be 0 or 1"};
    h.ContestType = type.toInt();
    // "144 MHz; 432 MHz" splits on ';' into two trimmed names; BandPosition is 1-based, so a
    // position of n marks bands[n-1], and anything below 1 is unknown.
    for (const QString& b : bands.split(';', Qt::SkipEmptyParts)) {
        const int n = BandPosition(b.trimmed());
        if (n < 1) throw UsageError{"unknown band: " + b};
        h.bands[size_t(n - 1)].Band = true;
    }
    // A value such as ";" leaves no piece after splitting, so no band is marked.
    if (h.contestBandNumbers().isEmpty()) throw UsageError{"--bands names no band"};
    for (const auto& o : generalOptions)
        if (auto v = takeOption(args, o.option)) h.*o.field = *v;
    // This runs after the bands are marked, because contestBandNumbers() decides which bands
    // receive the equipment values.
    for (const auto& o : equipmentOptions)
        if (auto v = takeOption(args, o.option))
            for (int n : h.contestBandNumbers())
                h.bands[size_t(n - 1)].*o.field = *v;
    expectNoMore(args);
    // The parent folder must exist and the path itself must not be a folder; both are usage
    // errors, not failures.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw UsageError{"no such folder: " + QFileInfo(path).absolutePath()};

    if (QFileInfo(path).isDir()) throw UsageError{"is a folder, not a file: " + path};

    ContestFile contest;
    // Either step failing gives exit 1; the header is assigned only once the file is open.
    if (!contest.create(path) || !contest.open(path)) return 1;
    contest.header = h;
    if (!contest.writeDescriptor()) {
        // The empty contest exists but without its header: say so rather than pass it off.
        out(contest.descriptorError());
        return 1;
    }
    return 0;
}

// Prints the descriptor's Program Version and TableVersion, then the QSO count of each band. Known
// bands come in band-table order, keyed by position, and names that map to the same position are
// summed. Names with no position follow in text order.
int runInfo(QStringList& args) {
    const QString path = readablePath(args);
    expectNoMore(args);
    ContestFile contest;
    if (!contest.open(path)) {
        // The reason was already told; an unopened contest without one says so.
        return 1;
    }
    out("Version=" + contest.descriptor()->readString("Program", "Version"));
    out("TableVersion=" + contest.descriptor()->readString("Program", "TableVersion"));
    std::map<int, int> perBand;
    std::map<QString, int> unknown;
    for (const auto& [band, count] : contest.searchTable.bandCounts()) {
        const int n = BandPosition(band);
        if (n > 0)
            perBand[n] += count;
        else
            unknown[band] += count;
    }
    // BandName(n) prints the band table's own name, whatever spelling the stored rows used.
    for (auto [n, count] : perBand)
        out(BandName(n) + "=" + QString::number(count));
    for (const auto& [band, count] : unknown)
        out(band + "=" + QString::number(count));
    return 0;
}

// The header line is printed even when the filter matches no rows; the rows are read once in table
// order, since the index name is empty.
int runList(QStringList& args) {
    const QString path = readablePath(args);
    const auto band = takeOption(args, "--band");
    expectNoMore(args);
    ContestFile contest;
    if (!contest.open(path)) return 1;
    LogCursor& c = contest.tekmovanjeTable;
    c.setReadOnce(true);
    c.setIndex("");
    // With --band B only rows whose Band equals B are listed; without it every band is listed.
    if (band) c.setFilter("Band=" + *band);
    out(listHeaderLine());
    c.forEachRow([](const QsoRecord& r) { out(listLine(r)); });
    return 0;
}

// Prints every descriptor key except the Program section. General and ResponsibleOperator keys
// print as key=value; a key K of any other section S prints as S.K=value.
int runHeader(QStringList& args) {
    const QString path = readablePath(args);
    expectNoMore(args);
    ContestFile contest;
    if (!contest.open(path)) return 1;
    // The descriptor as written, section by section; band keys carry their section's name.
    IniFile& ini = *contest.descriptor();
    for (const QString& section : ini.sections()) {
        if (section == "Program") continue;
        const bool plain = section == "General" || section == "ResponsibleOperator";
        for (const QString& key : ini.keys(section))
            out((plain ? key : section + "." + key) + "=" + ini.readString(section, key));
    }
    return 0;
}

// Each registration object adds its command to ToolRegistry while static objects are constructed,
// before RunTool looks anything up.
const ToolRegistration registerNew{
    {"new",
     "new FILE.vhf --call C --locator L --bands \"144 MHz;432 MHz\" [--type 0|1] [header "
     "options: --name --date-start --date-end --adr1 --adr2 --club --operators --rname --rcall "
     "--radr1 --radr2 --rpoco --rcity --rcoun --rphon --rhbbs --section --power --rx --tx "
     "--antenna --height-ground --height-sea]",
     runNew}};
const ToolRegistration registerInfo{{"info", "info FILE.vhf", runInfo}};
const ToolRegistration registerList{{"list", "list FILE.vhf [--band B]", runList}};
const ToolRegistration registerHeader{{"header", "header FILE.vhf", runHeader}};
} // namespace
