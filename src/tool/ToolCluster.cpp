// Reads what a cluster node sends and lists the spots in it, through the same line assembly
// and recognition as the cluster window: a way to check a node's format from the shell.
#include "ToolCommand.h"

#include "cluster/ClusterLines.h"
#include "platform/Text8.h"

#include <QFile>

namespace {
const ToolRegistration clusterParse{{
    "cluster-parse",
    "cluster-parse                 cluster text on stdin; one line per spot:\n"
    "                              call, hh:mm, freq, spotter, band (tab-separated)",
    [](QStringList& args) {
        expectNoMore(args);
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err("cannot read standard input");
            return 1;
        }
        TelnetFilter telnet;
        LineAssembler lines;
        QByteArray reply; // nobody to answer here
        const auto print = [](const SpotText& s) {
            const std::optional<double> kHz = ReadSpotFreq(s.freq);
            if (!kHz || !ReadSpotTime(s.time)) return; // dropped, as the window drops it
            out(s.call + '\t' + s.time + '\t' + s.freq + '\t' + s.spotter + '\t' +
                ClusterBandOf(*kHz));
        };
        for (;;) {
            const QByteArray chunk = in.read(4096);
            if (chunk.isEmpty()) break;
            reply.clear();
            TakeClusterText(lines, Text8::decode(telnet.feed(chunk, reply)), print);
        }
        return 0;
    },
}};
} // namespace
