#pragma once
#include "library/Country.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The prefix editor: one record of the country table, added or changed. OK hands the record
// to a check (the table's rules); a refusal is told and the dialog stays open with the typing.
class T_PrefixEditor : public QDialog {
    Q_OBJECT
  public:
    static constexpr const char* AddCaption = "Add prefix";
    static constexpr const char* EditCaption = "Edit prefix";

    explicit T_PrefixEditor(QWidget* parent = nullptr);

    // Modal; the record as typed, or nothing when cancelled. check gives why a record cannot
    // be taken (empty when it can).
    std::optional<CountryRecord> execute(const QString& caption, const CountryRecord& initial,
                                         const std::function<QString(const CountryRecord&)>& check);
    // What the fields hold now.
    CountryRecord record() const;

    QLineEdit* Edit_Prefix;
    QLineEdit* Edit_BasePrefix;
    QCheckBox* CheckBox_IARU;
    QLineEdit* Edit_Country;
    QPushButton* Button_OK;
    QPushButton* Button_Cancel;

  private:
    void okClick();

    std::function<QString(const CountryRecord&)> check_;
};
