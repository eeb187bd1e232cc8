#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// Two pseudo-terminals joined by socat: whatever is written to one end comes out of the
// other, like a null-modem cable. The pair lives as long as this object.
class PtyPair {
  public:
    PtyPair();
    ~PtyPair();
    // False (with why()) when socat is missing or did not start.
    bool ok() const { return ok_; }
    QString why() const { return why_; }
    QString endA() const { return dir_.path() + "/ttyA"; }
    QString endB() const { return dir_.path() + "/ttyB"; }

  private:
    QTemporaryDir dir_;
    QProcess socat_;
    bool ok_ = false;
    QString why_;
};

// Runs the event loop until the condition holds or the deadline (ms of real time) passes.
// For waiting on real peers only; program time comes from the test's clock.
bool waitUntil(const std::function<bool()>& condition, int deadlineMs = 5000);
