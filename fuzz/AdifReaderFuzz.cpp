// libFuzzer target for the ADIF tag reader: any bytes must give records or a message naming a
// line, never a crash, a hang or a read out of bounds.
#include "interchange/AdifReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const AdifReader::Result r = AdifReader::Read(bytes, "fuzz.adi");
    // A line lies between the first and one past the last (each byte can end at most one).
    const int lastLine = int(size) + 1;
    if (r.ok) {
        for (const AdifReader::Record& rec : r.records)
            if (rec.value(AdifReader::Call).isEmpty() || rec.line < 1 || rec.line > lastLine)
                std::abort();
    } else if (r.line < 1 || r.line > lastLine || r.message.isEmpty() || !r.records.empty()) {
        std::abort();
    }
    return 0;
}
