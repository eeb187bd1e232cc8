#include "Hamlib.h"

#include "Station.h"
#include "core/Bands.h"

#include <hamlib/rig.h>
#include <hamlib/rotator.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <mutex>

namespace {
// Loading the backends and quieting Hamlib's own trace, once for the program. A daemon that
// goes away must not end the program through SIGPIPE on the next write to its socket.
void initialise() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::signal(SIGPIPE, SIG_IGN);
        rig_set_debug(RIG_DEBUG_NONE);
        rig_load_all_backends();
        rot_load_all_backends();
    });
}

// Daemons on this machine or the LAN answer at once; a silent one should not hold the
// calls behind it for long.
constexpr const char* NetworkTimeoutMs = "1500";

bool isNetwork(rig_port_t port) {
    return port == RIG_PORT_NETWORK || port == RIG_PORT_UDP_NETWORK;
}

template <class Caps> HamlibModel modelOf(const Caps* c, int id) {
    return {id,
            QString::fromLatin1(c->mfg_name).trimmed(),
            QString::fromLatin1(c->model_name).trimmed(),
            isNetwork(c->port_type),
            c->serial_rate_min,
            c->serial_rate_max};
}

// Sorted by name as the options list them; a name Hamlib gives twice keeps its first model.
void sortByName(std::vector<HamlibModel>& models) {
    std::sort(models.begin(), models.end(), [](const HamlibModel& a, const HamlibModel& b) {
        const int byName = QString::compare(a.name(), b.name(), Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.id < b.id;
    });
}

int collectRig(const rig_caps* c, rig_ptr_t data) {
    static_cast<std::vector<HamlibModel>*>(data)->push_back(modelOf(c, int(c->rig_model)));
    return 1;
}
int collectRotator(const rot_caps* c, rig_ptr_t data) {
    static_cast<std::vector<HamlibModel>*>(data)->push_back(modelOf(c, int(c->rot_model)));
    return 1;
}

std::optional<HamlibModel> byId(const std::vector<HamlibModel>& models, int id) {
    for (const HamlibModel& m : models)
        if (m.id == id) return m;
    return std::nullopt;
}
std::optional<HamlibModel> byName(const std::vector<HamlibModel>& models, const QString& name) {
    for (const HamlibModel& m : models)
        if (m.name() == name) return m;
    return std::nullopt;
}

struct ModePair {
    int code;
    rmode_t mode;
};
// Sent: one Hamlib mode for each of our codes that names a radio mode.
const ModePair Sent[] = {{RigMode::LSB, RIG_MODE_LSB},
                         {RigMode::USB, RIG_MODE_USB},
                         {RigMode::AM, RIG_MODE_AM},
                         {RigMode::CW, RIG_MODE_CW},
                         {RigMode::RTTY, RIG_MODE_RTTY},
                         {RigMode::FM, RIG_MODE_FM},
                         {RigMode::WideFM, RIG_MODE_WFM},
                         {RigMode::CWReverse, RIG_MODE_CWR},
                         {RigMode::RTTYReverse, RIG_MODE_RTTYR},
                         {RigMode::Packet, RIG_MODE_PKTUSB}};
// Received: Hamlib's narrower variants fold into the mode they are a form of.
const ModePair Received[] = {
    {RigMode::LSB, RIG_MODE_LSB},
    {RigMode::USB, RIG_MODE_USB},
    {RigMode::AM, RIG_MODE_AM},
    {RigMode::AM, RIG_MODE_AMN},
    {RigMode::AM, RIG_MODE_AMS},
    {RigMode::AM, RIG_MODE_SAM},
    {RigMode::CW, RIG_MODE_CW},
    {RigMode::CW, RIG_MODE_CWN},
    {RigMode::CWReverse, RIG_MODE_CWR},
    {RigMode::RTTY, RIG_MODE_RTTY},
    {RigMode::RTTYReverse, RIG_MODE_RTTYR},
    {RigMode::FM, RIG_MODE_FM},
    {RigMode::FM, RIG_MODE_FMN},
    {RigMode::WideFM, RIG_MODE_WFM},
    {RigMode::Packet, RIG_MODE_PKTLSB},
    {RigMode::Packet, RIG_MODE_PKTUSB},
    {RigMode::Packet, RIG_MODE_PKTFM},
    {RigMode::Packet, RIG_MODE_PKTFMN},
    {RigMode::Packet, RIG_MODE_PKTAM},
    {RigMode::Digital, RIG_MODE_DSTAR},
    {RigMode::Digital, RIG_MODE_C4FM},
    {RigMode::Digital, RIG_MODE_DD},
};

QString errorText(int code) {
    // rigerror() adds Hamlib's saved trace; the operator needs the reason alone.
    return QString::fromLatin1(rigerror2(code)).trimmed();
}
} // namespace

namespace Hamlib {
const std::vector<HamlibModel>& RigModels() {
    static const std::vector<HamlibModel> models = [] {
        initialise();
        std::vector<HamlibModel> list;
        rig_list_foreach(collectRig, &list);
        sortByName(list);
        return list;
    }();
    return models;
}

const std::vector<HamlibModel>& RotatorModels() {
    static const std::vector<HamlibModel> models = [] {
        initialise();
        std::vector<HamlibModel> list;
        rot_list_foreach(collectRotator, &list);
        sortByName(list);
        return list;
    }();
    return models;
}

std::optional<HamlibModel> RigModel(int id) {
    return byId(RigModels(), id);
}
std::optional<HamlibModel> RigModelNamed(const QString& name) {
    return byName(RigModels(), name);
}
std::optional<HamlibModel> RotatorModel(int id) {
    return byId(RotatorModels(), id);
}
std::optional<HamlibModel> RotatorModelNamed(const QString& name) {
    return byName(RotatorModels(), name);
}

int RigModeCode(std::uint64_t hamlibMode) {
    for (const ModePair& p : Received)
        if (p.mode == hamlibMode) return p.code;
    return RigMode::None;
}

std::uint64_t HamlibMode(int code) {
    for (const ModePair& p : Sent)
        if (p.code == code) return p.mode;
    return RIG_MODE_NONE;
}

std::uint16_t BaudRateSet(const HamlibModel& model) {
    if (model.network) return 0;
    std::uint16_t set = 0;
    const QStringList& names = TStation::BaudRateNames();
    for (int i = 1; i < names.size(); ++i) {
        const int rate = names[i].toInt();
        if (rate >= model.rateMin && rate <= model.rateMax) set |= std::uint16_t(1u << i);
    }
    return set;
}

std::uint8_t DefaultBaudIndex(const HamlibModel& model) {
    // Hamlib opens a radio at its fastest rate unless told otherwise.
    const std::uint16_t set = BaudRateSet(model);
    for (int i = 15; i > 0; --i)
        if (set & (1u << i)) return std::uint8_t(i);
    return 0;
}
} // namespace Hamlib

// ---- one radio ------------------------------------------------------------------------------

HamlibRig::HamlibRig(int model, const QString& port, int baud) {
    initialise();
    rig_ = rig_init(rig_model_t(model));
    if (!rig_) {
        initError_ = QString("Hamlib has no radio model %1").arg(model);
        return;
    }
    const QByteArray path = port.toLocal8Bit();
    rig_set_conf(rig_, rig_token_lookup(rig_, "rig_pathname"), path.constData());
    const bool network = isNetwork(rig_->caps->port_type);
    if (baud > 0 && !network)
        rig_set_conf(rig_, rig_token_lookup(rig_, "serial_speed"),
                     QByteArray::number(baud).constData());
    if (network) {
        rig_set_conf(rig_, rig_token_lookup(rig_, "timeout"), NetworkTimeoutMs);
        rig_set_conf(rig_, rig_token_lookup(rig_, "retry"), "0");
    }
    // Every poll asks the radio itself: the operator turns the dial between polls.
    rig_set_cache_timeout_ms(rig_, HAMLIB_CACHE_ALL, 0);
}

HamlibRig::~HamlibRig() {
    if (!rig_) return;
    if (open_) rig_close(rig_);
    rig_cleanup(rig_);
}

QString HamlibRig::ensureOpen() {
    if (!rig_) return initError_;
    if (open_) return {};
    const int code = rig_open(rig_);
    if (code != RIG_OK) return errorText(code);
    open_ = true;
    return {};
}

QString HamlibRig::failed(int code) {
    // The line is opened afresh at the next call: a restarted daemon is a new connection.
    rig_close(rig_);
    open_ = false;
    return errorText(code);
}

HamlibRig::Status HamlibRig::read() {
    Status s;
    if (s.error = ensureOpen(); !s.error.isEmpty()) return s;
    freq_t hz = 0;
    if (const int code = rig_get_freq(rig_, RIG_VFO_CURR, &hz); code != RIG_OK) {
        s.error = failed(code);
        return s;
    }
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    if (const int code = rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width); code != RIG_OK) {
        s.error = failed(code);
        return s;
    }
    s.ok = true;
    s.kHz = hz / 1000.0;
    s.mode = Hamlib::RigModeCode(mode);
    return s;
}

QString HamlibRig::setFrequency(double kHz) {
    if (QString why = ensureOpen(); !why.isEmpty()) return why;
    // Whole hertz, as our own drivers send them.
    const freq_t hz = std::floor(kHz * 1000.0 + 1e-6);
    if (const int code = rig_set_freq(rig_, RIG_VFO_CURR, hz); code != RIG_OK) return failed(code);
    return {};
}

QString HamlibRig::setMode(int code) {
    const rmode_t mode = Hamlib::HamlibMode(code);
    if (mode == RIG_MODE_NONE) return {};
    if (QString why = ensureOpen(); !why.isEmpty()) return why;
    if (const int c = rig_set_mode(rig_, RIG_VFO_CURR, mode, RIG_PASSBAND_NOCHANGE); c != RIG_OK)
        return failed(c);
    return {};
}

// ---- one rotator ----------------------------------------------------------------------------

HamlibRotator::HamlibRotator(int model, const QString& port) {
    initialise();
    rot_ = rot_init(rot_model_t(model));
    if (!rot_) {
        initError_ = QString("Hamlib has no rotator model %1").arg(model);
        return;
    }
    const QByteArray path = port.toLocal8Bit();
    rot_set_conf(rot_, rot_token_lookup(rot_, "rot_pathname"), path.constData());
    if (isNetwork(rot_->caps->port_type)) {
        rot_set_conf(rot_, rot_token_lookup(rot_, "timeout"), NetworkTimeoutMs);
        rot_set_conf(rot_, rot_token_lookup(rot_, "retry"), "0");
    }
}

HamlibRotator::~HamlibRotator() {
    if (!rot_) return;
    if (open_) rot_close(rot_);
    rot_cleanup(rot_);
}

QString HamlibRotator::ensureOpen() {
    if (!rot_) return initError_;
    if (open_) return {};
    const int code = rot_open(rot_);
    if (code != RIG_OK) return errorText(code);
    open_ = true;
    return {};
}

QString HamlibRotator::failed(int code) {
    rot_close(rot_);
    open_ = false;
    return errorText(code);
}

HamlibRotator::Position HamlibRotator::read() {
    Position p;
    if (p.error = ensureOpen(); !p.error.isEmpty()) return p;
    azimuth_t az = 0;
    elevation_t el = 0;
    if (const int code = rot_get_position(rot_, &az, &el); code != RIG_OK) {
        p.error = failed(code);
        return p;
    }
    p.ok = true;
    // Rotators that turn past north report -90 or 400; the operator reads 270 and 40.
    p.azimuth = std::fmod(std::fmod(double(az), 360.0) + 360.0, 360.0);
    return p;
}

QString HamlibRotator::turnTo(double azimuth) {
    if (QString why = ensureOpen(); !why.isEmpty()) return why;
    // Into the rotator's own range (-180..180 for some, 0..450 for others).
    const double low = rot_->state.min_az, high = rot_->state.max_az;
    if (azimuth > high && azimuth - 360 >= low) azimuth -= 360;
    if (azimuth < low && azimuth + 360 <= high) azimuth += 360;
    // Elevation stays at the horizon: contest antennas turn in azimuth only.
    if (const int code = rot_set_position(rot_, azimuth_t(azimuth), 0); code != RIG_OK)
        return failed(code);
    return {};
}

QString HamlibRotator::stop() {
    if (QString why = ensureOpen(); !why.isEmpty()) return why;
    if (const int code = rot_stop(rot_); code != RIG_OK) return failed(code);
    return {};
}
