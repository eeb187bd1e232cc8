#include "MessagesUnit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The caret goes to the end of the message, never selecting it: typing adds to the text.
class MessageBox : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        deselect();
        end(false);
    }
};
} // namespace

T_MessagesForm::T_MessagesForm(QWidget* parent) : QDialog(parent) {
    setObjectName("T_MessagesForm");
    Messages = new MessageBox(this);
    Messages->setObjectName("Messages");
    Messages->setMinimumWidth(420);
    // Upper case only, as the keyer sends it; the caret stays where it was.
    connect(Messages, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int caret = Messages->cursorPosition();
        Messages->setText(upper);
        Messages->setCursorPosition(caret);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Messages);
}

std::optional<QString> T_MessagesForm::editMessage(const QString& name, const QString& text) {
    keyboard_ = false;
    setWindowTitle("Set " + name + " message!");
    Messages->setText(text);
    Messages->setCursorPosition(int(text.size()));
    Messages->setFocus();
    if (exec() != Accepted) return std::nullopt;
    return Messages->text();
}

void T_MessagesForm::keyboardMode() {
    keyboard_ = true;
    setWindowTitle("CW from keyboard");
    Messages->setFocus();
    exec();
    keyboard_ = false;
}

void T_MessagesForm::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool escape = e->key() == Qt::Key_Escape;
    if (!enter && !escape) {
        QDialog::keyPressEvent(e);
        return;
    }
    if (keyboard_) {
        Messages->setText(Messages->text() + "$K");
        accept();
    } else if (enter) {
        accept();
    } else {
        reject();
    }
}

void T_MessagesForm::done(int result) {
    // Every way out of keyboard mode, the window's close button included, ends it for the keyer.
    if (keyboard_) Messages->setText(Messages->text() + "$K");
    QDialog::done(result);
}
