/*
 * Holds the main window's ADIF, contest report, notes and EDI-check commands, built from small
 * shared helpers. chooseSave proposes the contest's name with the band and the extension, and
 * chooseOpen returns only an existing file. For a failed result, told shows its message and passes
 * ok through. confirmed fills *written only on success. Each export runs in the same order: choose
 * a path, do the work, then told and then confirmed.
 */
#include "InterchangeDialogs.h"

#include "EdiCheckUnit.h"
#include "interchange/ContestReport.h"
#include "interchange/EdiImport.h"
#include "library/Country.h"
#include "log/ContestFile.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::optional<QString> chooseSave(const ContestFile& contest, const QString& title,
                                  const QString& filter, const QString& ext, const QString& band) {
    FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.defaultExt = ext;
    request.initialDir = Platform::homeFolder();
    // The ADIF helper proposes the name for every save kind here, with the extension given with
    // its leading dot.
    request.fileName = Adif::proposedPath(contest.descriptorPath(), "." + ext, band);
    request.overwritePrompt = true;
    const auto path = Platform::files().saveFile(request);
    if (!path) return std::nullopt;
    return withDefaultExtension(*path, ext);
}

// An existing file, or nothing (a missing one is passed over like a cancel).
std::optional<QString> chooseOpen(const QString& title, const QString& filter, const QString& ext) {
    FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.defaultExt = ext;
    request.initialDir = Platform::homeFolder();
    request.overwritePrompt = false;
    const auto path = Platform::files().openFile(request);
    if (!path || !QFileInfo(*path).isFile()) return std::nullopt;
    return path;
}

bool told(bool ok, const QString& message) {
    if (!ok) Platform::prompter().showMessage(message);
    return ok;
}

bool confirmed(bool ok, QString* written, const QString& text) {
    if (ok && written) *written = text;
    return ok;
}

} // namespace

// A negative count leaves out the QSO part; qsos 1 gives "(1 QSO)", and 0 gives "(0 QSOs)".
QString writtenText(const QString& what, const QString& band, const QString& path, int qsos) {
    QString text = what + " of " + band + " written to " + path;
    if (qsos >= 0) text += " (" + QString::number(qsos) + (qsos == 1 ? " QSO)" : " QSOs)");
    return text;
}

bool exportAdifInteractive(ContestFile& contest, const QString& band, QString* written) {
    const auto path = chooseSave(contest, "Export to ADIF", Adif::Filter, "adi", band);
    if (!path) return false;
    const auto r = Adif::exportBand(contest, band, *path);
    // writtenText is built before confirmed runs, whether or not the export succeeded, but it is
    // stored only when ok is true.
    return confirmed(told(r.ok, r.message), written, writtenText("ADIF", band, *path, r.qsoCount));
}

Adif::ImportResult importAdifInteractive(ContestFile& contest) {
    const auto path = chooseOpen("Import from ADIF", Adif::Filter, "adi");
    // A cancelled or missing file gives a default-constructed ImportResult, and no message is
    // shown.
    if (!path) return {};
    auto r = Adif::importFile(contest, *path);
    // told's return value is not needed here; the result goes back to the caller whether it
    // succeeded or failed.
    told(r.ok, r.message);
    return r;
}

bool contestReportInteractive(ContestFile& contest, const QString& band,
                              const CountryTable& countries, QString* written) {
    const auto path =
        chooseSave(contest, "Contest report", ContestReport::ReportFilter, "rep", band);
    if (!path) return false;
    // Without a country table the report still goes out, its prefix rows under no country.
    const auto r = ContestReport::writeReport(contest, band, *path, countries);
    // The report and the notes pass no QSO count, so their status text has no count in brackets.
    return confirmed(told(r.ok, r.message), written, writtenText("Contest report", band, *path));
}

bool notesInteractive(ContestFile& contest, const QString& band, QString* written) {
    const auto path = chooseSave(contest, "Notes", ContestReport::NotesFilter, "txt", band);
    if (!path) return false;
    const auto r = ContestReport::writeNotes(contest, band, *path);
    return confirmed(told(r.ok, r.message), written, writtenText("Notes", band, *path));
}

void checkEdiInteractive(QWidget* parent) {
    const auto path = chooseOpen("Check EDI file", EdiImport::Filter, "edi");
    if (!path) return;
    QFile f(*path);
    // A file that cannot be opened is reported here, and no check form is shown.
    if (!f.open(QIODevice::ReadOnly)) {
        Platform::prompter().showMessage("Cannot open file " + *path + ": " + f.errorString());
        return;
    }
    const QString name = QFileInfo(*path).fileName();
    T_EdiCheckForm form(name, EdiCheck::Check(f.readAll(), name), T_EdiCheckForm::Review, parent);
    form.exec();
}
