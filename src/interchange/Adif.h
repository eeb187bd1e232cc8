#pragma once
#include "AdifReader.h"
#include "log/ContestHeader.h"
#include "log/QsoRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class ContestFile;

// The band's log as an ADIF file for general-purpose logs, and ADIF files read into the log.
// The export writes more than the import reads: the two are not inverse.
namespace Adif {

inline constexpr const char* Filter = "Amateur Data Interchange Format(ADIF)|*.adi";

// "<TAG:LENGTH>VALUE"; an empty value is "<TAG:0>".
QString field(const QString& tag, const QString& value);
// A stored frequency (kHz, "." or "," as decimal mark) in MHz with "." and no trailing zeros:
// "144300" -> "144.3", "144300.25" -> "144.30025", "0" -> "0". Empty when it is no number.
QString frequencyMHz(const QString& kHz);

// The first line of the file: the writing program, so that the file does not start with "<".
QString firstLine();
// The four lines of one QSO, without line ends.
QStringList qsoLines(const QsoRecord& qso, const QString& contestName);
// The whole file, 8-bit text with CR LF.
QByteArray fileText(const ContestHeader& header, const std::vector<QsoRecord>& qsos);

struct ExportResult {
    bool ok = false;
    QString message;
    int qsoCount = 0;
};
// Writes the band's QSOs in serial-number order; an earlier file stays as it was on failure.
ExportResult exportBand(ContestFile& contest, const QString& band, const QString& path);

// The band of the band table for an ADIF BAND value ("2M", "70CM", "23CM") or one of our own
// names; empty when none.
QString bandOfAdifBand(const QString& value);
// The ADIF name of a band of our table ("144 MHz" -> "2m"); empty when none.
QString adifBandOfBand(const QString& band);
// The band of an ADIF FREQ value (MHz); empty when none.
QString bandOfAdifFrequency(const QString& mhz);

struct ImportResult {
    bool ok = false;
    QString message; // the error; empty on success
    int line = 0;
    int qsoCount = 0;
};
// One record as a QSO of the log (Last_updated left to the caller). nextNumber gives the band's
// next sent serial number (asked once for each record that converts). Nothing, and the error set
// (naming the line), for a date, time or band that cannot be read, a band that is not one of
// contestBands (when given), or a value longer than its column holds.
std::optional<QsoRecord> recordToQso(const AdifReader::Record& record, const QString& fileName,
                                     const QStringList* contestBands,
                                     const std::function<int(const QString& band)>& nextNumber,
                                     ImportResult* error);
// The records as QSOs of the log; bandCount gives each band's stored QSO count, from which
// the sent serial numbers go on.
std::optional<std::vector<QsoRecord>>
recordsToQsos(const std::vector<AdifReader::Record>& records, const QString& fileName,
              const std::function<int(const QString& band)>& bandCount, ImportResult* error);
// Reads the file as a stream into one transaction: a file that fails adds nothing, and memory
// stays bounded whatever its size. A file without a QSO record is refused too.
ImportResult importFile(ContestFile& contest, const QString& path);
// The status text after an import: "Imported " + count + " QSO's".
QString importStatusText(int count);

// The contest file's path with the band added to its name and the extension changed
// ("may.vhf", "144 MHz", ".adi" -> "may_144MHz.adi"), so that each band's file has its own
// name; no band adds nothing.
QString proposedPath(const QString& contestPath, const QString& extension,
                     const QString& band = {});
// The band as a part of a file name: "144 MHz" -> "144MHz", "1,3 GHz" -> "1.3GHz".
QString bandFileTag(const QString& band);

} // namespace Adif
