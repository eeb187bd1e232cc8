#pragma once
#include <QDialog>
#include <optional>

class QLineEdit;

// "Edit QSO number": which QSO of the band to load for editing. Digits and Backspace only;
// Enter accepts, Esc cancels; an empty field counts as 0.
class T_EditQSONumber : public QDialog {
    Q_OBJECT
  public:
    explicit T_EditQSONumber(QWidget* parent = nullptr);

    // Shows the dialog modally with the number preset and selected; the number on acceptance.
    std::optional<int> execute(int preset);

    QLineEdit* QSONumber;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
