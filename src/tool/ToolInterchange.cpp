/*
 * Registers three commands: edi-export, edi-import and score. Each takes its options before its
 * file arguments, rejects any word left over, then opens the contest file and calls the EDI or
 * scoring code. A failure reported by that code is printed to stdout with exit code 1. A file that
 * cannot be opened gives 1 with nothing printed here. Success gives 0.
 */
#include "ToolCommand.h"

#include "core/Bands.h"
#include "interchange/EdiExport.h"
#include "interchange/EdiImport.h"
#include "log/Contest.h"
#include "log/ContestFile.h"

namespace {

// Opens the contest; ContestFile tells its own failures, in the program's words.
bool openContest(ContestFile& contest, const QString& path) {
    // Prints nothing itself; the caller only sees true or false.
    return contest.open(path);
}

const ToolRegistration ediExport{
    {"edi-export", "edi-export CONTEST.vhf --band BAND -o FILE.edi", [](QStringList& args) {
         // Options come out before the positional file, because takePositional takes the first
         // word not starting with "--", which would be "-o" or an option's value if they were
         // still there.
         const QString band = requireBand(args);
         const QString file = requireOption(args, "-o");
         const QString path = takeReadableFile(args, "contest file");
         expectNoMore(args);
         ContestFile contest;
         if (!openContest(contest, path)) return 1;
         // The result carries ok and, on failure, the message printed below.
         const auto r = EdiExport::exportBand(contest, band, file);
         if (!r.ok) {
             // The failure text goes to stdout, not stderr.
             out(r.message);
             return 1;
         }
         return 0;
     }}};

const ToolRegistration ediImport{
    {"edi-import", "edi-import CONTEST.vhf FILE.edi", [](QStringList& args) {
         const QString path = takeReadableFile(args, "contest file");
         // The two positionals are taken in order: the contest file first, then the EDI file; both
         // must exist and be readable.
         const QString file = takeReadableFile(args, "EDI file");
         expectNoMore(args);
         ContestFile contest;
         if (!openContest(contest, path)) return 1;
         const auto r = EdiImport::importFile(contest, file);
         if (!r.ok) {
             out(r.message);
             return 1;
         }
         // On success the status line is built from the number of QSOs imported.
         out(EdiImport::statusText(r.qsoCount));
         return 0;
     }}};

const ToolRegistration score{{"score", "score CONTEST.vhf --band BAND", [](QStringList& args) {
                                  const QString band = requireBand(args);
                                  const QString path = takeReadableFile(args, "contest file");
                                  expectNoMore(args);
                                  ContestFile contest;
                                  if (!openContest(contest, path)) return 1;
                                  // The read-once setting is made before the band range is set and
                                  // the summary is rebuilt.
                                  contest.tekmovanjeTable.setReadOnce(true);
                                  ContestFile::setBandRange(contest.tekmovanjeTable, band);
                                  TContest s;
                                  s.contestType = std::uint8_t(contest.header.scoringType());
                                  // A TableError raised while the summary is rebuilt becomes its
                                  // message on stdout and exit code 1, not a crash.
                                  try {
                                      RebuildSummary(s, contest.tekmovanjeTable);
                                  } catch (const TableError& e) {
                                      out(e.message);
                                      return 1;
                                  }
                                  // The score line comes first, then one key=value line per field,
                                  // so a script can pick out single values.
                                  out(ScoreLineText(s));
                                  out("qsos=" + QString::number(s.qsoCount));
                                  out("scoring_qsos=" + QString::number(s.scoringQsoCount));
                                  out("km_sum=" + QString::number(s.kmSum));
                                  out("points_sum=" + QString::number(s.pointsSum));
                                  out("multipliers=" + QString::number(s.multiplierCount));
                                  out("score=" + QString::number(s.score));
                                  out("average=" + QString::number(s.average));
                                  out("odx_call=" + s.odxCall);
                                  out("odx_locator=" + s.odxLocator);
                                  out("odx_km=" + QString::number(s.odxDistance));
                                  out("odx_nr=" + QString::number(s.odxSerial));
                                  return 0;
                              }}};

} // namespace
