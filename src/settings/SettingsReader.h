#pragma once
#include <QRect>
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
    // Any integer reads (non-zero is true); one other than 0 and 1 is named all the same.
    bool boolean(const QString& section, const QString& key, bool def);
    // A text of at most maxLength characters (0: any length) that passes the check.
    QString text(const QString& section, const QString& key, const QString& def, int maxLength = 0,
                 const std::function<bool(const QString&)>& valid = {});
    // A colour as the decimal value 0x00BBGGRR.
    quint32 colour(const QString& section, const QString& key, quint32 def);
    // A window's FormLeft, FormTop, FormWidth and FormHeight; missing keys keep `current`. A
    // size below 1 or beyond the desktop (or beyond `least`, the window's own smallest size,
    // on a desktop smaller than that), or a place no screen can hold, keeps its current value
    // and is named (a place merely off the desktop is the caller's to bring back).
    QRect bounds(const QString& section, const QRect& current, const QRect& desktop,
                 QSize least = {});

    const QStringList& warnings() const { return warnings_; }

    // Damaged keys met where no caller can tell the operator (window places and grid columns,
    // read as the windows are made): kept here until the main window shows them.
    static void report(const QStringList& warnings);
    static QStringList takeReported();
    // Lines of a settings file that are no setting (binary or foreign text): one warning naming
    // how many and the first; empty for a sound file.
    static QStringList checkText(const QByteArray& bytes, const QString& fileName);
    // The same for the file at `path`, as the program starts (a missing file is sound).
    static QStringList checkFile(const QString& path);

  private:
    void warn(const QString& section, const QString& key, const QString& value,
              const QString& why = {});

    const IniFile& ini_;
    QStringList warnings_;
};

// "a.b.c.d" with four decimal parts of 0 to 255.
bool IsIPv4Address(const QString& text);
