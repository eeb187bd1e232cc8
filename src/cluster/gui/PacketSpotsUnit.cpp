#include "PacketSpotsUnit.h"

#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString AllBands = QStringLiteral("All bands");
}

bool SpotShown(const PacketSpotRow& row, const QString& selected) {
    return selected == AllBands || row.Band == selected;
}

QColor SpotColour(const PacketSpotRow& row, const QString& logBand) {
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
    RxDBGrid1 = new QTableWidget(0, 3);
    RxDBGrid1->setObjectName("RxDBGrid1");
    RxDBGrid1->horizontalHeader()->hide();
    RxDBGrid1->verticalHeader()->hide();
    RxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    RxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    RxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RxDBGrid1->setStyleSheet("QTableWidget::item:selected { color: white; font-weight: bold; }");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(RxDBGrid1, 1);

    SpotsCheck = new QTimer(this);
    SpotsCheck->setInterval(60000);
    connect(SpotsCheck, &QTimer::timeout, this, &T_PacketSpots::SpotsCheckTimer);
    SpotsCheck->start();
    connect(Band, &QComboBox::currentTextChanged, this, &T_PacketSpots::Refresh);
    connect(Check_FollowMe, &QCheckBox::toggled, this, [this](bool on) {
        if (on) FollowBand(logBand_);
    });
    connect(RxDBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row < 0 || row >= int(shownRows_.size())) return;
        const PacketSpotRow& r = spots_.PacketSpotsTable()[shownRows_[row]];
        emit spotChosen(r.Freq, r.Call);
    });
}

void T_PacketSpots::RebuildBands(const QStringList& bands) {
    const QString was = Band->currentText();
    const QSignalBlocker block(Band);
    Band->clear();
    Band->addItem(AllBands);
    Band->addItems(bands);
    const int at = Band->findText(was);
    Band->setCurrentIndex(at < 0 ? 0 : at);
    Refresh();
}

void T_PacketSpots::FollowBand(const QString& band) {
    logBand_ = band;
    if (Check_FollowMe->isChecked()) {
        const int at = Band->findText(band);
        Band->setCurrentIndex(at <= 0 ? 0 : at);
    }
    Refresh();
}

void T_PacketSpots::SpotsCheckTimer() {
    const int row = RxDBGrid1->currentRow();
    spots_.Age(clock_.utcNow().time());
    Refresh();
    if (row >= 0 && row < RxDBGrid1->rowCount()) RxDBGrid1->selectRow(row);
}

void T_PacketSpots::Refresh() {
    const QString selected = Band->currentText();
    shownRows_.clear();
    const auto& rows = spots_.PacketSpotsTable();
    for (int i = 0; i < int(rows.size()); ++i)
        if (SpotShown(rows[i], selected)) shownRows_.push_back(i);
    RxDBGrid1->setRowCount(int(shownRows_.size()));
    for (int r = 0; r < int(shownRows_.size()); ++r) {
        const PacketSpotRow& s = rows[shownRows_[r]];
        const QString cells[] = {s.Call, QString::number(s.Freq, 'f', 1), s.DeCall};
        const QColor colour = SpotColour(s, logBand_);
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setForeground(colour);
            RxDBGrid1->setItem(r, c, item);
        }
    }
}
