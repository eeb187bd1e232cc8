/*
 * Runs each blocking HamlibRotator call on the CallThread, which hands back a closure that updates
 * heading_ and reports errors. polling_ keeps at most one read outstanding, and report() says each
 * new error only once.
 */
#include "Rotator.h"

#include "CallThread.h"
#include "platform/Platform.h"

TRotator::TRotator(const HamlibModel& model, const QString& port, Clock* clock)
    : model_(model), rotator_(std::make_shared<HamlibRotator>(model.id, port)),
      thread_(std::make_unique<CallThread>(rotator_)),
      timer_(clock ? *clock : Platform::clock(), [this] { Poll(); }) {
    timer_.setInterval(PollMs);
    Poll();
}

TRotator::~TRotator() {
    // Every queued call holds its own copy of rotator_, so this reset does not destroy a rotator
    // that a call is still using.
    rotator_.reset();
    thread_.reset();
}

void TRotator::report(const QString& error) {
    // An empty error also resets lastError_, so the next failure is said again.
    if (error == lastError_) return;
    lastError_ = error;
    if (!error.isEmpty() && OnStatus) OnStatus(QStringLiteral("%1: %2").arg(name(), error));
}

void TRotator::Poll() {
    if (polling_) return;
    polling_ = true;
    thread_->run([this, rotator = rotator_]() -> CallThread::Answer {
        const HamlibRotator::Position p = rotator->read();
        return [this, p] {
            polling_ = false;
            report(p.error);
            // A failed read keeps the last heading, and OnHeading fires only on a change.
            if (!p.ok || heading_ == p.azimuth) return;
            heading_ = p.azimuth;
            if (OnHeading) OnHeading(p.azimuth);
        };
    });
}

void TRotator::TurnTo(double azimuth) {
    thread_->run([this, rotator = rotator_, azimuth]() -> CallThread::Answer {
        const QString error = rotator->turnTo(azimuth);
        return [this, error] { report(error); };
    });
}

void TRotator::Stop() {
    thread_->run([this, rotator = rotator_]() -> CallThread::Answer {
        const QString error = rotator->stop();
        return [this, error] { report(error); };
    });
}
