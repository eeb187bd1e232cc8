#pragma once
#include "Hamlib.h"
#include "Station.h"

#include <memory>

class CallThread;
class HamlibRig;

// A radio of the installed Hamlib as a station driver: the same poll ticks, events and caption
// colours as our own drivers, but no telegrams; Hamlib talks to the radio (or to rigctld),
// on a thread of its own because its calls wait on the line.
class THamlib : public TStation {
  public:
    static constexpr unsigned PollMs = 500;

    explicit THamlib(const HamlibModel& model, Clock* clock = nullptr);
    ~THamlib() override;
    QString name() const override { return model_.name(); }
    bool DrivesRadio() const override { return true; }
    const HamlibModel& model() const { return model_; }

    bool OpensOwnLine() const override { return true; }
    bool OpensNetworkLine() const override { return model_.network; }
    void Open(const QString& port, int baud) override;
    void SetMode(int code) override;
    void SetFrequency(double kHz) override;
    void Poll() override;
    QString CannotTune(double kHz) const override;

  private:
    struct Wanted;
    void requestSet();
    void take(const HamlibRig::Status& status);

    HamlibModel model_;
    std::shared_ptr<HamlibRig> rig_;
    std::shared_ptr<Wanted> wanted_;
    std::unique_ptr<CallThread> thread_;
    bool polling_ = false;
};
