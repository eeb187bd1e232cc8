#pragma once
#include "keyer/KeyerMessages.h"

#include <QDialog>
#include <QLabel>
#include <array>

class QLineEdit;
class QTabWidget;

// A macro's caption on the CW page: a double click writes the macro into the message box
// being edited; under the pointer it is underlined while a message box is active.
class TMacroLabel : public QLabel {
    Q_OBJECT
  public:
    TMacroLabel(const QString& text, QWidget* parent);
    // The caption up to and including its first space ("$M ").
    QString macro() const;

  signals:
    void insert(const QString& macro);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// "Keyer settings": the ten CW messages and the ten voice message files.
class T_Keyer : public QDialog {
    Q_OBJECT
  public:
    explicit T_Keyer(QWidget* parent = nullptr);

    KeyerMessages messages() const;
    void setMessages(const KeyerMessages& m);
    // Index 0..9 is F1..F10.
    QString cwMessage(int index) const;
    void setCwMessage(int index, const QString& text);
    QString voiceFile(int index) const;

    // Appends the macro to the CW message box that has the focus.
    void InsertAutoText(const QString& macro);
    // The CW message box that has the focus, if any.
    QLineEdit* activeMessageBox() const;

    QTabWidget* Pages;
    std::array<QLineEdit*, KeyerMessages::Count> F{};  // F1..F10
    std::array<QLineEdit*, KeyerMessages::Count> FS{}; // F1S..F10S
    std::vector<TMacroLabel*> MacroLabels;
};
