// The main window's part of the station's broadcasts: options, radio state and spots. The
// contacts go out from the posting path itself, whichever window or command posts.
#include "OstrelogUnit.h"

#include "broadcast/Broadcaster.h"
#include "cat/Station.h"
#include "cluster/ClusterConnection.h"
#include "cluster/ClusterLines.h"
#include "cluster/gui/ClusterControl.h"
#include "core/Bands.h"
#include "log/gui/LogUnit.h"
#include "platform/Clock.h"
#include "platform/ClockTimer.h"
#include "platform/Platform.h"


namespace {
constexpr int RadioIntervalMs = 10000;
}

void T_Ostrelog::buildBroadcast() {
    // Trouble is found on the sender's thread; the status line is the window's.
    broadcaster_ = std::make_unique<Broadcaster>([this](const QString& trouble) {
        if (trouble.isEmpty()) return;
        QMetaObject::invokeMethod(
            this, [this, trouble] { logForm_->showStatus(trouble); }, Qt::QueuedConnection);
    });
    radioBroadcastTimer_ = new ClockTimer(Platform::clock(), this);
    radioBroadcastTimer_->setObjectName("RadioBroadcastTimer");
    radioBroadcastTimer_->setInterval(RadioIntervalMs);
    connect(radioBroadcastTimer_, &ClockTimer::timeout, this, [this] {
        if (logForm_->catOn()) sendRadioInfo();
    });
    logForm_->radioChanged = [this] { sendRadioInfo(); };
    connect(&cluster_->cluster.connection(), &ClusterConnection::spotsReceived, this,
            [this](const QList<SpotText>& spots) {
                if (!broadcaster_->sendsSpots()) return;
                const QDateTime now = Platform::clock().utcNow();
                for (const SpotText& s : spots) {
                    BroadcastXml::Spot spot;
                    spot.dxCall = s.call;
                    spot.frequencyKHz = ReadSpotFreq(s.freq).value_or(0);
                    spot.spotter = s.spotter;
                    if (const auto t = ReadSpotTime(s.time))
                        spot.timestamp = QDateTime(now.date(), *t, Qt::UTC);
                    broadcaster_->spot(spot);
                }
            });
}

void T_Ostrelog::applyBroadcast() {
    broadcaster_->configure(options_.stationBroadcast);
    if (broadcaster_->sendsRadio())
        radioBroadcastTimer_->start();
    else
        radioBroadcastTimer_->stop();
}

void T_Ostrelog::sendRadioInfo() {
    if (!broadcaster_->sendsRadio() || !logForm_->catOn()) return;
    BroadcastXml::RadioState r;
    const TStation* station = logForm_->station();
    r.frequencyKHz =
        station ? OperatingFrequency(station->frequency(), logForm_->options.transverterOffset) : 0;
    r.mode = logForm_->ModeCombo->currentText();
    r.op = contest_.activeOperator;
    r.radioName = station ? station->name() : QString();
    r.connected = station != nullptr;
    broadcaster_->radio(r);
    // A change starts the 10 s anew: the next unchanged report is due 10 s after it.
    radioBroadcastTimer_->start();
}
