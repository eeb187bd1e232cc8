/*
 * Qt dialog versions of the prompter and the file chooser, each modal over the active window.
 * inputLine builds its own dialog so that it can set the line edit's maximum length, and typing
 * stops at the limit instead of the answer being cut afterwards. Opening and saving share one
 * QFileDialog setup that differs only in its accept mode and file mode.
 */
#include "QtPlatform.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {
QWidget* parent() {
    // Null when no window of the application is active, and then the dialogs have no parent.
    return QApplication::activeWindow();
}
} // namespace

void QtPrompter::showMessage(const QString& text) {
    QMessageBox::information(parent(), QApplication::applicationName(), text);
}

bool QtPrompter::askYesNo(const QString& text) {
    return QMessageBox::question(parent(), QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtPrompter::inputBox(const QString& caption, const QString& prompt,
                                            const QString& initial) {
    bool ok = false;
    // ok tells a cancel apart from an accepted empty answer, which is still returned as text.
    const QString v =
        QInputDialog::getText(parent(), caption, prompt, QLineEdit::Normal, initial, &ok);
    return ok ? std::optional<QString>(v) : std::nullopt;
}

std::optional<QString> QtPrompter::inputLine(const QString& caption, const QString& prompt,
                                             const QString& initial, int maxLength) {
    QInputDialog d(parent());
    d.setWindowTitle(caption);
    d.setLabelText(prompt);
    d.setInputMode(QInputDialog::TextInput);
    // The initial text is cut as well, so it fits within the limit the line edit gets below.
    d.setTextValue(initial.left(maxLength));
    // What cannot be kept is not typed at all.
    if (auto* line = d.findChild<QLineEdit*>()) line->setMaxLength(maxLength);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.textValue();
}

namespace {
std::optional<QString> run(const FileDialogRequest& r, QFileDialog::AcceptMode mode) {
    QFileDialog d(parent(), r.title, r.initialDir, qtFilterFromPairs(r.filter));
    d.setAcceptMode(mode);
    // Opening takes only a file that exists; saving also takes a new name.
    d.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
    d.setDefaultSuffix(r.defaultExt);
    // Qt asks before overwriting unless the request turns this off.
    if (!r.overwritePrompt) d.setOption(QFileDialog::DontConfirmOverwrite);
    if (!r.fileName.isEmpty()) d.selectFile(r.fileName);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return withDefaultExtension(d.selectedFiles().first(), r.defaultExt);
}
} // namespace

std::optional<QString> QtFileChooser::openFile(const FileDialogRequest& r) {
    return run(r, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFileChooser::saveFile(const FileDialogRequest& r) {
    return run(r, QFileDialog::AcceptSave);
}

std::optional<QString> QtFileChooser::chooseFolder(const FileDialogRequest& r) {
    // An empty path is what the dialog returns on cancel, so it becomes an empty optional.
    const QString dir = QFileDialog::getExistingDirectory(parent(), r.title, r.initialDir);
    return dir.isEmpty() ? std::nullopt : std::optional<QString>(dir);
}
