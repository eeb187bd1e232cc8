/*
 * Reads and writes a ContestHeader from an IniFile group by group: General, ResponsibleOperator
 * and the sections EquipementBand1 to EquipementBand15, each holding a Band flag, equipment fields
 * and comment lines. Memo fields are split into lines and stored as a count key followed by
 * numbered keys. Loading leaves a memo as it was when its count key is missing, and leaves RCity
 * as it was when that key is absent. save opens a Batch around every group, and each group save
 * opens its own Batch.
 */
#include "ContestHeader.h"

#include "core/Bands.h"
#include "platform/IniFile.h"

QList<int> ContestHeader::contestBandNumbers() const {
    QList<int> out;
    // Band number n is stored at index n-1; only ticked bands are listed.
    for (int n = 1; n <= 15; ++n)
        if (bands[size_t(n - 1)].Band) out << n;
    return out;
}

QStringList ContestHeader::contestBandNames() const {
    QStringList out;
    for (int n : contestBandNumbers())
        out << BandName(n);
    return out;
}

// Example: "a\r\nb\n" becomes "a\nb\n", splits into "a", "b", "" and drops the last empty entry,
// giving two lines; a lone "\r" also counts as a break.
QStringList ContestHeader::memoLines(const QString& text) {
    if (text.isEmpty()) return {};
    QString t = text;
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    QStringList lines = t.split('\n');
    if (t.endsWith('\n')) lines.removeLast();
    return lines;
}

QString ContestHeader::memoText(const QStringList& lines) {
    // Example: lines "a" and "" join to "a\n", and the extra break makes "a\n\n", which memoLines
    // reads back as "a" and "".
    QString t = lines.join('\n');
    // A last empty line needs its own break, or it would vanish on the way back.
    if (!lines.isEmpty() && lines.last().isEmpty()) t += '\n';
    return t;
}

void ContestHeader::saveGeneral(IniFile& ini) const {
    IniFile::Batch batch(ini);
    const QString s = "General";
    ini.writeString(s, "TName", TName);
    ini.writeString(s, "TDateStart", TDateStart);
    ini.writeString(s, "TDateEnd", TDateEnd);
    ini.writeString(s, "PCall", PCall);
    ini.writeString(s, "PWWL", PWWL);
    ini.writeString(s, "PAdr1", PAdr1);
    ini.writeString(s, "PAdr2", PAdr2);
    ini.writeInteger(s, "ContestType", ContestType);
    ini.writeString(s, "PClub", PClub);
}

void ContestHeader::loadGeneral(const IniFile& ini) {
    const QString s = "General";
    TName = ini.readString(s, "TName");
    TDateStart = ini.readString(s, "TDateStart");
    TDateEnd = ini.readString(s, "TDateEnd");
    PCall = ini.readString(s, "PCall");
    // The own locator is upper-cased on load, whatever case the file holds.
    PWWL = ini.readString(s, "PWWL").toUpper();
    PAdr1 = ini.readString(s, "PAdr1");
    PAdr2 = ini.readString(s, "PAdr2");
    // A missing ContestType reads as 0, the type-0 rules.
    ContestType = ini.readInteger(s, "ContestType", 0);
    PClub = ini.readString(s, "PClub");
}

void ContestHeader::saveResponsible(IniFile& ini) const {
    IniFile::Batch batch(ini);
    const QString s = "ResponsibleOperator";
    ini.writeString(s, "RName", RName);
    ini.writeString(s, "RCall", RCall);
    ini.writeString(s, "RAdr1", RAdr1);
    ini.writeString(s, "RAdr2", RAdr2);
    ini.writeString(s, "RPoCo", RPoCo);
    ini.writeString(s, "RCity", RCity);
    ini.writeString(s, "RCoun", RCoun);
    ini.writeString(s, "RPhon", RPhon);
    ini.writeString(s, "RHBBS", RHBBS);
}

void ContestHeader::loadResponsible(const IniFile& ini) {
    const QString s = "ResponsibleOperator";
    RName = ini.readString(s, "RName");
    RCall = ini.readString(s, "RCall");
    RAdr1 = ini.readString(s, "RAdr1");
    RAdr2 = ini.readString(s, "RAdr2");
    RPoCo = ini.readString(s, "RPoCo");
    // A file without a city leaves the city as it was.
    if (ini.valueExists(s, "RCity")) RCity = ini.readString(s, "RCity");
    RCoun = ini.readString(s, "RCoun");
    RPhon = ini.readString(s, "RPhon");
    RHBBS = ini.readString(s, "RHBBS");
}

void ContestHeader::saveEquipment(IniFile& ini, int n) const {
    IniFile::Batch batch(ini);
    // bandNumber must lie between 1 and 15; it is not checked before indexing.
    const BandEquipment& b = bands[size_t(n - 1)];
    const QString s = bandSection(n);
    ini.writeString(s, "PSect", b.PSect);
    ini.writeString(s, "SPowe", b.SPowe);
    ini.writeString(s, "RX", b.RX);
    ini.writeString(s, "TX", b.TX);
    ini.writeString(s, "SAnte", b.SAnte);
    ini.writeString(s, "HeightAboveGround", b.HeightAboveGround);
    ini.writeString(s, "HeightAboveSea", b.HeightAboveSea);
}

void ContestHeader::loadEquipment(const IniFile& ini, int n) {
    BandEquipment& b = bands[size_t(n - 1)];
    const QString s = bandSection(n);
    b.PSect = ini.readString(s, "PSect");
    b.SPowe = ini.readString(s, "SPowe");
    b.RX = ini.readString(s, "RX");
    b.TX = ini.readString(s, "TX");
    b.SAnte = ini.readString(s, "SAnte");
    b.HeightAboveGround = ini.readString(s, "HeightAboveGround");
    b.HeightAboveSea = ini.readString(s, "HeightAboveSea");
}

namespace {
// Memo text as numbered keys after a count: a count of 0 is an empty memo, a missing count
// is no memo stored at all (an older descriptor), which leaves the text as it was.
void saveLines(IniFile& ini, const QString& section, const QString& key, const QString& text) {
    const QStringList lines = ContestHeader::memoLines(text);
    const QString countKey = key + "Lines";
    // The old count is read before it is overwritten, so leftover keys can be removed: 5 lines
    // before and 3 now deletes Operator4 and Operator5; a missing count counts as 0.
    const int before = ini.readInteger(section, countKey, 0);
    ini.writeInteger(section, countKey, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        ini.writeString(section, key + QString::number(i + 1), lines[i]);
    for (int i = int(lines.size()); i < before; ++i)
        ini.deleteKey(section, key + QString::number(i + 1));
}

void loadLines(const IniFile& ini, const QString& section, const QString& key, QString& text) {
    const QString countKey = key + "Lines";
    // Without a count key the text is left as it was, which is how an older descriptor keeps the
    // typed memo.
    if (!ini.valueExists(section, countKey)) return;
    QStringList lines;
    const int n = ini.readInteger(section, countKey, 0);
    for (int i = 1; i <= n; ++i)
        lines << ini.readString(section, key + QString::number(i));
    text = ContestHeader::memoText(lines);
}
} // namespace

void ContestHeader::save(IniFile& ini) const {
    IniFile::Batch batch(ini);
    saveGeneral(ini);
    saveLines(ini, "General", "Operator", Operators);
    saveResponsible(ini);
    for (int n = 1; n <= 15; ++n) {
        // The Band flag is written here, outside saveEquipment, so the default buttons save
        // equipment without it.
        ini.writeBool(bandSection(n), "Band", bands[size_t(n - 1)].Band);
        saveEquipment(ini, n);
        saveLines(ini, bandSection(n), "Comment", bands[size_t(n - 1)].Comments);
    }
}

void ContestHeader::load(const IniFile& ini) {
    loadGeneral(ini);
    loadLines(ini, "General", "Operator", Operators);
    loadResponsible(ini);
    for (int n = 1; n <= 15; ++n) {
        // A missing flag reads as not ticked.
        bands[size_t(n - 1)].Band = ini.readBool(bandSection(n), "Band", false);
        loadEquipment(ini, n);
        loadLines(ini, bandSection(n), "Comment", bands[size_t(n - 1)].Comments);
    }
}
