#pragma once
#include <QObject>
#include <QTimer>

class Clock;

// A repeating timer that keeps its time on the program's Clock: it fires when Clock::ticks()
// reaches its deadline. A QTimer wakes it in production; tests move a manual clock and call
// poll(). Setting the interval while it runs starts the period again from now.
class ClockTimer : public QObject {
    Q_OBJECT
  public:
    explicit ClockTimer(Clock& clock, QObject* parent = nullptr);

    int interval() const { return interval_; }
    void setInterval(int ms);
    bool isActive() const { return active_; }
    void start();
    void stop();
    // Milliseconds to the deadline, 0 when due; -1 when stopped.
    qint64 remaining() const;
    // Fires once when due (a late poll does not make up for missed periods).
    void poll();

  signals:
    void timeout();

  private:
    void arm();

    Clock& clock_;
    QTimer wake_;
    int interval_ = 1000;
    bool active_ = false;
    qint64 due_ = 0;
};
