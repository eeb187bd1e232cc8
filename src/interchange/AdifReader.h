#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// Reads the QSO fields we take from an ADIF (.adi) file. The whole file is read before anything
// is stored; the first fault stops the reading with a message that names the line.
//
// Fields are taken by their data specifiers "<NAME:LENGTH[:TYPE]>VALUE" wherever they stand,
// so a record may span lines and a value may hold line breaks; tag names are found in any case
// and values arrive in upper case. A file starting with "<" has no header; any other file
// must close its header with "<EOH>".
namespace AdifReader {

// The tags read, in this order in Record::values.
enum Tag { Call, QsoDate, TimeOn, Band, Mode, RstSent, RstRcvd, Freq, TagCount };
const char* TagName(Tag t);

struct Record {
    int line = 0; // where the record starts
    QString values[TagCount];
    bool has[TagCount] = {};
    const QString& value(Tag t) const { return values[t]; }
};

struct Result {
    bool ok = false;
    QString message;             // the error for the operator
    int line = 0;                // the line it names (from 1)
    std::vector<Record> records; // records with a call, in file order
};

// A record without a call is skipped; its values carry over into the next record.
Result Read(const QByteArray& bytes, const QString& fileName);

// "Error: ADIF file NAME, line N: WHAT"
QString ErrorMessage(const QString& fileName, int line, const QString& what);

} // namespace AdifReader
