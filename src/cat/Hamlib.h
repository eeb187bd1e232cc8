#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// What we take from Hamlib, the field's library of radio and rotator drivers: its model lists,
// its modes in our rig mode codes, and blocking handles on one radio or rotator. The handles
// wait on their line; they are used from a CallThread, never from the window's thread.
// Hamlib itself is loaded at the first call that needs it (HamlibCalls.h); when it cannot be,
// it has no models and every handle reports why.

struct HamlibModel {
    int id;
    QString maker, model;
    bool network;    // talks to a daemon at host:port, no serial line
    int rateMin = 0; // serial speeds the model takes, bits per second
    int rateMax = 0;
    QString name() const { return maker + " " + model; }
};

namespace Hamlib {
// Every radio model of the installed Hamlib, by name; every rotator model.
const std::vector<HamlibModel>& RigModels();
const std::vector<HamlibModel>& RotatorModels();
std::optional<HamlibModel> RigModel(int id);
std::optional<HamlibModel> RigModelNamed(const QString& name);
std::optional<HamlibModel> RotatorModel(int id);
std::optional<HamlibModel> RotatorModelNamed(const QString& name);
// The rotator model that talks to rotctld at host:port.
constexpr int NetRotctl = 2;

// Our rig mode code for a Hamlib mode (0 when we have none), and the Hamlib mode for ours
// (0 for codes no radio mode stands for).
int RigModeCode(std::uint64_t hamlibMode);
std::uint64_t HamlibMode(int code);

// Hamlib's words for one of its error codes; safe from any thread.
QString ErrorText(int code);

// Our baud-rate indexes (TStation::BaudRateNames) a model takes, as a set, and its default.
std::uint16_t BaudRateSet(const HamlibModel& model);
std::uint8_t DefaultBaudIndex(const HamlibModel& model);
} // namespace Hamlib

// One radio through Hamlib. Blocking; opens its line at the first call and again after a
// failure, so a daemon or radio that comes back is found again.
class HamlibRig {
  public:
    // port: a serial device, or host:port for the daemon model; baud 0 keeps the model's.
    HamlibRig(int model, const QString& port, int baud);
    ~HamlibRig();
    HamlibRig(const HamlibRig&) = delete;
    HamlibRig& operator=(const HamlibRig&) = delete;

    struct Status {
        bool ok = false;
        double kHz = 0;
        int mode = 0;
        QString error; // Hamlib's words when not ok
    };
    Status read();
    QString setFrequency(double kHz);
    QString setMode(int code);

  private:
    QString ensureOpen();
    QString failed(int code);
    // What the operator is told: a daemon that is not there, no answer, or Hamlib's words.
    QString reason(int code) const;
    struct s_rig* rig_ = nullptr;
    bool open_ = false;
    bool network_ = false;
    QString port_;
    QString initError_;
};

// One rotator through Hamlib, as HamlibRig.
class HamlibRotator {
  public:
    HamlibRotator(int model, const QString& port);
    ~HamlibRotator();
    HamlibRotator(const HamlibRotator&) = delete;
    HamlibRotator& operator=(const HamlibRotator&) = delete;

    struct Position {
        bool ok = false;
        double azimuth = 0;
        QString error;
    };
    Position read();
    QString turnTo(double azimuth);
    QString stop();

  private:
    QString ensureOpen();
    QString failed(int code);
    struct s_rot* rot_ = nullptr;
    bool open_ = false;
    QString initError_;
};
