/*
 * Runs the main window's EDI export and import, each with a file dialog that starts in the home
 * folder. Export asks for a file name, builds the band's EDI text, and checks it before writing.
 * When the check finds errors, the operator must confirm in the check form, and a refusal ends the
 * export without a message. Import takes an existing file and hands it to EdiImport. Both show the
 * result's message when it is not ok.
 */
#include "EdiDialogs.h"

#include "EdiCheckUnit.h"
#include "InterchangeDialogs.h"
#include "interchange/EdiCheck.h"
#include "interchange/EdiExport.h"
#include "log/ContestFile.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QFileInfo>

bool exportEdiInteractive(ContestFile& contest, const QString& band, QString* written) {
    FileDialogRequest request;
    request.title = "Export to EDI";
    request.filter = EdiExport::Filter;
    request.defaultExt = "edi";
    request.initialDir = Platform::homeFolder();
    request.fileName = EdiExport::proposedPath(contest.descriptorPath(), band);
    request.overwritePrompt = true;
    const auto path = Platform::files().saveFile(request);
    if (!path) return false;
    // The chosen path is passed through withDefaultExtension with "edi", and every later step uses
    // that result.
    const QString file = withDefaultExtension(*path, "edi");
    EdiExport::Result r;
    // When no text comes back, nothing is checked or written, and r as bandText left it decides
    // the message and the return value.
    const auto text = EdiExport::bandText(contest, band, r);
    if (text) {
        // What a contest robot would refuse is shown at once, before the file is written.
        const QString name = QFileInfo(file).fileName();
        const auto findings = EdiCheck::Check(*text, name);
        // Only errors bring up the form; findings that are not errors are written without asking.
        if (EdiCheck::ErrorCount(findings) > 0) {
            T_EdiCheckForm form(name, findings, T_EdiCheckForm::BeforeWriting);
            if (form.exec() != QDialog::Accepted) return false;
        }
        // r is replaced by the write's result, carrying the QSO count from bandText into it.
        r = EdiExport::writeText(file, *text, r.qsoCount);
    }
    if (!r.ok) Platform::prompter().showMessage(r.message);
    if (r.ok && written) *written = writtenText("EDI", band, file, r.qsoCount);
    return r.ok;
}

EdiImport::Result importEdiInteractive(ContestFile& contest) {
    FileDialogRequest request;
    request.title = "Import from EDI";
    request.filter = EdiImport::Filter;
    request.defaultExt = "edi";
    request.initialDir = Platform::homeFolder();
    request.overwritePrompt = false;
    const auto path = Platform::files().openFile(request);
    // A file that is not there is passed over like a cancel.
    if (!path || !QFileInfo(*path).isFile()) return {};
    auto r = EdiImport::importFile(contest, *path);
    if (!r.ok) Platform::prompter().showMessage(r.message);
    return r;
}
