#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class QIODevice;

// Reads the QSO fields we take from an ADIF (.adi) file, as a stream: each record is handed
// on as soon as it is closed, so that memory stays bounded whatever the file's size. The first
// fault stops the reading with a message that names the line.
//
// Fields are taken by their data specifiers "<NAME:LENGTH[:TYPE]>VALUE" wherever they stand,
// so a record may span lines and a value may hold line breaks; tag names are found in any case
// and values arrive in upper case. A file starting with "<" has no header; any other file
// must close its header with "<EOH>". Values of other tags are skipped unread.
namespace AdifReader {

// The tags read, in this order in Record::values.
enum Tag { Call, QsoDate, TimeOn, Band, Mode, RstSent, RstRcvd, Freq, TagCount };
const char* TagName(Tag t);

// The longest value of a tag read that is taken at all; a longer one is refused.
inline constexpr int MaxValueLength = 255;

struct Record {
    int line = 0; // where the record starts
    QString values[TagCount];
    bool has[TagCount] = {};
    int lines[TagCount] = {}; // where each tag stands
    const QString& value(Tag t) const { return values[t]; }
    // The line of the tag when the record has it, else the record's.
    int lineOf(Tag t) const { return has[t] ? lines[t] : line; }
};

struct Result {
    bool ok = false;
    QString message;             // the error for the operator
    int line = 0;                // the line it names (from 1)
    int recordCount = 0;         // records with a call handed on
    std::vector<Record> records; // the records with a call, in file order (Read of bytes only)
};

// A record without a call is skipped; its values carry over into the next record.
// take gets every record with a call; false from it stops the reading (the taker says why: the
// result is then not ok and has no message).
using Take = std::function<bool(const Record&)>;
Result Read(QIODevice& in, const QString& fileName, const Take& take);
// The whole file from memory, the records kept in the result.
Result Read(const QByteArray& bytes, const QString& fileName);

// "Error: ADIF file NAME, line N: WHAT"
QString ErrorMessage(const QString& fileName, int line, const QString& what);

} // namespace AdifReader
