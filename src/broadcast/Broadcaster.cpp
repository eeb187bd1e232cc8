/*
 * Holds one UdpSender while broadcasting is on and turns contacts, radio state and spots into
 * datagrams for it. configure() creates or drops the sender and hooks contact() onto the log's
 * change events. Each send path checks its own option again and fills in the station name from the
 * options.
 */
#include "Broadcaster.h"

#include "log/ContestFile.h"
#include "log/QsoRecord.h"

#include <QFileInfo>

Broadcaster::Broadcaster(UdpSender::Trouble trouble) : trouble_(std::move(trouble)) {}

Broadcaster::~Broadcaster() {
    // The listener captures this object, so it must be cleared before the object goes.
    QsoEvents::SetListener({});
}

void Broadcaster::configure(const BroadcastOptions& options) {
    options_ = options;
    const auto destinations = ParseBroadcastDestinations(options.destinations);
    // Broadcasting ends when it is off, when the destinations cannot be parsed or when there are
    // none. Resetting the sender sends what is queued for a short while and then stops its thread.
    if (!options.enabled || !destinations || destinations->empty()) {
        QsoEvents::SetListener({});
        sender_.reset();
        return;
    }
    if (!sender_) sender_ = std::make_unique<UdpSender>(trouble_);
    sender_->setDestinations(*destinations);
    if (options.contacts)
        QsoEvents::SetListener([this](QsoEvents::Change c, const ContestFile& f,
                                      const QsoRecord& q) { contact(c, f, q); });
    else
        QsoEvents::SetListener({});
}

QString Broadcaster::contestKey(const ContestFile& contest) {
    // The tool and the window may name one contest by different paths; its ID must agree.
    const QString path = contest.descriptorPath();
    auto it = canonical_.constFind(path);
    if (it != canonical_.constEnd()) return *it;
    QString key = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so the absolute path stands in.
    // The key found first for a path is kept for all later calls.
    if (key.isEmpty()) key = QFileInfo(path).absoluteFilePath();
    canonical_.insert(path, key);
    return key;
}

void Broadcaster::contact(QsoEvents::Change change, const ContestFile& contest,
                          const QsoRecord& qso) {
    if (!sendsContacts()) return;
    BroadcastXml::ContactContext c;
    c.contestName = contest.header.TName;
    c.myCall = contest.header.PCall;
    c.stationName = options_.stationName;
    c.id = BroadcastXml::ContactId(contestKey(contest), qso.rowId);
    sender_->send(BroadcastXml::Contact(change, c, qso));
}

void Broadcaster::radio(BroadcastXml::RadioState state) {
    if (!sendsRadio()) return;
    state.stationName = options_.stationName;
    sender_->send(BroadcastXml::RadioInfo(state));
}

void Broadcaster::spot(BroadcastXml::Spot spot) {
    if (!sendsSpots()) return;
    spot.stationName = options_.stationName;
    sender_->send(BroadcastXml::SpotInfo(spot));
}

bool Broadcaster::flush(int timeoutMs) {
    return !sender_ || sender_->flush(timeoutMs);
}
