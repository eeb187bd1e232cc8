// The log window's announcements: a QSO as a DX spot for the cluster, a sked for the group.
#include "LogGrid.h"
#include "LogUnit.h"

#include "cat/Station.h"
#include "cluster/SpotAnnounce.h"
#include "core/Bands.h"
#include "log/ContestFile.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {
// Put after the azimuth in the sked remarks.
constexpr char16_t DegreeSign = 0xB0;
} // namespace

// The grid's menu works on its selected QSO (true), while the entry panel's menu works on the
// entry line (false).
void T_LogForm::buildAnnounceCommands() {
    QMenu* grid = Grid->menu();
    QAction* spot = grid->addAction("Announce spot");
    spot->setObjectName("AnnounceSpot");
    connect(spot, &QAction::triggered, this, [this] { AnnounceSpot(true); });
    QAction* sked = grid->addAction("Send sked info");
    sked->setObjectName("SendSkedInfo");
    connect(sked, &QAction::triggered, this, [this] { SendSkedInfo(true); });

    LogMenu = new QMenu(this);
    LogMenu->setObjectName("LogMenu");
    // Alt+A itself is an entry-line key; the menu only names it.
    QAction* announce = LogMenu->addAction("Announce DX spot\tAlt+A");
    announce->setObjectName("AnnounceDXSpot");
    connect(announce, &QAction::triggered, this, [this] { AnnounceSpot(false); });
    QAction* entrySked = LogMenu->addAction("Send sked info");
    entrySked->setObjectName("SendSkedInfo1");
    connect(entrySked, &QAction::triggered, this, [this] { SendSkedInfo(false); });
    EntryPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(EntryPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { LogMenu->popup(EntryPanel->mapToGlobal(at)); });
}

void T_LogForm::AnnounceSpot(bool selectedQso) {
    // With no cluster connection nothing happens, and the focus stays where it was.
    if (!cluster_->connected()) return;
    const bool open = logOpen();
    // From the entry line, the log moves to its last QSO and the grid follows it, so the call used
    // below falls back to the newest QSO.
    if (open && !selectedQso) {
        contest_->logTable.last();
        Grid->followCursor();
    }
    const QString frequency =
        ProposedSpotFrequency(OperatingFrequency(station_->frequency(), options.transverterOffset));
    // The typed call comes first, then the current QSO's call when a log is open, else an empty
    // call.
    const QString call = !Call->text().isEmpty() ? Call->text()
                         : open                  ? contest_->logTable.current().Call
                                                 : QString();
    cluster_->AnnounceSpot(frequency, call);
    focusCall();
}

void T_LogForm::SendSkedInfo(bool selectedQso) {
    if (selectedQso) {
        // Nothing is sent without an open, non-empty log.
        if (!logOpen() || contest_->logTable.isEmpty()) return;
        const QsoRecord& r = contest_->logTable.current();
        const QString remarks =
            r.Received_WWL + " " + QString::number(r.QSO_azimuth) + QChar(DegreeSign) + " ";
        chat_->SendSked(r.Call, remarks);
    } else {
        // The entry line's own texts are sent as typed, with no degree sign added.
        chat_->SendSked(Call->text(), Received_WWL->text() + " " + QSO_azimuth->text() + " ");
    }
    focusCall();
}
