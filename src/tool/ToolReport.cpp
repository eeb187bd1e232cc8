/*
 * Registers five commands: adif-export, adif-import, report, notes and edi-check. The three that
 * write one band of a contest to a file share writeBandFile, which parses the arguments, opens the
 * contest and calls the given writer. adif-import reads an ADIF file into the contest, and
 * edi-check checks an EDI file without any contest. Failures reported by the writers or the import
 * go to stdout with exit code 1.
 */
#include "ToolCommand.h"

#include "core/Bands.h"
#include "interchange/Adif.h"
#include "interchange/ContestReport.h"
#include "interchange/EdiCheck.h"
#include "library/Country.h"
#include "log/ContestFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// ContestFile tells its own failures, in the program's words.
bool openContest(ContestFile& contest, const QString& path) {
    // Prints nothing itself; the caller only gets true or false.
    return contest.open(path);
}

// The commands that write one band of a contest to a file: they differ only in the writer.
template <typename Write> int writeBandFile(QStringList& args, Write write) {
    // Options come out before the positional, else "-o" or its value would be taken as the contest
    // path.
    const QString band = requireBand(args);
    const QString file = requireOption(args, "-o");
    const QString path = takeReadableFile(args, "contest file");
    expectNoMore(args);
    ContestFile contest;
    if (!openContest(contest, path)) return 1;
    const auto r = write(contest, band, file);
    if (!r.ok) {
        out(r.message);
        return 1;
    }
    return 0;
}

const ToolRegistration adifExport{
    {"adif-export", "adif-export CONTEST.vhf --band BAND -o FILE.adi",
     [](QStringList& args) { return writeBandFile(args, Adif::exportBand); }}};

const ToolRegistration adifImport{
    {"adif-import", "adif-import CONTEST.vhf FILE.adi", [](QStringList& args) {
         const QString path = takeReadableFile(args, "contest file");
         const QString file = takeReadableFile(args, "ADIF file");
         expectNoMore(args);
         ContestFile contest;
         if (!openContest(contest, path)) return 1;
         // On success the status line is built from the number of QSOs read.
         const auto r = Adif::importFile(contest, file);
         if (!r.ok) {
             out(r.message);
             return 1;
         }
         out(Adif::importStatusText(r.qsoCount));
         return 0;
     }}};

const ToolRegistration report{
    {"report", "report CONTEST.vhf --band BAND -o FILE.rep", [](QStringList& args) {
         return writeBandFile(args,
                              [](ContestFile& contest, const QString& band, const QString& file) {
                                  QString error;
                                  // Without a country table the report still goes out; its prefix
                                  // rows stay empty.
                                  const CountryTable countries = CountryTable::loadShipped(&error);
                                  // An empty table only gives a warning on stderr, using the
                                  // loader's message when it set one; the report is still written.
                                  if (countries.isEmpty())
                                      err(error.isEmpty() ? QString("no country table") : error);
                                  return ContestReport::writeReport(contest, band, file, countries);
                              });
     }}};

const ToolRegistration notes{
    {"notes", "notes CONTEST.vhf --band BAND -o FILE.txt",
     [](QStringList& args) { return writeBandFile(args, ContestReport::writeNotes); }}};

const ToolRegistration ediCheck{
    {"edi-check", "edi-check FILE.edi               one line per finding, then the summary",
     [](QStringList& args) {
         // takePositional, not takeReadableFile: a file that cannot be opened is reported on
         // stdout with exit code 1, not as a usage error with code 2.
         const QString path = takePositional(args, "EDI file");
         expectNoMore(args);
         QFile f(path);
         if (!f.open(QIODevice::ReadOnly)) {
             out("Cannot open file " + path + ": " + f.errorString());
             return 1;
         }
         // The whole file is read at once; only its file name, without the folder, goes with it.
         const auto findings = EdiCheck::Check(f.readAll(), QFileInfo(path).fileName());
         for (const auto& finding : findings)
             out(EdiCheck::FindingLine(finding));
         out(EdiCheck::SummaryLine(findings));
         // Exit code 1 only when at least one finding counts as an error.
         return EdiCheck::ErrorCount(findings) == 0 ? 0 : 1;
     }}};

} // namespace
