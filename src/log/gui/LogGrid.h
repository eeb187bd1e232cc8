#pragma once
#include "log/QsoRecord.h"
#include "ui/TorvelDBGrid.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QTableView>

class LogCursor;
class QMenu;

// The band's QSOs as the grid shows them: one row per row of the log view cursor.
class LogGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit LogGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setCursor(LogCursor* cursor);
    LogCursor* cursor() const { return cursor_; }
    // Takes in the cursor's rows anew (after a band change, a posting, a refresh).
    void reload();
    // The QSO drawn in red and bold: the dupe found by the last call lookup; 0 for none.
    void setDupeSerial(int serial);
    int dupeSerial() const { return dupeSerial_; }
    // The grid's font: the dupe row is drawn in it, bold and one point larger.
    void setBaseFont(const QFont& font);
    QFont dupeFont() const;
    // The cursor's generation when the rows were last taken in.
    qint64 generation() const { return generation_; }

    static QString title(Col c);
    // The grid's columns have their own order (their creation numbers 0 to 24, which the
    // saved layout uses): the record column shown in a grid column, and back.
    static Col columnAt(int section);
    static int sectionOf(Col c);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    LogCursor* cursor_ = nullptr;
    int count_ = 0;
    int dupeSerial_ = 0;
    qint64 generation_ = -1;
    QFont baseFont_;
};

// The log grid over the log view cursor: read-only, no tab stop, the columns of the log table
// with their titles, the current QSO selected.
class LogGrid : public TTorvelDBGrid {
    Q_OBJECT
  public:
    explicit LogGrid(QWidget* parent = nullptr);

    LogGridModel* logModel() const { return model_; }
    void setCursor(LogCursor* cursor);
    // Rows anew from the cursor, then the cursor's row selected.
    void reload();
    // Selects and shows the cursor's current row.
    void followCursor();
    // Whether the rows drawn are those the cursor holds now (any refresh, by anyone, or a
    // write through any cursor on the table changes them).
    bool upToDate() const;
    // Rows that fit in the view.
    int visibleRowCount() const;
    // Per visual position: the widest text of the rows in view (in each row's own font) and
    // of the title, each + 3 and the cell margins; 0 for hidden columns.
    std::vector<int> contentWidths() const;
    // The time column fits "hh:mm" in the dupe row's font.
    void fitTimeColumn();
    // The grid menu ("Edit QSO").
    QMenu* menu() const { return menu_; }

    // Which columns are shown: browsing adds Date and Operator, Remarks in type 0 and the FM
    // channel in type 1; outside browsing the FM channel shows in type 1 with mode "FM".
    void applyVisibility(bool browsing, int contestType, const QString& mode);
    bool columnShown(Col c) const { return !isColumnHidden(LogGridModel::sectionOf(c)); }
    // Visible columns, left to right, with their widths.
    struct Placed {
        Col column;
        int width;
    };
    std::vector<Placed> visibleColumns() const;

  signals:
    void mouseMoved();
    // Double click or the grid menu's "Edit QSO".
    void editRequested();
    // Ctrl+Delete.
    void deleteRequested();
    // A cell or a title was clicked: the title of its column.
    void titleClicked(const QString& title);

  protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void fontChanged();
    int cellMargin() const;

    LogGridModel* model_;
    QMenu* menu_;
};
