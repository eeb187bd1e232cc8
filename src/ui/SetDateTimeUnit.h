#pragma once
#include <QDate>
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;

// Corrects the date and time of the QSO being entered: Enter in either field accepts, Esc
// cancels. A date that does not read is told in the dialog, which stays open.
class T_SetDateTime : public QDialog {
    Q_OBJECT
  public:
    explicit T_SetDateTime(QWidget* parent = nullptr);

    // Shows the dialog modally with the texts; on acceptance they hold the new texts.
    bool execute(QString& date, QString& time);

    // The date a text names: the short date format, year-month-day or day.month.year; a
    // two-digit year is in this century.
    static std::optional<QDate> readDate(const QString& text);

    QLineEdit* EditDate;
    QLineEdit* EditTime;
    QLabel* Message; // why the date was not taken; hidden until then

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString shownDate_;
};
