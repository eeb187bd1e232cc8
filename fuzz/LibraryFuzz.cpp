// libFuzzer target for the call library text file and the cty.dat country file: any bytes give
// records that keep their rules, or a message (naming a line for the library), never a crash.
#include "library/CallLibrary.h"
#include "library/Country.h"
#include "platform/Text8.h"

#include <cstdint>
#include <cstdlib>

namespace {
void library(const QByteArray& bytes) {
    const LibraryFile::Parsed p = LibraryFile::parse(bytes, "fuzz.vhf");
    if (!p.ok) {
        if (p.error.isEmpty() || p.errorLine < 1 || !p.records.empty()) std::abort();
        return;
    }
    constexpr int MaxQrv = 9 * (4096 + 2048 + 1024 + 512 + 256 + 128 + 64);
    for (const LibraryRecord& r : p.records) {
        if (r.Call.isEmpty() || r.WWL.isEmpty() || r.QRV < 0 || r.QRV > MaxQrv) std::abort();
        if (r.Call.contains(' ') || r.WWL.contains(' ') || r.Call != r.Call.toUpper()) std::abort();
        // Where the search looks for the base call and the suffix stays inside the call.
        const auto [at, len] = CallLibrary::basePlace(r.Call);
        const int suffix = CallLibrary::suffixStart(r.Call);
        if (at < 0 || len < 0 || at + len > r.Call.size()) std::abort();
        if (suffix < 0 || suffix > r.Call.size()) std::abort();
    }
}

void ctyDat(const QByteArray& bytes) {
    QString error;
    const auto table = CountryTable::fromCtyDat(Text8::decode(bytes), &error);
    if (!table) {
        if (error.isEmpty()) std::abort();
        return;
    }
    if (table->isEmpty()) std::abort();
    for (const CountryRecord& r : table->records()) {
        if (r.prefix.isEmpty() || r.basePrefix.startsWith('*')) std::abort();
        (void)table->basePrefix(r.prefix + "1AA");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    library(bytes);
    ctyDat(bytes);
    return 0;
}
