/*
 * Reaches Hamlib only through a module loaded at run time: module() opens it once per run and
 * checks its table version, and every later call goes through its function table. Model lists are
 * fetched once, sorted by name, and searched by id or by name, while two tables map modes each
 * way. HamlibRig and HamlibRotator each hold one handle and open it lazily in ensureOpen. On any
 * failed call, failed closes the handle so that the next call reopens it. Errors come back as
 * text, and for network radios reason first probes the daemon's address.
 */
#include "Hamlib.h"

#include "HamlibCalls.h"
#include "Station.h"
#include "core/Bands.h"
#include "platform/OwnModule.h"

// Only Hamlib's mode constants: its functions are called through the module alone.
#include <hamlib/rig.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// The module, opened on first use and kept for the rest of the run; without it Hamlib has no
// models and every handle reports why.
struct Module {
    // Null when the module was not found, did not load, or did not match; error then says why.
    const OstrelogHamlibCalls* calls = nullptr;
    QString error;
};

Module open() {
    const OwnModule m =
        OpenOwnModule(OstrelogHamlibModule, OstrelogHamlibEntry, OSTRELOG_HAMLIB_BUILD_PATH);
    // An empty place means no module was found at all; a module that was found but failed to load
    // reports its own error.
    if (m.place.isEmpty()) return {nullptr, QStringLiteral("Hamlib is not installed")};
    if (!m.error.isEmpty()) return {nullptr, m.error};
    using Entry = const OstrelogHamlibCalls* (*)();
    const auto entry = reinterpret_cast<Entry>(m.entry);
    const OstrelogHamlibCalls* calls = entry ? entry() : nullptr;
    // With another table layout, the function pointers would be read at the wrong offsets, so the
    // version must equal OstrelogHamlibVersion exactly.
    if (!calls || calls->version != OstrelogHamlibVersion)
        return {nullptr, "Hamlib module does not match the program: " + m.place};
    return {calls, {}};
}

const Module& module() {
    // This function-local static is initialised once, on the first call, even when two threads
    // arrive together. A failed load is kept and never retried.
    static const Module loaded = open();
    return loaded;
}

HamlibModel modelOf(const OstrelogHamlibModel& m) {
    return {m.id,
            QString::fromLatin1(m.maker).trimmed(),
            QString::fromLatin1(m.model).trimmed(),
            m.network != 0,
            m.rateMin,
            m.rateMax};
}

// Sorted by name as the options list them; a name Hamlib gives twice keeps its first model.
std::vector<HamlibModel> sortedModels(void (*list)(OstrelogHamlibSink, void*)) {
    std::vector<HamlibModel> models;
    // The lambda captures nothing, so it converts to the plain C sink pointer; the vector travels
    // through context.
    list(
        [](void* context, const OstrelogHamlibModel* m) {
            static_cast<std::vector<HamlibModel>*>(context)->push_back(modelOf(*m));
        },
        &models);
    std::sort(models.begin(), models.end(), [](const HamlibModel& a, const HamlibModel& b) {
        const int byName = QString::compare(a.name(), b.name(), Qt::CaseInsensitive);
        // Equal names fall back to the lower id, so the order is fixed and byName's linear scan
        // returns the lowest id.
        return byName != 0 ? byName < 0 : a.id < b.id;
    });
    return models;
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

// Every Hamlib name is "Maker Model": a name without a space ("NONE", our own radios) is
// answered without loading Hamlib.
bool mayBeHamlibName(const QString& name) {
    return name.contains(' ');
}

// Sent and Received are both scanned linearly. Each Hamlib mode appears at most once in Received,
// but several fold into one code, so Packet goes out as PKTUSB while PKTLSB or PKTFM come back as
// Packet too.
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

// Called only where a rig or rotator handle exists, so module().calls is non-null here. The zeroed
// buffer gives empty text if nothing is written.
QString errorText(int code) {
    char text[256] = {};
    module().calls->errorText(code, text, int(sizeof text));
    return QString::fromLatin1(text).trimmed();
}
} // namespace

namespace {
// Why nothing listens at host:port, in the operator's words; empty when something does.
// Hamlib says only "IO error" when a daemon is gone; this tells a stopped daemon (refused)
// from a machine that is off or a wrong address.
QString ReachDaemon(const QString& address, int timeoutMs) {
    // The last colon splits off the port, so "[::1]:4532" gives host "::1" once the brackets are
    // removed. Without a colon (or with one at index 0), the whole text is the host and the port
    // is 4532.
    const qsizetype colon = address.lastIndexOf(':');
    QString host = (colon > 0 ? address.left(colon) : address).trimmed();
    host.remove('[').remove(']');
    const QString port = colon > 0 ? address.mid(colon + 1).trimmed() : QStringLiteral("4532");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int looked =
        getaddrinfo(host.toLocal8Bit().constData(), port.toLatin1().constData(), &hints, &found);
    if (looked != 0 || !found) return QStringLiteral("host %1 not found").arg(host);
    QString why = QStringLiteral("no answer");
    // Each resolved address is tried in turn. The first that connects clears why and ends the
    // loop; otherwise why holds the last address's reason.
    for (const addrinfo* a = found; a; a = a->ai_next) {
        const int fd =
            socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int err = 0;
        if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            err = errno;
            // A non-blocking connect is still pending: wait up to timeoutMs for writability, then
            // SO_ERROR holds its outcome (0 when connected). A timeout or a failed poll counts as
            // ETIMEDOUT.
            if (err == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                socklen_t length = sizeof err;
                if (poll(&p, 1, timeoutMs) != 1 ||
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &length) != 0)
                    err = ETIMEDOUT;
            }
        }
        // Only reachability is tested, so the socket is closed at once whether or not it
        // connected.
        close(fd);
        if (err == 0) {
            why.clear();
            break;
        }
        why = err == ECONNREFUSED ? QStringLiteral("connection refused")
              : err == ETIMEDOUT  ? QStringLiteral("no answer")
                                  : QString::fromLocal8Bit(std::strerror(err));
    }
    freeaddrinfo(found);
    return why;
}
} // namespace

QString Hamlib::ErrorText(int code) {
    // Without the module, every code is answered with the load error.
    if (!module().calls) return module().error;
    return errorText(code);
}

namespace Hamlib {
const std::vector<HamlibModel>& RigModels() {
    // Built on the first call. If the module is not loaded, the list stays empty for the rest of
    // the run.
    static const std::vector<HamlibModel> models = [] {
        const Module& m = module();
        return m.calls ? sortedModels(m.calls->rigModels) : std::vector<HamlibModel>{};
    }();
    return models;
}

const std::vector<HamlibModel>& RotatorModels() {
    static const std::vector<HamlibModel> models = [] {
        const Module& m = module();
        return m.calls ? sortedModels(m.calls->rotatorModels) : std::vector<HamlibModel>{};
    }();
    return models;
}

std::optional<HamlibModel> RigModel(int id) {
    return byId(RigModels(), id);
}
std::optional<HamlibModel> RigModelNamed(const QString& name) {
    // A name without a space returns here, before RigModels() would load the module.
    if (!mayBeHamlibName(name)) return std::nullopt;
    return byName(RigModels(), name);
}
std::optional<HamlibModel> RotatorModel(int id) {
    return byId(RotatorModels(), id);
}
std::optional<HamlibModel> RotatorModelNamed(const QString& name) {
    if (!mayBeHamlibName(name)) return std::nullopt;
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

// Bit i is set when BaudRateNames()[i], read as a number, lies in rateMin..rateMax. For example,
// 4800..38400 sets the bits of the names from 4800 to 38400. Index 0 is never set, and network
// models get an empty set.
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
    // Scans from bit 15 down, so the highest set index wins; 0 when the set is empty, as for
    // network models.
    for (int i = 15; i > 0; --i)
        if (set & (1u << i)) return std::uint8_t(i);
    return 0;
}
} // namespace Hamlib

// ---- one radio ------------------------------------------------------------------------------

HamlibRig::HamlibRig(int model, const QString& port, int baud) {
    const OstrelogHamlibCalls* calls = module().calls;
    // Without the module, rig_ stays null and ensureOpen returns initError_ on every call.
    if (!calls) {
        initError_ = module().error;
        return;
    }
    rig_ = calls->rigNew(model, port.toLocal8Bit().constData(), baud);
    if (!rig_) initError_ = QString("Hamlib has no radio model %1").arg(model);
    const auto m = Hamlib::RigModel(model);
    // Whether to probe a daemon comes from the model list, not from the form of the port text.
    network_ = m && m->network;
    port_ = port;
}

QString HamlibRig::reason(int code) const {
    // For a daemon model, a probe of up to 1 s runs first, so a refused or silent address is named
    // instead of Hamlib's generic error. abs accepts a timeout code of either sign.
    if (network_) {
        if (QString unreachable = ReachDaemon(port_, 1000); !unreachable.isEmpty())
            return unreachable;
    }
    if (std::abs(code) == RIG_ETIMEOUT) return QStringLiteral("no answer");
    return errorText(code);
}

HamlibRig::~HamlibRig() {
    if (!rig_) return;
    // Close only a handle that was opened, then free it in every case.
    if (open_) module().calls->rigClose(rig_);
    module().calls->rigFree(rig_);
}

QString HamlibRig::ensureOpen() {
    if (!rig_) return initError_;
    if (open_) return {};
    const int code = module().calls->rigOpen(rig_);
    if (code != RIG_OK) return reason(code);
    open_ = true;
    return {};
}

QString HamlibRig::failed(int code) {
    // The line is opened afresh at the next call: a restarted daemon is a new connection.
    module().calls->rigClose(rig_);
    open_ = false;
    return reason(code);
}

HamlibRig::Status HamlibRig::read() {
    Status s;
    // The frequency is read before the mode. If either read fails, the line is closed and the
    // status returns with ok false and zero fields.
    if (s.error = ensureOpen(); !s.error.isEmpty()) return s;
    double hz = 0;
    if (const int code = module().calls->rigFrequency(rig_, &hz); code != RIG_OK) {
        s.error = failed(code);
        return s;
    }
    std::uint64_t mode = RIG_MODE_NONE;
    if (const int code = module().calls->rigMode(rig_, &mode); code != RIG_OK) {
        s.error = failed(code);
        return s;
    }
    s.ok = true;
    // Hamlib reports hertz; 14074000 Hz becomes 14074.0 kHz.
    s.kHz = hz / 1000.0;
    s.mode = Hamlib::RigModeCode(mode);
    return s;
}

QString HamlibRig::setFrequency(double kHz) {
    if (QString why = ensureOpen(); !why.isEmpty()) return why;
    // Whole hertz, as our own drivers send them.
    const double hz = std::floor(kHz * 1000.0 + 1e-6);
    if (const int code = module().calls->rigSetFrequency(rig_, hz); code != RIG_OK)
        return failed(code);
    return {};
}

QString HamlibRig::setMode(int code) {
    const std::uint64_t mode = Hamlib::HamlibMode(code);
    // A code with no Hamlib mode counts as done without opening the line.
    if (mode == RIG_MODE_NONE) return {};
    if (QString why = ensureOpen(); !why.isEmpty()) return why;
    if (const int c = module().calls->rigSetMode(rig_, mode); c != RIG_OK) return failed(c);
    return {};
}

// ---- one rotator ----------------------------------------------------------------------------

HamlibRotator::HamlibRotator(int model, const QString& port) {
    const OstrelogHamlibCalls* calls = module().calls;
    if (!calls) {
        initError_ = module().error;
        return;
    }
    rot_ = calls->rotatorNew(model, port.toLocal8Bit().constData());
    if (!rot_) initError_ = QString("Hamlib has no rotator model %1").arg(model);
}

HamlibRotator::~HamlibRotator() {
    if (!rot_) return;
    if (open_) module().calls->rotatorClose(rot_);
    module().calls->rotatorFree(rot_);
}

QString HamlibRotator::ensureOpen() {
    if (!rot_) return initError_;
    if (open_) return {};
    const int code = module().calls->rotatorOpen(rot_);
    // Unlike HamlibRig, there is no daemon probe: the text is Hamlib's own.
    if (code != RIG_OK) return errorText(code);
    open_ = true;
    return {};
}

QString HamlibRotator::failed(int code) {
    module().calls->rotatorClose(rot_);
    open_ = false;
    return errorText(code);
}

HamlibRotator::Position HamlibRotator::read() {
    Position p;
    if (p.error = ensureOpen(); !p.error.isEmpty()) return p;
    double az = 0;
    if (const int code = module().calls->rotatorPosition(rot_, &az); code != RIG_OK) {
        p.error = failed(code);
        return p;
    }
    p.ok = true;
    // Rotators that turn past north report -90 or 400; the operator reads 270 and 40.
    p.azimuth = std::fmod(std::fmod(az, 360.0) + 360.0, 360.0);
    return p;
}

QString HamlibRotator::turnTo(double azimuth) {
    if (QString why = ensureOpen(); !why.isEmpty()) return why;
    // Into the rotator's own range (-180..180 for some, 0..450 for others).
    double low = 0, high = 0;
    module().calls->rotatorRange(rot_, &low, &high);
    // A turn is shifted only if the result stays in range. With a range of -180..180, 270 is above
    // 180 and -90 is at least -180, so 270 is sent as -90. A value already inside the range, or
    // one a shift would push out, is sent as it is.
    if (azimuth > high && azimuth - 360 >= low) azimuth -= 360;
    if (azimuth < low && azimuth + 360 <= high) azimuth += 360;
    if (const int code = module().calls->rotatorTurn(rot_, azimuth); code != RIG_OK)
        return failed(code);
    return {};
}

QString HamlibRotator::stop() {
    // stop opens the line first too, so it can fail with the open error alone.
    if (QString why = ensureOpen(); !why.isEmpty()) return why;
    if (const int code = module().calls->rotatorStop(rot_); code != RIG_OK) return failed(code);
    return {};
}
