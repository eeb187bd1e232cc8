/*
 * A table model and view that show the log view cursor's rows for the log window. The model keeps
 * only a row count and the cursor's generation, both taken at each reload, and reads every cell
 * from the cursor's packed rows when it is drawn. A cursor whose generation has moved on shows
 * that the grid is stale (upToDate), and callers then reload. The view keeps its selected row on
 * the cursor's current record and writes the operator's row choice back into the cursor as a
 * 1-based record number. It also turns double clicks, the context menu, Ctrl+Delete and clicks on
 * cells or titles into signals for the log window. Column visibility and the width helpers feed
 * the entry line's layout and the width fitting done while browsing.
 */
#include "LogGrid.h"

#include "log/LogTable.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QStyle>

namespace {
// Maps a logical section of the grid to the record column it shows; columnAt and sectionOf
// translate through this table, so a reorder here changes which column each saved section index
// means.
constexpr Col GridOrder[ColumnCount] = {
    Col::Date,
    Col::Time,
    Col::Call,
    Col::Band,
    Col::Freq,
    Col::Sent_RST,
    Col::Sent_QSO_number,
    Col::BaseCall,
    Col::Mode,
    Col::Received_RST,
    Col::Received_QSO_number,
    Col::Received_Exchange,
    Col::Received_WWL,
    Col::QSO_points,
    Col::QSO_distance,
    Col::QSO_azimuth,
    Col::New_Exchange,
    Col::New_WWL,
    Col::New_DXCC,
    Col::Duplicate_QSO,
    Col::Remarks,
    Col::Sent_QSL,
    Col::Received_QSL,
    Col::Operator,
    Col::Last_updated,
};

// The serial numbers, distance and heading are right-aligned, both in the cells and in their
// titles.
bool rightAligned(Col c) {
    return c == Col::Sent_QSO_number || c == Col::Received_QSO_number || c == Col::QSO_distance ||
           c == Col::QSO_azimuth;
}

// Initial widths in pixels, set once per section by the constructor; a restored saved layout or
// fitTimeColumn may change them later, and any column not listed gets 70.
int defaultWidth(Col c) {
    switch (c) {
    case Col::Time:
        return 44;
    case Col::Call:
        return 104;
    case Col::Sent_RST:
    case Col::Received_RST:
        return 38;
    case Col::Sent_QSO_number:
    case Col::Received_QSO_number:
        return 44;
    case Col::Mode:
        return 46;
    case Col::Received_Exchange:
        return 36;
    case Col::Received_WWL:
        return 70;
    case Col::QSO_distance:
        return 50;
    case Col::QSO_azimuth:
        return 40;
    default:
        return 70;
    }
}
} // namespace

// No bounds check: the caller passes a section from 0 to ColumnCount - 1, as headerData checks
// before calling.
Col LogGridModel::columnAt(int section) {
    return GridOrder[section];
}

// Linear search over GridOrder; -1 when the column is not in it.
int LogGridModel::sectionOf(Col c) {
    for (int i = 0; i < ColumnCount; ++i)
        if (GridOrder[i] == c) return i;
    return -1;
}

// Short titles for the report, number, exchange, locator, distance and heading columns; the log
// window compares the clicked title against these strings to choose the field LoadForEdit focuses,
// so a renamed title changes that choice.
QString LogGridModel::title(Col c) {
    switch (c) {
    case Col::Sent_RST:
        return "RSTs";
    case Col::Sent_QSO_number:
        return "NRs";
    case Col::Received_RST:
        return "RSTr";
    case Col::Received_QSO_number:
        return "NRr";
    case Col::Received_Exchange:
        return "#FM";
    case Col::Received_WWL:
        return "Locator";
    case Col::QSO_distance:
        return "QRB";
    case Col::QSO_azimuth:
        return "QTF";
    default:
        return LogColumns::name(c);
    }
}

// Taking a new cursor (or null) always reloads, so rows of the previous cursor are never drawn.
void LogGridModel::setCursor(LogCursor* cursor) {
    cursor_ = cursor;
    reload();
}

// The begin/end reset pair makes attached views drop every index they hold; with no cursor or an
// inactive one the model shows 0 rows and stores generation -1.
void LogGridModel::reload() {
    beginResetModel();
    const bool open = cursor_ && cursor_->active();
    count_ = open ? int(cursor_->rows().size()) : 0;
    generation_ = open ? cursor_->generation() : -1;
    endResetModel();
}

// Repaints every cell so the font role is asked again; with no rows nothing is emitted.
void LogGridModel::setBaseFont(const QFont& font) {
    baseFont_ = font;
    if (count_ > 0) emit dataChanged(index(0, 0), index(count_ - 1, ColumnCount - 1));
}

// Bold and one size larger: a font set in points grows by one point, one set in pixels (pointSizeF
// of -1) grows by one pixel.
QFont LogGridModel::dupeFont() const {
    QFont f = baseFont_;
    f.setBold(true);
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() + 1);
    else
        f.setPixelSize(f.pixelSize() + 1);
    return f;
}

// An unchanged serial causes no repaint; otherwise all cells are marked changed, since the old and
// the new dupe row can be anywhere in the band.
void LogGridModel::setDupeSerial(int serial) {
    if (serial == dupeSerial_) return;
    dupeSerial_ = serial;
    if (count_ > 0) emit dataChanged(index(0, 0), index(count_ - 1, ColumnCount - 1));
}

// A flat table: a valid parent has no children.
int LogGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

int LogGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// count_ was taken at the last reload and the cursor's rows may have shrunk since, so the row is
// checked against both before reading.
QVariant LogGridModel::data(const QModelIndex& index, int role) const {
    if (!cursor_ || !cursor_->active() || !index.isValid() || index.row() >= count_) return {};
    const auto& rows = cursor_->rows();
    if (size_t(index.row()) >= rows.size()) return {};
    // Each cell reads its own column from the packed row.
    const size_t row = size_t(index.row());
    const Col c = columnAt(index.column());
    // dupeSerial_ 0 means no dupe; with 17, every cell of the row whose sent number is 17 is drawn
    // red and in the dupe font.
    auto isDupe = [&] {
        return dupeSerial_ && rows.number(row, Col::Sent_QSO_number) == dupeSerial_;
    };
    switch (role) {
    case Qt::DisplayRole:
        switch (c) {
        case Col::Date:
            // Date, time and last-updated come from the row store through the row's slot and are
            // formatted here; every other column comes as text from rows.value.
            return QLocale().toString(rows.store().date(rows.slot(row)), QLocale::ShortFormat);
        case Col::Time:
            return rows.store().time(rows.slot(row)).toString("hh:mm");
        case Col::Last_updated:
            return QLocale().toString(rows.store().updated(rows.slot(row)), QLocale::ShortFormat);
        default:
            return rows.value(row, c);
        }
    case Qt::TextAlignmentRole:
        return int((rightAligned(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // The distance of a QSO that scores 0 points is drawn red as well.
        if (isDupe() || (c == Col::QSO_distance && rows.number(row, Col::QSO_points) == 0))
            return QColor(Qt::red);
        return {};
    case Qt::FontRole:
        if (isDupe()) return dupeFont();
        return {};
    default:
        return {};
    }
}

// The vertical header gets an empty title, so row numbers never show in the narrow indicator
// column.
QVariant LogGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (section < 0 || section >= ColumnCount) return {};
    const Col c = columnAt(section);
    if (role == Qt::DisplayRole) return title(c);
    if (role == Qt::TextAlignmentRole) {
        // Only the time title is centred; the others follow their cells' alignment.
        if (c == Col::Time) return int(Qt::AlignCenter);
        return int((rightAligned(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

// The grid is read-only and takes focus only by click, so Tab in the entry line never lands in it.
LogGrid::LogGrid(QWidget* parent)
    : TTorvelDBGrid(parent), model_(new LogGridModel(this)), menu_(new QMenu(this)) {
    setObjectName("LogGrid");
    setModel(model_);
    setEditTriggers(NoEditTriggers);
    setFocusPolicy(Qt::ClickFocus);
    setTabKeyNavigation(false);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setShowGrid(true);
    setWordWrap(false);
    setMouseTracking(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    // The vertical header is the indicator column, narrow and without numbers.
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int i = 0; i < ColumnCount; ++i)
        setColumnWidth(i, defaultWidth(LogGridModel::columnAt(i)));
    // Starts with the entry-mode columns, before any contest type or mode is known.
    applyVisibility(false, 0, QString());
    // Sets the row height and time column for the starting font.
    fontChanged();
    QAction* edit = menu_->addAction("Edit QSO");
    edit->setObjectName("EditQSO");
    connect(edit, &QAction::triggered, this, &LogGrid::editRequested);
    // A double click outside any cell asks for no edit.
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.isValid()) emit editRequested();
    });
    // The clicked cell's column title goes out, so the log window knows which field to focus when
    // the QSO is then loaded for correction.
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& at) {
        if (at.isValid())
            emit titleClicked(LogGridModel::title(LogGridModel::columnAt(at.column())));
    });
    // The row the operator picks is the log view's current QSO (edit, note, delete).
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& at) {
                // Grid rows are 0-based, cursor records 1-based: row 4 is record 5. The cursor is
                // set only when it differs, so the selection set by followCursor does not set the
                // cursor again.
                LogCursor* c = model_->cursor();
                if (at.isValid() && c && c->active() && c->recNo() != at.row() + 1)
                    c->setRecNo(at.row() + 1);
            });
    // A title click reports the same title as a click on a cell of that column.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        emit titleClicked(LogGridModel::title(LogGridModel::columnAt(logical)));
    });
}

// The model takes the view's font first, since dupeFont is derived from it; the time column is
// then refit for the new size.
void LogGrid::fontChanged() {
    model_->setBaseFont(font());
    // Rows tall enough for the dupe row's larger bold font.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(model_->dupeFont()).height() + 4);
    fitTimeColumn();
}

// The focus frame's horizontal margin plus one, once on each side of the text.
int LogGrid::cellMargin() const {
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
}

// Only widens: a wider width from a saved layout is kept.
void LogGrid::fitTimeColumn() {
    const int section = LogGridModel::sectionOf(Col::Time);
    const int need = QFontMetrics(model_->dupeFont()).horizontalAdvance("00:00") + 3 + cellMargin();
    if (columnWidth(section) < need) setColumnWidth(section, need);
}

bool LogGrid::upToDate() const {
    LogCursor* c = model_->cursor();
    // Without an active cursor the grid is current only while it shows no rows.
    if (!c || !c->active()) return model_->rowCount() == 0;
    return model_->generation() == c->generation();
}

// Integer division, never below 1: a 200-pixel viewport with 20-pixel rows gives 10.
int LogGrid::visibleRowCount() const {
    const int h = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, viewport()->height() / h);
}

// Results are indexed by visual position while the loop runs over logical sections, as
// fitBrowsingWidths reads them by visual position.
std::vector<int> LogGrid::contentWidths() const {
    const QHeaderView* h = horizontalHeader();
    std::vector<int> out(size_t(h->count()), 0);
    const int margin = cellMargin();
    const QFontMetrics title(h->font());
    // rowAt gives -1 where no row lies: a short log falls back to its last row at the bottom, and
    // an empty model leaves bottom at -1 so only the title's width counts.
    int top = rowAt(0);
    int bottom = rowAt(viewport()->height() - 1);
    if (top < 0) top = 0;
    if (bottom < 0) bottom = model_->rowCount() - 1;
    for (int logical = 0; logical < h->count(); ++logical) {
        // Hidden sections keep 0.
        if (h->isSectionHidden(logical)) continue;
        int w = title.horizontalAdvance(LogGridModel::title(LogGridModel::columnAt(logical))) + 3 +
                margin;
        for (int row = top; row <= bottom; ++row) {
            const QModelIndex at = model_->index(row, logical);
            const QVariant f = model_->data(at, Qt::FontRole);
            // Each cell is measured in the font the model gives it, so the larger bold dupe row
            // can widen its columns.
            const QFontMetrics m(f.isValid() ? f.value<QFont>() : font());
            w = std::max(w, m.horizontalAdvance(model_->data(at, Qt::DisplayRole).toString()) + 3 +
                                margin);
        }
        out[size_t(h->visualIndex(logical))] = w;
    }
    return out;
}

void LogGrid::keyPressEvent(QKeyEvent* event) {
    // Only Ctrl alone with Delete asks for deletion; every other key gets the table's own
    // handling.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        emit deleteRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}

void LogGrid::changeEvent(QEvent* event) {
    // The base class applies the font first, then rows and the time column follow it.
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) fontChanged();
}

void LogGrid::contextMenuEvent(QContextMenuEvent* event) {
    // The row under the pointer is selected before the menu opens; outside any cell the menu still
    // opens on the current row.
    const QModelIndex at = indexAt(viewport()->mapFrom(this, event->pos()));
    if (at.isValid()) selectRow(at.row());
    menu_->popup(event->globalPos());
}

void LogGrid::setCursor(LogCursor* cursor) {
    model_->setCursor(cursor);
    followCursor();
}

void LogGrid::reload() {
    model_->reload();
    followCursor();
}

void LogGrid::followCursor() {
    LogCursor* c = model_->cursor();
    if (!c || !c->active()) return;
    // The cursor's record number is 1-based; a record outside the loaded rows selects nothing.
    const int row = c->recNo() - 1;
    if (row < 0 || row >= model_->rowCount()) return;
    // The call cell is made current and the whole row selected, then scrolled into view.
    const QModelIndex at = model_->index(row, LogGridModel::sectionOf(Col::Call));
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
    scrollTo(at);
}

// Columns not named in the switch are hidden in every case. Example: contest type 1, mode SSB, not
// browsing leaves "#FM" hidden; the same with mode "FM" shows it.
void LogGrid::applyVisibility(bool browsing, int contestType, const QString& mode) {
    for (int i = 0; i < ColumnCount; ++i) {
        const Col c = LogGridModel::columnAt(i);
        bool shown = false;
        switch (c) {
        case Col::Time:
        case Col::Call:
        case Col::Sent_RST:
        case Col::Sent_QSO_number:
        case Col::Mode:
        case Col::Received_RST:
        case Col::Received_QSO_number:
        case Col::Received_WWL:
        case Col::QSO_distance:
        case Col::QSO_azimuth:
            shown = true;
            break;
        case Col::Date:
        case Col::Operator:
            shown = browsing;
            break;
        case Col::Remarks:
            shown = browsing && contestType == 0;
            break;
        case Col::Received_Exchange:
            shown = contestType == 1 && (browsing || mode == "FM");
            break;
        default:
            break;
        }
        setColumnHidden(i, !shown);
    }
}

// Left to right by visual index, hidden sections skipped, each with its current width;
// layoutEntryFields places the entry fields from this list.
std::vector<LogGrid::Placed> LogGrid::visibleColumns() const {
    std::vector<Placed> out;
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (logical < 0 || h->isSectionHidden(logical)) continue;
        out.push_back({LogGridModel::columnAt(logical), h->sectionSize(logical)});
    }
    return out;
}

// Every mouse move over the cells is announced before the default handling.
bool LogGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseMove) emit mouseMoved();
    return QTableView::viewportEvent(event);
}
