/*
 * Country prefix table. load reads and checks the tab-separated table file, fromCtyDat turns
 * cty.dat text into records, and save writes records in the format load reads. Each path ends in
 * the constructor, which indexes the approved records by prefix and keeps the longest approved
 * prefix length. basePrefix matches a callsign against that index, from its longest possible
 * prefix downwards. CountryRecordProblem checks one record against the rules the file format and
 * the index need.
 */
#include "Country.h"

#include "Prefix.h"
#include "platform/FileWrite.h"
#include "platform/Platform.h"
#include "platform/Text8.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// Only the first approved record of a prefix enters the index, so a later duplicate never changes
// a lookup. longest_ bounds how many characters basePrefix tries.
CountryTable::CountryTable(std::vector<CountryRecord> records) : records_(std::move(records)) {
    for (int i = 0; i < static_cast<int>(records_.size()); ++i) {
        const CountryRecord& r = records_[static_cast<size_t>(i)];
        if (!r.iaruApproved || r.prefix.isEmpty() || approved_.contains(r.prefix)) continue;
        approved_.insert(r.prefix, i);
        longest_ = std::max(longest_, static_cast<int>(r.prefix.size()));
    }
}

std::optional<CountryTable> CountryTable::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = "Cannot open " + path + ": " + file.errorString();
        return std::nullopt;
    }
    // Lines are split on '\n' alone, and the '\r' of CR LF is chopped per line. A file ending in a
    // line break leaves an empty last piece, which is skipped as blank.
    const QStringList lines = Text8::decode(file.readAll()).split('\n');
    std::vector<CountryRecord> records;
    const QString name = QFileInfo(path).fileName();
    bool header = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        // The line number counts from 1 over every physical line, blank ones included.
        const auto fail = [&](const QString& what) {
            if (error) *error = name + " line " + QString::number(i + 1) + ": " + what;
            return std::nullopt;
        };
        // The first non-blank line must be the exact header; blank lines before it are allowed.
        if (!header) {
            if (line != QLatin1String(CountryTableHeader)) return fail("not a country table");
            header = true;
            continue;
        }
        // Every line the table's writer makes ends in a line break: a last one without it is
        // a file cut short, whose countries would silently go missing.
        if (i == lines.size() - 1) return fail("the last entry is cut short (no line end)");
        const QStringList f = line.split('\t');
        // The country name is optional: f.value(3) gives an empty name when it is missing, and any
        // further fields are ignored.
        if (f.size() < 3 || f[0].isEmpty() || f[1].isEmpty())
            return fail("expected prefix, base prefix and approval");
        if (f[2] != QLatin1String("0") && f[2] != QLatin1String("1"))
            return fail("approval must be 1 or 0");
        records.push_back({f[0], f[1], f[2] == QLatin1String("1"), f.value(3)});
    }
    // An empty or all-blank file never reaches the header, so it fails here with no line number.
    if (!header) {
        if (error) *error = name + ": not a country table";
        return std::nullopt;
    }
    return CountryTable(std::move(records));
}

CountryTable CountryTable::loadShipped(QString* error) {
    auto table = load(Platform::dataFile(QStringLiteral("Country.dat")), error);
    // On failure the caller gets an empty table, so basePrefix always answers empty, and *error is
    // as load set it.
    return table ? std::move(*table) : CountryTable();
}

std::optional<CountryTable> CountryTable::fromCtyDat(const QString& text, QString* error) {
    // An entity: "Name: CQ: ITU: Cont: Lat: Lon: TZ: Primary:" then its prefixes up to ";".
    std::vector<CountryRecord> records;
    int pos = 0;
    const int size = static_cast<int>(text.size());
    while (pos < size) {
        // Each pass takes the text up to the next ';' as one entity and moves pos past it.
        // Trailing whitespace after the last ';' trims to empty and is skipped.
        const int end = text.indexOf(';', pos);
        const QString entity = text.mid(pos, end < 0 ? -1 : end - pos).trimmed();
        pos = end < 0 ? size : end + 1;
        if (entity.isEmpty()) continue;
        if (end < 0) {
            // A file cut in the middle of an entry would keep half a country's prefixes.
            if (error) *error = "last entry is not closed by \";\": " + entity.left(40);
            return std::nullopt;
        }
        const QStringList fields = entity.split(':');
        // There are eight header fields, plus the prefix list after the eighth ':'.
        if (fields.size() != 9) {
            if (error) *error = "not a cty.dat entry: " + entity.left(40);
            return std::nullopt;
        }
        const QString country = fields[0].trimmed();
        QString base = fields[7].trimmed();
        const bool approved = !base.startsWith('*');
        // Every leading mark goes: a doubled "**" must not leave a base prefix that starts
        // with one.
        while (base.startsWith('*'))
            base.remove(0, 1);
        // An alias beginning with "=" names one exact callsign and is skipped. Each other alias
        // becomes a record carrying the entity's base prefix, approval and name. Example:
        // "UA9(17)[30]" is cut at "(" to "UA9".
        for (QString alias : fields[8].split(',', Qt::SkipEmptyParts)) {
            alias = alias.trimmed();
            if (alias.isEmpty() || alias.startsWith('=')) continue;
            // Zone and position overrides follow the prefix: "(14)", "[27]", "<..>", "{..}",
            // "~..~".
            const int cut = alias.indexOf(QRegularExpression(QStringLiteral("[\\(\\[<\\{~]")));
            if (cut >= 0) alias.truncate(cut);
            if (!alias.isEmpty()) records.push_back({alias, base, approved, country});
        }
    }
    if (records.empty()) {
        if (error) *error = QStringLiteral("no prefixes found");
        return std::nullopt;
    }
    return CountryTable(std::move(records));
}

bool CountryTable::save(const QString& path, QString* error) const {
    // Every record line ends in CR LF, which is what load's cut-short check expects.
    QString text = QLatin1String(CountryTableHeader) + "\r\n";
    for (const CountryRecord& r : records_)
        text += r.prefix + '\t' + r.basePrefix + '\t' + (r.iaruApproved ? '1' : '0') + '\t' +
                r.country + "\r\n";
    const QString failure = FileWrite::replace(path, Text8::encode(text));
    // *error is always written, so a success clears an earlier message.
    if (error) *error = failure;
    return failure.isEmpty();
}

QString CountryTable::basePrefix(const QString& call) const {
    const QString prefix = CountryPrefixOfCall(call).prefix;
    // When the call does not begin with the prefix CountryPrefixOfCall finds for it, the lookup
    // runs on that prefix instead. Example: with approved "OK1" and "OK" (longest_ 3), the key
    // "OK1ABC" tries "OK1" first, then "OK", then "O".
    const QString key = call.startsWith(prefix) ? call : prefix;
    const int upTo = std::min(static_cast<int>(key.size()), longest_);
    for (int k = upTo; k >= 1; --k) {
        const auto it = approved_.constFind(key.left(k));
        if (it != approved_.constEnd()) return records_[static_cast<size_t>(*it)].basePrefix;
    }
    return {};
}

QString CountryRecordProblem(const std::vector<CountryRecord>& records, const CountryRecord& r,
                             int replacing) {
    // Checks run in this order and only the first problem is returned. The character test is
    // exact, so lower-case letters fail.
    if (r.prefix.isEmpty()) return QStringLiteral("Prefix is empty!");
    static const QRegularExpression prefixChars(QStringLiteral("^[A-Z0-9/]+$"));
    if (!prefixChars.match(r.prefix).hasMatch()) return "'" + r.prefix + "' is not a valid prefix";
    if (r.basePrefix.isEmpty()) return QStringLiteral("Base prefix is empty!");
    static const QRegularExpression space(QStringLiteral("\\s"));
    if (r.basePrefix.contains(space)) return "'" + r.basePrefix + "' is not a valid base prefix";
    static const QRegularExpression lineBreak(QStringLiteral("[\\t\\r\\n]"));
    if (r.country.contains(lineBreak))
        return QStringLiteral("A country name cannot hold tabs or line breaks");
    // Every record is searched, approved or not, except the one at index replacing. An edited
    // record kept under its own prefix is therefore not flagged.
    for (int i = 0; i < static_cast<int>(records.size()); ++i)
        if (i != replacing && records[static_cast<size_t>(i)].prefix == r.prefix)
            return "Prefix " + r.prefix + " is already in the table!";
    return {};
}
