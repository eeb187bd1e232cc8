#pragma once
#include "BroadcastXml.h"
#include "UdpSender.h"
#include "settings/BroadcastOptions.h"

#include <QHash>
#include <memory>

class ContestFile;

// The station's broadcasts as the program and the tool send them: contacts as the log
// stores, corrects and deletes them (whatever path made the change), the radio's state and
// cluster spots, each kind only when the options ask for it. While broadcasting is off no
// thread runs and nothing is sent.
class Broadcaster {
  public:
    explicit Broadcaster(UdpSender::Trouble trouble = {});
    ~Broadcaster(); // stops listening to the log; what is queued still goes out
    Broadcaster(const Broadcaster&) = delete;
    Broadcaster& operator=(const Broadcaster&) = delete;

    void configure(const BroadcastOptions& options);
    const BroadcastOptions& options() const { return options_; }
    bool sendsContacts() const { return sender_ && options_.contacts; }
    bool sendsRadio() const { return sender_ && options_.radio; }
    bool sendsSpots() const { return sender_ && options_.spots; }

    void contact(QsoEvents::Change change, const ContestFile& contest, const QsoRecord& qso);
    void radio(BroadcastXml::RadioState state);
    void spot(BroadcastXml::Spot spot);
    // Waits (at most the time given) until everything queued is sent.
    bool flush(int timeoutMs);

  private:
    QString contestKey(const ContestFile& contest);

    UdpSender::Trouble trouble_;
    BroadcastOptions options_;
    std::unique_ptr<UdpSender> sender_;
    QHash<QString, QString> canonical_; // descriptor path -> canonical path
};
