// libFuzzer target for the cluster intake: any bytes, in any chunking, go through the telnet
// filter, line assembly and spot recognition into the spot tables without a crash, with the
// pending text within its cap and the tables keeping their rules.
#include "cluster/ClusterLines.h"
#include "cluster/SpotTables.h"
#include "platform/Text8.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the chunk size, so splits fall everywhere.
    const qsizetype chunk = 1 + data[0] % 97;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TelnetFilter telnet;
    LineAssembler lines;
    SpotTables tables;
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        QByteArray reply;
        const QByteArray text = telnet.feed(bytes.mid(at, chunk), reply);
        if (text.contains('\xff') && !bytes.contains(QByteArray("\xff\xff", 2))) std::abort();
        TakeClusterText(lines, Text8::decode(text), [&](const SpotText& s) {
            tables.AddBandMapSpot(s.call, s.time, s.freq, s.spotter);
        });
        if (lines.pending().size() > LineAssembler::MaxPending + 1) std::abort();
    }
    for (const BandMapRow& r : tables.BandMapTable()) {
        if (!r.Time.isValid()) std::abort();
        int same = 0;
        for (const BandMapRow& o : tables.BandMapTable())
            same += o.Call == r.Call;
        if (same != 1) std::abort();
    }
    if (tables.PacketSpotsTable().size() < tables.BandMapTable().size()) std::abort();
    tables.Age(QTime(0, 0));
    tables.SortByOffset(144300.0);
    return 0;
}
