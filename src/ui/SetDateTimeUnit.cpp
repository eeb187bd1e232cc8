/*
 * A small dialog with date and time fields and a hidden red message. execute fills the fields and
 * runs the dialog. Enter accepts only once readDate can parse the date field; otherwise the
 * message shows and the dialog stays open. The time text is passed back unchecked.
 */
#include "SetDateTimeUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

T_SetDateTime::T_SetDateTime(QWidget* parent) : QDialog(parent) {
    setObjectName("T_SetDateTime");
    setWindowTitle("Set date and time");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    QFont f("Arial");
    f.setPixelSize(19);
    EditDate = new QLineEdit(this);
    EditDate->setObjectName("EditDate");
    EditTime = new QLineEdit(this);
    EditTime->setObjectName("EditTime");
    Message = new QLabel(this);
    Message->setObjectName("Message");
    Message->setWordWrap(true);
    QPalette red = Message->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Message->setPalette(red);
    Message->hide();
    auto* grid = new QGridLayout(this);
    for (QLineEdit* e : {EditDate, EditTime})
        e->setFont(f);
    grid->addWidget(EditDate, 0, 0);
    grid->addWidget(EditTime, 0, 1);
    grid->addWidget(Message, 1, 0, 1, 2);
}

std::optional<QDate> T_SetDateTime::readDate(const QString& text) {
    const QString t = text.trimmed();
    QDate d = QLocale().toDate(t, QLocale::ShortFormat);
    if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(t, "d.M.yyyy");
    if (!d.isValid()) return std::nullopt;
    // Two-digit years of the short format belong to this century.
    if (d.year() < 1970) d = d.addYears(100);
    return d;
}

bool T_SetDateTime::execute(QString& date, QString& time) {
    // The incoming date is kept to show as the pattern to type when a new date fails to read.
    shownDate_ = date;
    EditDate->setText(date);
    EditTime->setText(time);
    Message->hide();
    EditDate->setFocus();
    // On rejection the caller's texts are left as they were.
    if (exec() != QDialog::Accepted) return false;
    date = EditDate->text();
    time = EditTime->text();
    return true;
}

void T_SetDateTime::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A date that does not read would leave the QSO on the old date without a word.
        if (!readDate(EditDate->text())) {
            Message->setText("'" + EditDate->text() + "' does not read as a date; type it as " +
                             shownDate_);
            Message->show();
            EditDate->setFocus();
            // Selected so that the next typing replaces the bad date.
            EditDate->selectAll();
            return;
        }
        accept();
        return;
    }
    QDialog::keyPressEvent(event); // Esc rejects
}
