#pragma once
#include <QTableView>

class IniFile;

// A data grid whose column widths and order are kept in the settings file: for column n (its
// creation number, which reordering does not change) "Column[n].Index" and "Column[n].Width".
class TTorvelDBGrid : public QTableView {
    Q_OBJECT
  public:
    using QTableView::QTableView;
    // Hidden columns are written with the width they had when shown.
    void SaveColumns(IniFile& ini, const QString& section);
    // Missing keys keep a column as it is.
    void RestoreColumns(const IniFile& ini, const QString& section);
};
