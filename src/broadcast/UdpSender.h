#pragma once
#include "settings/BroadcastOptions.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Sends datagrams to a set of destinations from a thread of its own, so that a name lookup
// or a slow network never holds up the caller (the entry line posts and goes on). A
// destination that cannot be reached is told once, and again only after it worked.
class UdpSender {
  public:
    // Told from the sender's thread (briefly: it holds the sender's lock): what went wrong,
    // or an empty text when every destination works again.
    using Trouble = std::function<void(const QString&)>;

    explicit UdpSender(Trouble trouble = {});
    ~UdpSender(); // sends what is queued (briefly), then stops
    UdpSender(const UdpSender&) = delete;
    UdpSender& operator=(const UdpSender&) = delete;

    void setDestinations(const std::vector<BroadcastDestination>& destinations);
    // Queues one datagram for every destination; a full queue drops the oldest.
    void send(const QByteArray& datagram);
    // Waits until the queue is empty or the time is up; true when it was emptied.
    bool flush(int timeoutMs);

    static constexpr size_t MaxQueued = 1000;
    // What one IPv4 UDP datagram carries.
    static constexpr int MaxDatagram = 65507;

  private:
    // Shared with the thread, which may outlive the sender: a name lookup cannot be cut
    // short, and the program must not wait for it when it ends.
    struct State;
    std::shared_ptr<State> state_;
};
