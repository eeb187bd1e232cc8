#pragma once
#include <QDialog>

class QLabel;

// The About box: the program's picture, its name, the version line and "OK".
class T_AboutBox : public QDialog {
    Q_OBJECT
  public:
    // The version line as the start-up window shows it.
    explicit T_AboutBox(const QString& version, QWidget* parent = nullptr);

    QLabel* ProductName;
    QLabel* Version;
};
