#pragma once
#include "interchange/EdiCheck.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The findings of an EDI check in one list the operator can read and copy. Before an export
// it asks whether to write the file all the same.
class T_EdiCheckForm : public QDialog {
    Q_OBJECT
  public:
    enum Purpose { Review, BeforeWriting };
    T_EdiCheckForm(const QString& fileName, const std::vector<EdiCheck::Finding>& findings,
                   Purpose purpose, QWidget* parent = nullptr);

    // The list as shown: one finding a line, then the summary.
    QString text() const;
    void copyToClipboard();

    QLabel* Caption;
    QPlainTextEdit* Findings;
    QPushButton* Copy;
    QPushButton* Write; // only before writing
    QPushButton* Close;
};
