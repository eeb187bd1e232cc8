#include "SettingsReader.h"

#include "platform/IniFile.h"

namespace {
// Long enough for any host list entry or folder, short enough to show in the status line.
constexpr int ShownValue = 40;
} // namespace

void SettingsReader::warn(const QString& section, const QString& key, const QString& value) {
    QString shown = value.left(ShownValue);
    if (value.size() > ShownValue) shown += "...";
    warnings_ << QString("Settings: [%1] %2=%3 is not valid, the default is used")
                     .arg(section, key, shown);
}

int SettingsReader::integer(const QString& section, const QString& key, int def, int min, int max) {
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
    return integer(section, key, def ? 1 : 0, INT_MIN, INT_MAX) != 0;
}

QString SettingsReader::text(const QString& section, const QString& key, const QString& def,
                             int maxLength, const std::function<bool(const QString&)>& valid) {
    if (!ini_.valueExists(section, key)) return def;
    const QString v = ini_.readString(section, key);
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
    const qlonglong n = v.toLongLong(&ok);
    if (ok && n >= 0 && n <= 0xFFFFFF) return quint32(n);
    warn(section, key, v);
    return def;
}
