/*
 * Turns the "|"-separated filter pairs into Qt's filter text, adds a default extension to a bare
 * name, and gives the scripted dialog's answers, one queued path per call.
 */
#include "FileChooser.h"

#include <QFileInfo>
#include <QStringList>

QString qtFilterFromPairs(const QString& pairs) {
    const QStringList parts = pairs.split('|');
    QStringList out;
    // Pairs are read two at a time, so an odd last piece has no patterns and is dropped; ";"
    // between patterns becomes a space, so "Logs|*.edi;*.log" gives "Logs (*.edi *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        out << parts[i] + " (" + patterns + ")";
    }
    return out.join(";;");
}

QString withDefaultExtension(const QString& path, const QString& ext) {
    // With "edi", "x" gives "x.edi" while "x.txt" stays as it is.
    if (ext.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + "." + ext;
}

std::optional<QString> ScriptedFileChooser::openFile(const FileDialogRequest& r) {
    return next(r);
}
std::optional<QString> ScriptedFileChooser::saveFile(const FileDialogRequest& r) {
    return next(r);
}

std::optional<QString> ScriptedFileChooser::chooseFolder(const FileDialogRequest& r) {
    return next(r);
}

std::optional<QString> ScriptedFileChooser::next(const FileDialogRequest& request) {
    requests.push_back(request);
    // Every request is kept, even one that ends in a cancel; a queued nullopt also cancels.
    if (paths.empty()) return std::nullopt;
    auto p = paths.front();
    paths.pop_front();
    if (p) p = withDefaultExtension(*p, request.defaultExt);
    return p;
}
