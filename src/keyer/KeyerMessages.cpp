/*
 * Holds the ten function-key messages, with CW text and voice file names, and moves them to and
 * from the "CWKeyer" and "SSBKeyer" sections of the settings file. At send time, ExpandMacros
 * fills the macros with the call, a time-of-day greeting, the formatted report and number, and the
 * locator.
 */
#include "KeyerMessages.h"

#include "platform/IniFile.h"

namespace {
constexpr std::array<const char*, KeyerMessages::Count> DefaultCw = {
    "CQ CQ TEST DE $M  $M  $M  TEST K",
    "CFM 73 TU  QRZ? DE $M TEST K",
    "LOC  LOC? BK",
    "$C $H $R $N / $U BK",
    "$C $H $R $N  $R $N / $U  $U BK",
    "$C ? $H $R $N IN $U K",
    "$C ? AGN BK",
    "CQ CQ CQ TEST DE $M $M $M",
    "CQ CQ CQ TEST DE $M $M $M PSE K",
    "",
};

// key(0) gives "MessageF1" and key(9) gives "MessageF10".
QString key(int i) {
    return QString("MessageF%1").arg(i + 1);
}
} // namespace

KeyerMessages KeyerMessages::Defaults() {
    KeyerMessages m;
    for (int i = 0; i < Count; ++i) {
        m.cw[i] = DefaultCw[i];
        m.voice[i] = QString("message%1.wav").arg(i + 1);
    }
    return m;
}

KeyerMessages KeyerMessages::Load(const IniFile& ini) {
    // Starting from the defaults lets any missing key keep its default text or file.
    KeyerMessages m = Defaults();
    for (int i = 0; i < Count; ++i) {
        m.cw[i] = ini.readString("CWKeyer", key(i), m.cw[i]);
        m.voice[i] = ini.readString("SSBKeyer", key(i), m.voice[i]);
    }
    return m;
}

void KeyerMessages::Save(IniFile& ini) const {
    // All twenty writes happen while batch is alive.
    IniFile::Batch batch(ini);
    for (int i = 0; i < Count; ++i)
        ini.writeString("CWKeyer", key(i), cw[i]);
    for (int i = 0; i < Count; ++i)
        ini.writeString("SSBKeyer", key(i), voice[i]);
}

QString Greeting(const QTime& t) {
    if (t > QTime(12, 0) && t < QTime(18, 0)) return "GA";
    if (t > QTime(18, 0) && t < QTime(23, 59, 59)) return "GE";
    return "GM";
}

QString SentReportText(const QString& report, const CWMacroOptions& o) {
    // Only the exact text "599" is shortened; "59" or "579" pass unchanged.
    return o.abbreviation && report == "599" ? QStringLiteral("5NN") : report;
}

QString SentNumberText(const QString& number, const CWMacroOptions& o) {
    if (!o.addLeadingZero || number.size() >= 3) return number;
    // With "7", abbreviation gives "TTT7".right(3) = "TT7" and no abbreviation gives "007". A
    // number of "123" or longer returns before this line.
    return (QString(o.abbreviation ? "TTT" : "000") + number).right(3);
}

QString ExpandMacros(const QString& message, const MacroValues& v) {
    // Upper-casing first lets stored "$m" match as well. The inserted values go in as given and
    // are not upper-cased.
    QString text = message.toUpper();
    text.replace("$M", v.myCall, Qt::CaseInsensitive);
    text.replace("$H", Greeting(v.localTime), Qt::CaseInsensitive);
    text.replace("$R", SentReportText(v.sentReport, v.options), Qt::CaseInsensitive);
    text.replace("$N", SentNumberText(v.sentNumber, v.options), Qt::CaseInsensitive);
    text.replace("$U", v.myLocator, Qt::CaseInsensitive);
    return text;
}
