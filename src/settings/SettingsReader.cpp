/*
 * Checks hand-editable settings as they are read. Each reader method returns the stored value only
 * when it parses and lies in its range; otherwise it returns the caller's default and adds a
 * warning to warnings_. A missing key is never a warning. Warnings met where no caller can show
 * them go to a process-wide list, guarded by a mutex, until takeReported empties it. checkText and
 * checkFile look at a whole file's raw lines and sum up the ones that cannot be settings.
 */
#include "SettingsReader.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {
// Long enough for any host list entry or folder, short enough to show in the status line.
constexpr int ShownValue = 40;
// Qt's own limit of a window's place and size; nothing beyond it was ever a screen position.
constexpr int FarthestPlace = 16777215;

// Guards the list that reported() keeps in a function-local static, since report and takeReported
// may be called from different threads.
QMutex reportedLock;
QStringList& reported() {
    static QStringList list;
    return list;
}

// A line the settings file can hold: blank, a comment, a section, or a key and its value.
bool IsSettingLine(const QByteArray& raw, bool inSection) {
    // Any control byte other than tab marks the line as no setting; this is how binary content is
    // caught.
    for (const char c : raw)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(';')) return true;
    if (line.startsWith('[')) return line.endsWith(']');
    // A key line needs a non-empty key before '=' and counts only after a section header: "=5", or
    // "a=1" before any "[...]", is bad.
    return inSection && line.indexOf('=') > 0;
}
} // namespace

void SettingsReader::warn(const QString& section, const QString& key, const QString& value,
                          const QString& why) {
    // Long values are cut to 40 characters plus "...", so a line of binary junk still fits the
    // status line.
    QString shown = value.left(ShownValue);
    if (value.size() > ShownValue) shown += "...";
    warnings_ << QString("Settings: [%1] %2=%3 %4")
                     .arg(section, key, shown,
                          why.isEmpty() ? QString("is not valid, the default is used") : why);
}

int SettingsReader::integer(const QString& section, const QString& key, int def, int min, int max) {
    // A missing key returns def silently. Example: CWSpeed "abc", or "90" with a range of 5..70,
    // gives the default 20 and a warning.
    if (!ini_.valueExists(section, key)) return def;
    const QString v = ini_.readString(section, key).trimmed();
    bool ok = false;
    const int n = v.toInt(&ok);
    if (ok && n >= min && n <= max) return n;
    warn(section, key, v);
    return def;
}

bool SettingsReader::boolean(const QString& section, const QString& key, bool def) {
    // Any integer counts: non-zero is true, as the file was always read.
    const int n = integer(section, key, def ? 1 : 0, INT_MIN, INT_MAX);
    if (n != 0 && n != 1) warn(section, key, QString::number(n), "is not 0 or 1, it is read as 1");
    return n != 0;
}

QString SettingsReader::text(const QString& section, const QString& key, const QString& def,
                             int maxLength, const std::function<bool(const QString&)>& valid) {
    if (!ini_.valueExists(section, key)) return def;
    const QString v = ini_.readString(section, key);
    // The length is counted on the untrimmed value, and the check runs only when one is given.
    if ((maxLength > 0 && v.size() > maxLength) || (valid && !valid(v))) {
        warn(section, key, v);
        return def;
    }
    return v;
}

quint32 SettingsReader::colour(const QString& section, const QString& key, quint32 def) {
    if (!ini_.valueExists(section, key)) return def;
    const QString v = ini_.readString(section, key).trimmed();
    bool ok = false;
    // Read as 64-bit, so a large number fails the range test instead of the parse; "-1" and
    // anything above 0xFFFFFF are rejected.
    const qlonglong n = v.toLongLong(&ok);
    if (ok && n >= 0 && n <= 0xFFFFFF) return quint32(n);
    warn(section, key, v);
    return def;
}

QRect SettingsReader::bounds(const QString& section, const QRect& current, const QRect& desktop,
                             QSize least) {
    // Example: a 1920x1080 desktop with least at 2000x500 gives largest 2000x1080, so a stored
    // width of 2500 warns and keeps current.width().
    const QSize largest = desktop.size().expandedTo(least).expandedTo(QSize(1, 1));
    const int left = integer(section, "FormLeft", current.left(), -FarthestPlace, FarthestPlace);
    const int top = integer(section, "FormTop", current.top(), -FarthestPlace, FarthestPlace);
    const int width = integer(section, "FormWidth", current.width(), 1, largest.width());
    const int height = integer(section, "FormHeight", current.height(), 1, largest.height());
    return QRect(left, top, width, height);
}

void SettingsReader::report(const QStringList& warnings) {
    if (warnings.isEmpty()) return;
    const QMutexLocker lock(&reportedLock);
    reported() << warnings;
}

QStringList SettingsReader::takeReported() {
    const QMutexLocker lock(&reportedLock);
    QStringList taken;
    // The swap hands over the list and leaves it empty under the lock, so each warning is taken
    // once.
    taken.swap(reported());
    return taken;
}

QStringList SettingsReader::checkText(const QByteArray& bytes, const QString& fileName) {
    int bad = 0, first = 0, number = 0;
    bool inSection = false;
    for (const QByteArray& line : bytes.split('\n')) {
        ++number;
        // One trailing '\r' is cut, so files with CRLF line ends pass.
        if (!IsSettingLine(line.endsWith('\r') ? line.chopped(1) : line, inSection)) {
            if (!bad) first = number;
            ++bad;
        } else if (line.trimmed().startsWith('[')) {
            inSection = true;
        }
    }
    if (!bad) return {};
    return {QString("Settings: %1 is damaged: %2 of its lines are no settings (the first is "
                    "line %3); the defaults are used for what they held")
                .arg(fileName)
                .arg(bad)
                .arg(first)};
}

QStringList SettingsReader::checkFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened, a missing one included, gives no warning.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return checkText(file.readAll(), QFileInfo(path).fileName());
}

bool IsIPv4Address(const QString& text) {
    const QStringList parts = text.split('.');
    if (parts.size() != 4) return false;
    for (const QString& p : parts) {
        if (p.isEmpty() || p.size() > 3) return false;
        for (const QChar c : p)
            if (!c.isDigit() || c.unicode() > '9') return false;
        // With at most three digits, "256" fails only here, while "010" passes as 10.
        if (p.toInt() > 255) return false;
    }
    return true;
}
