#pragma once
#include "log/QsoEvents.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct QsoRecord;

// The XML datagrams that contest programs send their station's other programs over UDP
// (score boards, rotator controllers, log collectors): contactinfo, contactreplace,
// contactdelete, RadioInfo and spot. Every element is written, empty when the log has no
// value for it, so that readers that expect the whole set find it. Pure: bytes out, no I/O.
namespace BroadcastXml {
inline constexpr const char* App = "Ostrelog";
// Text elements are cut to this many characters, so a datagram always fits one UDP packet.
inline constexpr int MaxText = 255;

// What a contact datagram takes besides the QSO itself.
struct ContactContext {
    QString contestName; // the header's contest name
    QString myCall;      // the header's call
    QString stationName; // this computer
    QString id;          // the QSO's own ID: the same for its replace and delete
};
QByteArray Contact(QsoEvents::Change change, const ContactContext& context, const QsoRecord& qso);

struct RadioState {
    QString stationName;
    double frequencyKHz = 0; // operating frequency; 0 when unknown
    QString mode;            // the log's mode name ("CW", "SSB", ...)
    QString op;              // the operator's call
    QString radioName;       // the CAT model
    bool connected = false;
};
QByteArray RadioInfo(const RadioState& radio);

struct Spot {
    QString stationName;
    QString dxCall;
    double frequencyKHz = 0;
    QString spotter;
    QString comment;
    QString mode;
    QDateTime timestamp; // UTC
};
QByteArray SpotInfo(const Spot& spot);

// Frequencies travel as whole tens of hertz ("14430050" for 144300.5 kHz); empty for none.
QString TensOfHertz(double kHz);
// The band as a number of MHz, its lower edge ("144", "1240", "10000"); empty for none.
QString BandMHz(const QString& band);
// A 32-hex-digit ID from the contest's identity and the row's rowId: stable while the row
// lives, different between contests.
QString ContactId(const QString& contestKey, qint64 rowId);
} // namespace BroadcastXml
