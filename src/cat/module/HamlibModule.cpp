// The Hamlib module: every call into Hamlib's C API, behind the table of HamlibCalls.h.
#include "cat/HamlibCalls.h"

#include <hamlib/rig.h>
#include <hamlib/rotator.h>

#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>

namespace {
// Daemons on this machine or the LAN answer at once; a silent one should not hold the
// calls behind it for long.
constexpr const char* NetworkTimeoutMs = "1500";

bool isNetwork(rig_port_t port) {
    return port == RIG_PORT_NETWORK || port == RIG_PORT_UDP_NETWORK;
}

struct Listing {
    OstrelogHamlibSink sink;
    void* context;
};

template <class Caps> int give(const Caps* c, int id, rig_ptr_t data) {
    const Listing* to = static_cast<const Listing*>(data);
    const OstrelogHamlibModel model{id,
                                    c->mfg_name ? c->mfg_name : "",
                                    c->model_name ? c->model_name : "",
                                    isNetwork(c->port_type),
                                    c->serial_rate_min,
                                    c->serial_rate_max};
    to->sink(to->context, &model);
    return 1;
}

void rigModels(OstrelogHamlibSink sink, void* context) {
    Listing to{sink, context};
    rig_list_foreach([](const rig_caps* c, rig_ptr_t data) { return give(c, c->rig_model, data); },
                     &to);
}

void rotatorModels(OstrelogHamlibSink sink, void* context) {
    Listing to{sink, context};
    rot_list_foreach([](const rot_caps* c, rig_ptr_t data) { return give(c, c->rot_model, data); },
                     &to);
}

void errorText(int code, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    static std::mutex shared;
    std::lock_guard lock(shared);
    // rigerror() adds Hamlib's saved trace; the operator needs the reason alone.
    const char* text = rigerror2(code);
    std::snprintf(buffer, std::size_t(size), "%s", text ? text : "");
}

s_rig* rigNew(int model, const char* port, int baud) {
    RIG* rig = rig_init(rig_model_t(model));
    if (!rig) return nullptr;
    rig_set_conf(rig, rig_token_lookup(rig, "rig_pathname"), port);
    const bool network = isNetwork(rig->caps->port_type);
    if (baud > 0 && !network)
        rig_set_conf(rig, rig_token_lookup(rig, "serial_speed"), std::to_string(baud).c_str());
    if (network) {
        rig_set_conf(rig, rig_token_lookup(rig, "timeout"), NetworkTimeoutMs);
        rig_set_conf(rig, rig_token_lookup(rig, "retry"), "0");
    }
    // Every poll asks the radio itself: the operator turns the dial between polls.
    rig_set_cache_timeout_ms(rig, HAMLIB_CACHE_ALL, 0);
    return rig;
}

int rigFrequency(s_rig* rig, double* hz) {
    freq_t f = 0;
    const int code = rig_get_freq(rig, RIG_VFO_CURR, &f);
    *hz = f;
    return code;
}

int rigMode(s_rig* rig, std::uint64_t* mode) {
    rmode_t m = RIG_MODE_NONE;
    pbwidth_t width = 0;
    const int code = rig_get_mode(rig, RIG_VFO_CURR, &m, &width);
    *mode = m;
    return code;
}

s_rot* rotatorNew(int model, const char* port) {
    ROT* rot = rot_init(rot_model_t(model));
    if (!rot) return nullptr;
    rot_set_conf(rot, rot_token_lookup(rot, "rot_pathname"), port);
    if (isNetwork(rot->caps->port_type)) {
        rot_set_conf(rot, rot_token_lookup(rot, "timeout"), NetworkTimeoutMs);
        rot_set_conf(rot, rot_token_lookup(rot, "retry"), "0");
    }
    return rot;
}

int rotatorPosition(s_rot* rot, double* azimuth) {
    azimuth_t az = 0;
    elevation_t el = 0;
    const int code = rot_get_position(rot, &az, &el);
    *azimuth = az;
    return code;
}

const OstrelogHamlibCalls Calls = {
    OstrelogHamlibVersion,
    rigModels,
    rotatorModels,
    errorText,
    rigNew,
    [](s_rig* rig) { rig_cleanup(rig); },
    [](s_rig* rig) { return rig_open(rig); },
    [](s_rig* rig) { rig_close(rig); },
    rigFrequency,
    rigMode,
    [](s_rig* rig, double hz) { return rig_set_freq(rig, RIG_VFO_CURR, freq_t(hz)); },
    [](s_rig* rig, std::uint64_t mode) {
        return rig_set_mode(rig, RIG_VFO_CURR, rmode_t(mode), RIG_PASSBAND_NOCHANGE);
    },
    rotatorNew,
    [](s_rot* rot) { rot_cleanup(rot); },
    [](s_rot* rot) { return rot_open(rot); },
    [](s_rot* rot) { rot_close(rot); },
    [](s_rot* rot, double* low, double* high) {
        *low = rot->state.min_az;
        *high = rot->state.max_az;
    },
    rotatorPosition,
    // Elevation stays at the horizon: contest antennas turn in azimuth only.
    [](s_rot* rot, double azimuth) { return rot_set_position(rot, azimuth_t(azimuth), 0); },
    [](s_rot* rot) { return rot_stop(rot); },
};
} // namespace

extern "C" __attribute__((visibility("default"))) const OstrelogHamlibCalls*
ostrelog_hamlib_calls() {
    // Once for the program: the backends loaded, Hamlib's own trace quiet, and a daemon that
    // goes away must not end the program through SIGPIPE on the next write to its socket.
    static const bool ready = [] {
        std::signal(SIGPIPE, SIG_IGN);
        rig_set_debug(RIG_DEBUG_NONE);
        rig_load_all_backends();
        rot_load_all_backends();
        return true;
    }();
    (void)ready;
    return &Calls;
}
