#pragma once
#include <QDialog>
#include <optional>

class QLineEdit;

// One upper-case line, used both to edit a CW message and to send CW from the keyboard.
// Enter accepts and Esc cancels; in keyboard mode every way out first ends the keyer's
// keyboard mode by appending "$K", and Esc acts like Enter.
class T_MessagesForm : public QDialog {
    Q_OBJECT
  public:
    explicit T_MessagesForm(QWidget* parent = nullptr);

    // Shows the form modally to edit a message; the new text when accepted.
    std::optional<QString> editMessage(const QString& name, const QString& text);
    // Shows the form modally while the keyer sends what is typed.
    void keyboardMode();
    bool inKeyboardMode() const { return keyboard_; }

    QLineEdit* Messages;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

  private:
    bool keyboard_ = false;
};
