/*
 * Registers the adif-export and adif-import commands, which move QSOs between a contest file and
 * an ADIF file through Adif. Export rejects an unknown --band as a usage error before any file is
 * opened, then writes that band to the -o file. Import prints the status with the QSO count.
 * Either one returns 1 when the contest will not open or when Adif reports failure, and Adif's
 * message goes to stdout.
 */
#include "ToolCommand.h"

#include "core/Bands.h"
#include "interchange/Adif.h"
#include "log/ContestFile.h"

namespace {

// Shared by both commands: the reason goes to stderr, and the caller turns false into exit code 1.
bool openContest(ContestFile& contest, const QString& path) {
    if (contest.open(path)) return true;
    err("ostrelog-tool: cannot open contest " + path);
    return false;
}

const ToolRegistration adifExport{
    {"adif-export", "adif-export CONTEST.vhf --band BAND -o FILE.adi", [](QStringList& args) {
         const QString band = requireOption(args, "--band");
         if (!FindBand(band)) throw UsageError{"unknown band: " + band};
         const QString file = requireOption(args, "-o");
         const QString path = takePositional(args, "contest file");
         expectNoMore(args);
         ContestFile contest;
         if (!openContest(contest, path)) return 1;
         const auto r = Adif::exportBand(contest, band, file);
         if (!r.ok) {
             out(r.message);
             return 1;
         }
         return 0;
     }}};

const ToolRegistration adifImport{
    {"adif-import", "adif-import CONTEST.vhf FILE.adi", [](QStringList& args) {
         const QString path = takePositional(args, "contest file");
         const QString file = takePositional(args, "ADIF file");
         expectNoMore(args);
         ContestFile contest;
         if (!openContest(contest, path)) return 1;
         const auto r = Adif::importFile(contest, file);
         if (!r.ok) {
             out(r.message);
             return 1;
         }
         out(Adif::importStatusText(r.qsoCount));
         return 0;
     }}};

} // namespace
