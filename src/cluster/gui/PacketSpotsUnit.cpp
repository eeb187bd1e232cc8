/*
 * The spot list window shows rows of the shared packet-spot table, filtered by the band selector.
 * A model keeps only the table indexes of shown rows and builds cell text and colour when the view
 * asks. Refresh rebuilds the whole index list, SpotsAdded appends only rows past the last seen
 * table size, and MarksChanged just repaints. A one-minute timer ages the table and rebuilds,
 * reselecting the same row number. "Follow me" ties the selector to the log window's band, and
 * double-clicking a row emits its frequency and call.
 */
#include "PacketSpotsUnit.h"

#include "platform/Clock.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// This is the selector's first entry. When it is selected, SpotShown passes every row.
const QString AllBands = QStringLiteral("All bands");
}

// The spot list's rows: the indexes of the shown table rows. Cells are made only when the
// view draws them, so thousands of spots cost the list nothing but their indexes.
class TPacketSpotsModel : public QAbstractTableModel {
  public:
    explicit TPacketSpotsModel(const SpotTables& spots, QObject* parent)
        : QAbstractTableModel(parent), spots_(spots) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // The model is a flat table: a valid parent has no children.
        return parent.isValid() ? 0 : int(shown_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Rows past the index list give an empty value rather than reading the table.
        if (!index.isValid() || size_t(index.row()) >= shown_.size()) return {};
        const PacketSpotRow& s = row(index.row());
        // The colour is judged against the log band saved at the last rebuild. Appends keep that
        // band.
        if (role == Qt::ForegroundRole) return SpotColour(s, logBand_);
        if (role != Qt::DisplayRole) return {};
        switch (index.column()) {
        case 0:
            return s.Call;
        case 1:
            // The frequency has one decimal, e.g. 144300 becomes "144300.0".
            return QString::number(s.Freq, 'f', 1);
        default:
            return s.DeCall;
        }
    }
    // The list row is mapped through shown_ to the table row. Callers pass a row below rowCount().
    const PacketSpotRow& row(int r) const { return spots_.PacketSpotsTable()[shown_[size_t(r)]]; }

    // Every row again, for the band selector's text.
    void rebuild(const QString& selected, const QString& logBand) {
        // The reset brackets the rebuild so views drop their old rows and selection and fetch
        // everything again.
        beginResetModel();
        logBand_ = logBand;
        shown_.clear();
        const auto& rows = spots_.PacketSpotsTable();
        for (size_t i = 0; i < rows.size(); ++i)
            if (SpotShown(rows[i], selected)) shown_.push_back(i);
        // Recording the table size makes the next append start after the rows looked at here.
        seen_ = rows.size();
        endResetModel();
    }
    void recoloured() {
        // All cells, columns 0 to 2, are reported changed, so the view asks again for each row's
        // foreground colour.
        if (!shown_.empty()) emit dataChanged(index(0, 0), index(int(shown_.size()) - 1, 2));
    }
    // The rows appended to the table since the last look.
    void append(const QString& selected) {
        const auto& rows = spots_.PacketSpotsTable();
        // A table smaller than last seen means rows were removed and the stored indexes may be
        // stale. Example: 10 seen and 7 now gives a full rebuild with the kept log band.
        if (rows.size() < seen_) return rebuild(selected, logBand_);
        std::vector<size_t> added;
        // Only new rows are tested. Example: 100 seen and 103 now, one of them on the selected
        // band, gives one inserted row.
        for (size_t i = seen_; i < rows.size(); ++i)
            if (SpotShown(rows[i], selected)) added.push_back(i);
        seen_ = rows.size();
        if (added.empty()) return;
        // The first and last row numbers are inclusive. Example: 5 shown and 2 added inserts rows
        // 5 to 6.
        beginInsertRows({}, int(shown_.size()), int(shown_.size() + added.size()) - 1);
        shown_.insert(shown_.end(), added.begin(), added.end());
        endInsertRows();
    }

  private:
    const SpotTables& spots_;
    QString logBand_;
    std::vector<size_t> shown_; // table index of each list row
    size_t seen_ = 0;           // table rows looked at so far
};

bool SpotShown(const PacketSpotRow& row, const QString& selected) {
    // Band text must match exactly. A row with an empty band shows only under "All bands".
    return selected == AllBands || row.Band == selected;
}

QColor SpotColour(const PacketSpotRow& row, const QString& logBand) {
    // A duplicate is red even when its band is empty, because that test comes first.
    if (row.Duplicate_QSO) return QColor(255, 0, 0);
    if (row.Band.isEmpty()) return QColor(128, 128, 128);
    return row.Band == logBand ? QColor(0, 0, 128) : QColor(128, 0, 0);
}

T_PacketSpots::T_PacketSpots(SpotTables& spots, Clock& clock, QWidget* parent)
    : QWidget(parent), spots_(spots), clock_(clock) {
    setObjectName("PacketSpots");
    setWindowTitle("Packet spots");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Bands:"));
    Band = new QComboBox;
    Band->setObjectName("Band");
    Band->addItem(AllBands);
    top->addWidget(Band, 1);
    Check_FollowMe = new QCheckBox("Follow me");
    Check_FollowMe->setObjectName("Check_FollowMe");
    top->addWidget(Check_FollowMe);
    model_ = new TPacketSpotsModel(spots_, this);
    RxDBGrid1 = new QTableView;
    RxDBGrid1->setObjectName("RxDBGrid1");
    RxDBGrid1->setModel(model_);
    RxDBGrid1->horizontalHeader()->hide();
    RxDBGrid1->verticalHeader()->hide();
    RxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    RxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    RxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selected row keeps its text colour slot white and bold instead of its spot colour.
    RxDBGrid1->setStyleSheet("QTableView::item:selected { color: white; font-weight: bold; }");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(RxDBGrid1, 1);

    SpotsCheck = new QTimer(this);
    // The table is aged and the list rebuilt once a minute.
    SpotsCheck->setInterval(60000);
    connect(SpotsCheck, &QTimer::timeout, this, &T_PacketSpots::SpotsCheckTimer);
    SpotsCheck->start();
    // Each band choice by the operator rebuilds the list.
    connect(Band, &QComboBox::currentTextChanged, this, &T_PacketSpots::Refresh);
    connect(Check_FollowMe, &QCheckBox::toggled, this, [this](bool on) {
        // Turning Follow me on jumps to the log band. Turning it off leaves the selector where it
        // is.
        if (on) FollowBand(logBand_);
    });
    connect(RxDBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click outside the model's rows emits nothing.
        if (!index.isValid() || index.row() >= model_->rowCount()) return;
        const PacketSpotRow& r = model_->row(index.row());
        emit spotChosen(r.Freq, r.Call);
    });
    Refresh();
}

void T_PacketSpots::RebuildBands(const QStringList& bands) {
    // The old choice is read before clear() discards it.
    const QString was = Band->currentText();
    // With signals blocked, clearing and refilling does not trigger a Refresh per change. The
    // single Refresh below covers it.
    const QSignalBlocker block(Band);
    Band->clear();
    Band->addItem(AllBands);
    Band->addItems(bands);
    // With Follow me on, the log band is sought; otherwise the previous choice. A missing band
    // falls back to "All bands". Example: "10 GHz" chosen, new contest without it, gives index 0.
    const int at = Band->findText(Check_FollowMe->isChecked() ? logBand_ : was);
    Band->setCurrentIndex(at < 0 ? 0 : at);
    Refresh();
}

void T_PacketSpots::FollowBand(const QString& band) {
    // The band is stored even with Follow me off, because the row colours use it.
    logBand_ = band;
    if (Check_FollowMe->isChecked()) {
        const int at = Band->findText(band);
        // findText gives -1 for an unknown band, which falls to "All bands".
        Band->setCurrentIndex(at <= 0 ? 0 : at);
    }
    // Refresh also runs with Follow me off, so the colours follow the new log band.
    Refresh();
}

void T_PacketSpots::SpotsCheckTimer() {
    // The row number, not the spot, is kept. It is reselected only when it is still within the
    // list.
    const int row = RxDBGrid1->currentIndex().row();
    // Aging uses the current UTC time of day.
    spots_.Age(clock_.utcNow().time());
    Refresh();
    if (row >= 0 && row < model_->rowCount()) RxDBGrid1->selectRow(row);
}

void T_PacketSpots::Refresh() {
    model_->rebuild(Band->currentText(), logBand_);
}

void T_PacketSpots::SpotsAdded() {
    // Only rows added since the last look are filtered, with the current selector text.
    model_->append(Band->currentText());
}

void T_PacketSpots::MarksChanged() {
    model_->recoloured();
}
