#pragma once
#include "library/Country.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class T_PrefixEditor;

// "Country form": the country table in a grid, with the prefix editor to add, change and
// delete its records, a find field and a call field that shows the country the lookup gives.
// The table is read from the home folder's Country.dat, else the shipped one; every change is
// written at once to the home folder's copy (the shipped table is never written).
class T_CountryForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* Caption = "Country form";
    static constexpr const char* DeleteQuestion = "Delete record?";

    explicit T_CountryForm(QWidget* parent = nullptr);

    // Reads the table again. A table that cannot be read is told, shown empty and left as it
    // is: nothing can be changed, so that no edit writes over it.
    bool loadTable();
    const CountryTable& table() const { return table_; }
    bool editable() const { return editable_; }
    // Where the changes go.
    static QString savePath();

    // The prefix editor on a new record (after the current row) or on the current row.
    void addPrefix();
    void editPrefix();
    // The current row, after "Delete record?".
    void deletePrefix();
    int currentRow() const;
    void setCurrentRow(int row);

    T_PrefixEditor* editor() const { return editor_; }
    QLineEdit* Edit_Find;
    QLineEdit* Edit_Call;
    QLabel* Label_Country;
    QLabel* Label_File;
    QTableView* Grid;
    QPushButton* Button_Add;
    QPushButton* Button_Edit;
    QPushButton* Button_Delete;

  signals:
    // A change was written: readers of the table read it again.
    void tableChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool store(std::vector<CountryRecord> records, int select);
    void find(const QString& text);
    void lookUp(const QString& call);
    void showState(const QString& text);

    CountryTable table_;
    bool editable_ = false;
    T_PrefixEditor* editor_;
    class RecordModel;
    RecordModel* model_;
};
