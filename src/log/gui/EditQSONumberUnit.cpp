/*
 * Builds a modal dialog with one field. execute() presets and selects the number, the event filter
 * lets only digits reach the field, and keyPressEvent turns Enter into acceptance.
 */
#include "EditQSONumberUnit.h"

#include "ui/DialogTitle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

T_EditQSONumber::T_EditQSONumber(QWidget* parent) : QDialog(parent) {
    setObjectName("T_EditQSONumber");
    setWindowTitle("Edit QSO number");
    setModal(true);
    QSONumber = new QLineEdit(this);
    QSONumber->setObjectName("QSONumber");
    // Five digits keep the number at or below 99999, well within int.
    QSONumber->setMaxLength(5);
    QSONumber->installEventFilter(this);
    auto* row = new QHBoxLayout(this);
    row->addWidget(QSONumber);
    FitWindowTitle(this);
}

std::optional<int> T_EditQSONumber::execute(int preset) {
    QSONumber->setText(QString::number(preset));
    QSONumber->selectAll();
    QSONumber->setFocus();
    // Near the log window; the exact place does not matter.
    if (parentWidget()) move(parentWidget()->mapToGlobal(QPoint(40, 40)));
    if (exec() != QDialog::Accepted) return std::nullopt;
    const QString t = QSONumber->text();
    // An empty field gives 0, as does any text toInt cannot read.
    const int n = t.isEmpty() ? 0 : t.toInt();
    // The field is left showing the number returned: "007" becomes "7".
    QSONumber->setText(QString::number(n));
    return n;
}

bool T_EditQSONumber::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QSONumber && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString text = k->text();
        // Only digits are typed; editing and leaving keys pass.
        if (text.size() == 1 && text[0].isPrint() && !text[0].isDigit()) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void T_EditQSONumber::keyPressEvent(QKeyEvent* event) {
    // The dialog has no default button, so Enter is turned into accept() here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
