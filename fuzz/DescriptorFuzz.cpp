// libFuzzer target for the INI reader and the contest header read from a descriptor: any bytes
// must read without a crash, and what was read must survive being written and read again.
#include "log/ContestHeader.h"
#include "platform/IniFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const IniFile ini = IniFile::fromBytes(bytes);

    // The file as read is written and read back unchanged.
    const QByteArray written = ini.toBytes();
    if (IniFile::fromBytes(written).toBytes() != written) std::abort();

    // The header: read, written into a fresh file, read again, written again: the same text.
    ContestHeader header;
    header.load(ini);
    IniFile first = IniFile::fromBytes({});
    header.save(first);
    ContestHeader again;
    again.load(first);
    IniFile second = IniFile::fromBytes({});
    again.save(second);
    if (first.toBytes() != second.toBytes()) std::abort();
    // (Texts may change once: a line break inside a value is written as a space.)
    if (header.ContestType != again.ContestType || header.bands.size() != again.bands.size())
        std::abort();
    for (size_t i = 0; i < header.bands.size(); ++i)
        if (header.bands[i].Band != again.bands[i].Band) std::abort();
    for (int n : header.contestBandNumbers())
        if (n < 1 || n > 15) std::abort();
    return 0;
}
