#pragma once
#include <QWidget>

class TPaintBox;

// The map of the field of the locator being entered, with the locator marked.
class T_QSOMap : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* Caption = "QSO Map";
    explicit T_QSOMap(QWidget* parent = nullptr);

    // Takes only complete six-character locators; anything else keeps the last one shown.
    void setLocator(const QString& locator);
    QString locator() const { return locator_; }
    // Map pictures come from here (the shipped Maps folder unless set).
    void setMapsFolder(const QString& folder);

    TPaintBox* WorkedWWL;

  private:
    QString locator_;
    QString maps_;
};
