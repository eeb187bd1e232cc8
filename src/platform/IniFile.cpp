/*
 * Keeps an INI file in memory as ordered sections of key/value entries. parse fills them from
 * bytes, and the read methods look names up without regard to case. Every write goes through
 * changed(), which saves the whole file at once unless a Batch is open. save turns the entries
 * into text with toBytes and hands it to FileWrite::replace, keeping its message in error_. An
 * empty path gives a file held only in memory that never touches the disk.
 */
#include "IniFile.h"

#include "FileWrite.h"
#include "Text8.h"

#include <QFile>

IniFile::IniFile(const QString& path) : path_(path) {
    reload();
}

IniFile IniFile::fromBytes(const QByteArray& bytes) {
    IniFile ini{QString()};
    ini.parse(bytes);
    return ini;
}

void IniFile::reload() {
    sections_.clear();
    if (path_.isEmpty()) return;
    QFile f(path_);
    // A missing or unreadable file leaves the settings empty and sets no error.
    if (!f.open(QIODevice::ReadOnly)) return;
    parse(f.readAll());
}

void IniFile::parse(const QByteArray& all) {
    sections_.clear();
    Section* current = nullptr;
    for (QByteArray line : all.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        const QString text = Text8::decode(line).trimmed();
        if (text.isEmpty() || text.startsWith(';')) continue;
        if (text.startsWith('[')) {
            const int close = text.indexOf(']');
            // A header with no "]" takes the rest of the line, so "[Main" names the section
            // "Main"; a repeated header adds to the section found first.
            const QString name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
            current = &findOrAdd(name);
            continue;
        }
        const int eq = text.indexOf('=');
        // Lines without "=", lines that start with "=", and any line before the first header are
        // dropped.
        if (eq <= 0 || !current) continue;
        const QString key = text.left(eq).trimmed();
        const QString value = text.mid(eq + 1).trimmed();
        bool seen = false;
        for (const Entry& e : current->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) seen = true;
        // Of duplicate keys in one section, the first one read wins.
        if (!seen) current->entries.push_back({key, value});
    }
}

const IniFile::Section* IniFile::find(const QString& section) const {
    for (const Section& s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

IniFile::Section& IniFile::findOrAdd(const QString& section) {
    for (Section& s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return s;
    sections_.push_back({section, {}});
    return sections_.back();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
    return def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    bool ok = false;
    const QString v = readString(section, key);
    const int n = v.toInt(&ok);
    if (ok) return n;
    // Hexadecimal as Delphi wrote it ("$FF") is accepted too.
    if (v.startsWith('$')) {
        // "$1A" gives 26; text that is neither decimal nor this hex form, including a missing key,
        // gives def.
        const int h = v.mid(1).toInt(&ok, 16);
        if (ok) return h;
    }
    return def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    // Any nonzero number is true; text such as "yes" is no number, so def decides.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool IniFile::sectionExists(const QString& section) const {
    return find(section) != nullptr;
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Section& s : sections_)
        out << s.name;
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            out << e.key;
    return out;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    Section& s = findOrAdd(section);
    QString v = value;
    // Line breaks become spaces, so a value cannot spill onto a new line that would read back as
    // another key.
    v.replace('\r', ' ').replace('\n', ' ');
    for (Entry& e : s.entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = v;
            return changed();
        }
    s.entries.push_back({key, v});
    changed();
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(const QString& section) {
    std::erase_if(sections_, [&](const Section& s) {
        return s.name.compare(section, Qt::CaseInsensitive) == 0;
    });
    // The file is saved even when nothing matched, as deleteKey also does.
    changed();
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    for (Section& s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            std::erase_if(s.entries, [&](const Entry& e) {
                return e.key.compare(key, Qt::CaseInsensitive) == 0;
            });
    changed();
}

void IniFile::changed() {
    dirty_ = true;
    // Inside a Batch only dirty_ is set, and the outermost Batch makes the one save.
    if (batchDepth_ == 0) save();
}

IniFile::Batch::~Batch() {
    // Nested batches count their depth, so only the last one to end saves, and only when something
    // changed.
    if (--ini_.batchDepth_ == 0 && ini_.dirty_) ini_.save();
}

QByteArray IniFile::toBytes() const {
    QByteArray out;
    for (const Section& s : sections_) {
        out += '[' + Text8::encode(s.name) + "]\r\n";
        for (const Entry& e : s.entries)
            out += Text8::encode(e.key) + '=' + Text8::encode(e.value) + "\r\n";
        // Each line ends in CRLF, and a blank line follows each section.
        out += "\r\n";
    }
    return out;
}

void IniFile::save() {
    // dirty_ is cleared first, so a file held only in memory also counts as saved; a successful
    // replace stores empty text, so ok() turns true again.
    dirty_ = false;
    if (path_.isEmpty()) return;
    const QByteArray out = toBytes();
    // Written beside the file and renamed over it, so a crash never leaves half a file.
    error_ = FileWrite::replace(path_, out);
}
