// The log window's side of radio control: the driver's events, the CAT port, the CAT
// button's switching and the antenna rotator.
#include "LogUnit.h"

#include "cat/CATFunctions.h"
#include "cat/Rotator.h"
#include "cat/Station.h"
#include "core/Bands.h"
#include "core/Locator.h"
#include "core/Rounding.h"
#include "log/ContestFile.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"
#include "platform/SerialLine.h"

void T_LogForm::createRigPort() {
    rigPort_ = Platform::newSerialLine();
    rigPort_->onReceived = [this](const QByteArray& bytes) { RigPortRxChar(bytes); };
    rigPort_->onError = [this](const QString& text) { showStatus(text); };
}

void T_LogForm::wireStation() {
    station_->OnSendTelegram = [this](const QByteArray& bytes) { OnSendTelegram(bytes); };
    station_->OnChangeFrequency = [this](double kHz) { OnChangeFrequency(kHz); };
    station_->OnChangeMode = [this](int code) {
        // The radio catching up with modes the operator asked for must not undo a later step.
        if (!station_->reportingOwnRequest()) OnChangeMode(code);
    };
    station_->OnRig = [this](bool answered) { emit rigPolled(answered); };
    station_->OnStatus = [this](const QString& text) { showStatus(text); };
}

void T_LogForm::OnSendTelegram(const QByteArray& bytes) {
    if (catPort_ && catPort_->isOpen()) catPort_->write(bytes);
}

void T_LogForm::RigPortRxChar(const QByteArray& bytes) {
    if (station_) station_->ReceiveData(bytes);
}

void T_LogForm::CWPortRxChar(const QByteArray& bytes) {
    if (station_) station_->ReceiveData(bytes);
}

void T_LogForm::setCatPort(SerialLine* port) {
    catPort_ = port;
}

QString T_LogForm::openRigPort(const QString& name) {
    const QString why = rigPort_->open(name, 1200, Parity::None, 8, StopBits::Two);
    if (!why.isEmpty()) return why;
    // Many interfaces take their power from DTR.
    rigPort_->setDtr(true);
    rigPort_->setRts(false);
    return {};
}

void T_LogForm::switchCat(bool on, const QString& model, int baud) {
    rigPort_->close();
    if (!on) {
        catOn_ = false;
        setStation(std::make_unique<TStation>());
        return;
    }
    const QString name = catPort_ ? catPort_->portName() : QString();
    if (catPort_) catPort_->close();
    station_.reset();
    setStation(CATFunctions::CreateStation(model));
    LabelFrequency->show();
    catOn_ = true;
    if (station_->OpensOwnLine()) {
        openStationLine(name, baud);
        return;
    }
    if (!catPort_) return;
    // The port runs as the driver wants it.
    const QString why = catPort_->open(name, baud > 0 ? baud : station_->baudRate(),
                                       station_->lineParity(), 8, station_->lineStopBits());
    if (!why.isEmpty()) {
        Platform::prompter().showMessage(why);
        return;
    }
    // RigPort's interface takes its power from DTR; on the keyer's port DTR is the key.
    catPort_->setDtr(catPort_ == rigPort_.get());
    catPort_->setRts(false);
}

void T_LogForm::openStationLine(const QString& catPortName, int baud) {
    if (station_->OpensNetworkLine()) {
        station_->Open(options.rigctldAddress, 0);
        return;
    }
    // Without a CAT port nothing is opened and the caption fades, as with our own drivers.
    if (!catPort_) {
        showStatus("The " + station_->name() + " has no CAT port: tick \"CAT port\" in Port setup");
        return;
    }
    // Two programs on one line garble both: the keyer keeps its port.
    if (catPort_ != rigPort_.get()) {
        showStatus("The " + station_->name() + " needs a CAT port of its own, not the keyer's");
        return;
    }
    station_->Open(catPortName, baud);
}

void T_LogForm::setRotator(std::unique_ptr<TRotator> rotator) {
    rotator_ = std::move(rotator);
    AntennaHeading->setVisible(bool(rotator_));
    AntennaHeading->setText("Ant ---");
    if (!rotator_) return;
    rotator_->OnHeading = [this](double azimuth) {
        AntennaHeading->setText(QStringLiteral("Ant %1").arg(RoundHalfEven(azimuth) % 360) +
                                QChar(0xB0));
    };
    rotator_->OnStatus = [this](const QString& text) { showStatus(text); };
}

void T_LogForm::turnAntenna() {
    if (!rotator_) return;
    // The heading the entry line shows: from the locator typed, else the call library's.
    if (azimuthTag_ < 0 || azimuthTag_ >= NoAzimuth) {
        showStatus("No heading to turn the antenna to");
        return;
    }
    rotator_->TurnTo(azimuthTag_);
}

void T_LogForm::stopAntenna() {
    if (rotator_) rotator_->Stop();
}

void T_LogForm::TuneToSpot(double kHz, const QString& call) {
    station_->SetFrequency(RadioFrequency(kHz, options.transverterOffset));
    Call->setText(call);
    Call->setFocus();
}

void T_LogForm::AddtoBandMap1Click() {
    if (Call->text().isEmpty()) return; // a label without a call helps no one
    const double kHz = OperatingFrequency(station_->frequency(), options.transverterOffset);
    // Plain decimals (no exponent) up to 248 GHz.
    spots_->AddBandMapSpot(Call->text(), Time_->text(), QString::number(kHz, 'g', 15),
                           contest_ ? contest_->header.PCall : QString());
}
