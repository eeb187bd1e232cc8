/*
 * Declares the Qt-side classes behind the program's Prompter and FileChooser interfaces. Callers
 * hold them through those interfaces, and the input and file methods answer with an optional
 * string.
 */
#pragma once
#include "platform/FileChooser.h"
#include "platform/Prompter.h"

class QWidget;

// The real message boxes, file dialogs and tones of the desktop.
class QtPrompter : public Prompter {
  public:
    void showMessage(const QString& text) override;
    bool askYesNo(const QString& text) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& initial) override;
    std::optional<QString> inputLine(const QString& caption, const QString& prompt,
                                     const QString& initial, int maxLength) override;
};

// All three dialogs take the same FileDialogRequest, so a caller fills one structure whichever
// dialog it opens.
class QtFileChooser : public FileChooser {
  public:
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const FileDialogRequest& request) override;
};
