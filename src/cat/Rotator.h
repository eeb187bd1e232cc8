#pragma once
#include "Hamlib.h"
#include "PollTimer.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CallThread;
class Clock;

// The antenna rotator, through Hamlib (a rotator on a serial line, or rotctld at host:port):
// its heading read every second, turned to a heading and stopped on request. Hamlib's calls
// run on a thread of their own; the events come on the owner's thread.
class TRotator {
  public:
    static constexpr unsigned PollMs = 1000;

    TRotator(const HamlibModel& model, const QString& port, Clock* clock = nullptr);
    ~TRotator();
    TRotator(const TRotator&) = delete;
    TRotator& operator=(const TRotator&) = delete;

    // The antenna's heading changed (degrees, 0 to 360).
    std::function<void(double azimuth)> OnHeading;
    // The rotator stopped answering (Hamlib's words), said once until it answers again.
    std::function<void(const QString& message)> OnStatus;

    QString name() const { return model_.name(); }
    std::optional<double> heading() const { return heading_; }
    void TurnTo(double azimuth);
    void Stop();
    // Asks for the heading (the timer does so every PollMs).
    void Poll();

  private:
    void report(const QString& error);

    HamlibModel model_;
    std::shared_ptr<class HamlibRotator> rotator_;
    std::unique_ptr<CallThread> thread_;
    PollTimer timer_;
    std::optional<double> heading_;
    bool polling_ = false;
    QString lastError_;
};
