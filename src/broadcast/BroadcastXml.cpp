/*
 * Builds the broadcast datagrams as UTF-8 XML bytes. A small writer opens the root when it is
 * created, adds one text element per call in call order and closes the root in finish(). Contact()
 * picks its root from the kind of change and fills the full element set from the QSO and its
 * context, turning text frequencies into tens of hertz and band names into MHz. RadioInfo() and
 * SpotInfo() do the same for the radio's state and for a cluster spot.
 */
#include "BroadcastXml.h"

#include "core/Bands.h"
#include "log/QsoRecord.h"

#include <QCryptographicHash>
#include <QXmlStreamWriter>
#include <cmath>

namespace {
// XML 1.0 has no place for most control characters; a hand-typed remark may hold one.
QString cleanText(const QString& text) {
    // The text is cut before it is cleaned, and the limit counts UTF-16 code units, not
    // characters.
    QString out = text.left(BroadcastXml::MaxText);
    for (QChar& c : out)
        if (c.unicode() < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
    return out;
}

class Document {
  public:
    explicit Document(const char* root) : xml_(&bytes_) {
        xml_.writeStartDocument("1.0");
        xml_.writeStartElement(root);
    }
    Document& operator()(const char* name, const QString& value) {
        xml_.writeTextElement(name, cleanText(value));
        return *this;
    }
    Document& operator()(const char* name, qint64 value) {
        return (*this)(name, QString::number(value));
    }
    Document& flag(const char* name, bool value) { return (*this)(name, value ? "True" : "False"); }
    QByteArray finish() {
        xml_.writeEndElement();
        xml_.writeEndDocument();
        return bytes_;
    }

  private:
    // Declared before xml_ so that the buffer exists when the writer is built on it, since members
    // are constructed in declaration order.
    QByteArray bytes_;
    QXmlStreamWriter xml_;
};

QString timestampText(const QDate& date, const QTime& time) {
    // No date gives an empty element. A valid date without a valid time is stamped 00:00:00.
    if (!date.isValid()) return {};
    return date.toString("yyyy-MM-dd") + ' ' +
           (time.isValid() ? time : QTime(0, 0)).toString("HH:mm:ss");
}

QString frequencyOf(const QsoRecord& q) {
    bool ok = false;
    // Freq holds kHz as text, and text that is not a number gives an empty frequency.
    const double kHz = q.Freq.toDouble(&ok);
    return ok ? BroadcastXml::TensOfHertz(kHz) : QString();
}

const char* rootOf(QsoEvents::Change change) {
    switch (change) {
    case QsoEvents::Change::Added:
        return "contactinfo";
    case QsoEvents::Change::Replaced:
        return "contactreplace";
    case QsoEvents::Change::Deleted:
        return "contactdelete";
    }
    // Reached only for a value outside the three named changes, which is then sent as a new
    // contact.
    return "contactinfo";
}
} // namespace

QString BroadcastXml::TensOfHertz(double kHz) {
    // NaN, infinities, zero and negatives all give an empty element. Otherwise kHz times 100 is
    // rounded to the nearest whole number, so 3573.256 kHz becomes 357326.
    if (!std::isfinite(kHz) || kHz <= 0) return {};
    return QString::number(std::llround(kHz * 100.0));
}

QString BroadcastXml::BandMHz(const QString& band) {
    const BandInfo* b = FindBand(band);
    // Ten significant digits keep each lower edge of up to ten digits in plain decimal rather than
    // exponent form. An unknown band gives empty text.
    return b ? QString::number(b->lowestMHz, 'g', 10) : QString();
}

QString BroadcastXml::ContactId(const QString& contestKey, qint64 rowId) {
    // For contest key K and rowId 42 the hashed bytes are K's UTF-8 followed by "#42". The MD5
    // digest's 16 bytes give 32 hex digits.
    const QByteArray key = contestKey.toUtf8() + '#' + QByteArray::number(rowId);
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex());
}

QByteArray BroadcastXml::Contact(QsoEvents::Change change, const ContactContext& c,
                                 const QsoRecord& q) {
    Document d(rootOf(change));
    d("app", App);
    if (change == QsoEvents::Change::Deleted) {
        // A delete names the QSO; its readers take the rest from the contactinfo they kept.
        d("timestamp", timestampText(q.Date, q.Time))("call", q.Call)("contestnr", 1);
        d("StationName", c.stationName)("ID", c.id);
        return d.finish();
    }
    const QString freq = frequencyOf(q);
    // Serial numbers of zero or less are left empty rather than sent as "0".
    const auto number = [](int n) { return n > 0 ? QString::number(n) : QString(); };
    d("contestname", c.contestName)("contestnr", 1)("timestamp", timestampText(q.Date, q.Time));
    d("mycall", c.myCall)("band", BandMHz(q.Band))("rxfreq", freq)("txfreq", freq);
    d("operator", q.Operator)("mode", q.Mode)("call", q.Call);
    d("countryprefix", QString())("wpxprefix", QString())("stationprefix", c.myCall);
    d("continent", QString())("snt", q.Sent_RST)("sntnr", number(q.Sent_QSO_number));
    d("rcv", q.Received_RST)("rcvnr", number(q.Received_QSO_number));
    d("gridsquare", q.Received_WWL)("exchange1", q.Received_Exchange)("section", QString());
    d("comment", q.Remarks)("qth", QString())("name", QString())("power", QString());
    d("misctext", QString())("zone", QString())("prec", QString())("ck", QString());
    // Locator, country and exchange: the three multipliers the log marks.
    d("ismultiplier1", q.New_WWL.isEmpty() ? 0 : 1);
    d("ismultiplier2", q.New_DXCC.isEmpty() ? 0 : 1);
    d("ismultiplier3", q.New_Exchange.isEmpty() ? 0 : 1);
    d("points", q.QSO_points)("radionr", 1)("run1run2", 1)("RoverLocation", QString());
    // Marked as interfaced only when the QSO's frequency could be read.
    d("RadioInterfaced", freq.isEmpty() ? 0 : 1)("NetworkedCompNr", 0);
    d.flag("IsOriginal", true);
    d("NetBiosName", c.stationName)("IsRunQSO", 0)("StationName", c.stationName)("ID", c.id);
    // A QSO with no duplicate mark counts as claimed (1), and a marked duplicate is sent as 0.
    d("IsClaimedQso", q.Duplicate_QSO.isEmpty() ? 1 : 0);
    return d.finish();
}

QByteArray BroadcastXml::RadioInfo(const RadioState& r) {
    const QString freq = TensOfHertz(r.frequencyKHz);
    Document d("RadioInfo");
    d("app", App)("StationName", r.stationName)("RadioNr", 1)("Freq", freq)("TXFreq", freq);
    d("Mode", r.mode)("OpCall", r.op);
    d.flag("IsRunning", false);
    d("FocusEntry", 0)("EntryWindowHwnd", 0)("Antenna", QString())("Rotors", QString());
    d("FocusRadioNr", 1);
    d.flag("IsStereo", false).flag("IsSplit", false);
    d("ActiveRadioNr", 1);
    d.flag("IsTransmitting", false);
    d("FunctionKeyCaption", QString())("RadioName", r.radioName)("AuxAntSelected", -1);
    d("AuxAntSelectedName", QString());
    d.flag("IsConnected", r.connected);
    return d.finish();
}

QByteArray BroadcastXml::SpotInfo(const Spot& s) {
    Document d("spot");
    d("app", App)("StationName", s.stationName)("dxcall", s.dxCall);
    // Spots give kHz with one decimal, as the cluster shows them.
    d("frequency", s.frequencyKHz > 0 ? QString::number(s.frequencyKHz, 'f', 1) : QString());
    d("spottercall", s.spotter)("comment", s.comment)("action", "add")("mode", s.mode);
    d("status", QString())("statuslist", QString());
    // The spot's time is converted to UTC before formatting, and an invalid time gives an empty
    // element.
    d("timestamp",
      s.timestamp.isValid() ? s.timestamp.toUTC().toString("yyyy-MM-dd HH:mm:ss") : QString());
    return d.finish();
}
