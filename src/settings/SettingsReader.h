#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class IniFile;

// Reads keys of the settings file that a person may have edited by hand: a value that is not
// a number, lies outside its range or is too long gives the default and a warning, so that a
// damaged file opens with sane settings instead of stopping the program.
class SettingsReader {
  public:
    explicit SettingsReader(const IniFile& ini) : ini_(ini) {}

    int integer(const QString& section, const QString& key, int def, int min, int max);
    bool boolean(const QString& section, const QString& key, bool def);
    // A text of at most maxLength characters (0: any length) that passes the check.
    QString text(const QString& section, const QString& key, const QString& def, int maxLength = 0,
                 const std::function<bool(const QString&)>& valid = {});
    // A colour as the decimal value 0x00BBGGRR.
    quint32 colour(const QString& section, const QString& key, quint32 def);

    const QStringList& warnings() const { return warnings_; }

  private:
    void warn(const QString& section, const QString& key, const QString& value);

    const IniFile& ini_;
    QStringList warnings_;
};
