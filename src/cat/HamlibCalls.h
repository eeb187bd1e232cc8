#pragma once
#include <cstdint>

// The calls of the Hamlib module (ostrelog-hamlib.so), the one piece of the program linked to
// libhamlib. The program opens it the first time it needs Hamlib, so that a station without a
// Hamlib radio or rotator never loads the library. Plain C types only across the boundary.

struct s_rig;
struct s_rot;

extern "C" {

struct OstrelogHamlibModel {
    int id;
    const char* maker;
    const char* model;
    int network; // talks to a daemon at host:port, no serial line
    int rateMin; // serial speeds, bits per second
    int rateMax;
};
typedef void (*OstrelogHamlibSink)(void* context, const OstrelogHamlibModel* model);

// Calls that talk to a radio or rotator return Hamlib's code: 0 when done.
struct OstrelogHamlibCalls {
    int version; // OstrelogHamlibVersion of the module's build
    void (*rigModels)(OstrelogHamlibSink sink, void* context);
    void (*rotatorModels)(OstrelogHamlibSink sink, void* context);
    // Hamlib's words for a code, copied into the caller's buffer (always ended by a zero).
    // Hamlib formats them into one buffer of its own, so the module serialises the call:
    // the radio's and the rotator's threads may fail at the same moment.
    void (*errorText)(int code, char* buffer, int size);

    // A radio set up for its port (baud 0: the model's own rate); null for an unknown model.
    s_rig* (*rigNew)(int model, const char* port, int baud);
    void (*rigFree)(s_rig* rig);
    int (*rigOpen)(s_rig* rig);
    void (*rigClose)(s_rig* rig);
    int (*rigFrequency)(s_rig* rig, double* hz);
    int (*rigMode)(s_rig* rig, std::uint64_t* mode);
    int (*rigSetFrequency)(s_rig* rig, double hz);
    int (*rigSetMode)(s_rig* rig, std::uint64_t mode);

    s_rot* (*rotatorNew)(int model, const char* port);
    void (*rotatorFree)(s_rot* rot);
    int (*rotatorOpen)(s_rot* rot);
    void (*rotatorClose)(s_rot* rot);
    // The azimuths the rotator takes, as it states them.
    void (*rotatorRange)(s_rot* rot, double* low, double* high);
    int (*rotatorPosition)(s_rot* rot, double* azimuth);
    int (*rotatorTurn)(s_rot* rot, double azimuth);
    int (*rotatorStop)(s_rot* rot);
};

// The module's one entry; it loads Hamlib's backends on its first call.
const OstrelogHamlibCalls* ostrelog_hamlib_calls();
}

// Raised whenever the table changes, so that a stale module is refused instead of misread.
constexpr int OstrelogHamlibVersion = 2;
constexpr const char* OstrelogHamlibEntry = "ostrelog_hamlib_calls";
constexpr const char* OstrelogHamlibModule = "ostrelog-hamlib.so";
