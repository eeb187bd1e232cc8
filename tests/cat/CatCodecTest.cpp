/*
 * Checks the CAT codec's helpers: packing frequencies into BCD fields in either byte order and
 * back, turning kHz into the units a field counts, cutting CI-V frames out of a byte stream,
 * decoding frequency and mode reports, and mapping rig mode codes to and from mode bytes and
 * names. Each case table pairs an input with the exact bytes or values expected.
 */
#include "cat/CatCodec.h"
#include "CatTestSupport.h"

#include <gtest/gtest.h>

TEST(PackBcd, DigitsPairsAndOrder) {
    struct Case {
        std::uint64_t value;
        int bytes;
        ByteOrder order;
        const char* field; // empty: does not fit
    };
    // Least first puts the lowest digit pair in the first byte: 144300000 is the pairs 01 44 30 00
    // 00, so it is written 00 00 30 44 01. A value with more digits than two per byte gives an
    // empty field.
    const Case cases[] = {
        {144300000, 5, ByteOrder::LeastFirst, "00 00 30 44 01"},
        {432200000, 5, ByteOrder::LeastFirst, "00 00 20 32 04"},
        // Above 2^31 Hz: a 2.3 GHz rig or a transverter's IF written back.
        {2304100000ull, 5, ByteOrder::LeastFirst, "00 00 10 04 23"},
        {9999999999ull, 5, ByteOrder::LeastFirst, "99 99 99 99 99"},
        {10000000000ull, 5, ByteOrder::LeastFirst, ""},
        {14200000, 4, ByteOrder::LeastFirst, "00 00 20 14"},
        // The IC-735's field holds eight digits; 144300000 Hz has nine.
        {144300000, 4, ByteOrder::LeastFirst, ""},
        {14430000, 4, ByteOrder::MostFirst, "14 43 00 00"},
        {5015000, 4, ByteOrder::MostFirst, "05 01 50 00"},
        {0, 4, ByteOrder::MostFirst, "00 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(spaced(PackBcd(c.value, c.bytes, c.order)), c.field);
        // Only fields that fit are unpacked again, and each must read back as the number that was
        // packed.
        if (*c.field) {
            EXPECT_EQ(UnpackBcd(hex(c.field), c.order), c.value);
        }
    }
}

// FrequencyUnits multiplies kHz by the units per kHz and truncates: 144300.1 × 100 gives 14430010
// and 144300.999 × 1 gives 144300. Results above 32 bits hold, and a negative frequency gives 0.
TEST(PackBcd, FrequencyUnitsTruncateAndHoldMicrowaves) {
    EXPECT_EQ(FrequencyUnits(144300.0004, 1000), 144300000u);
    EXPECT_EQ(FrequencyUnits(144300.1, 100), 14430010u);
    EXPECT_EQ(FrequencyUnits(144300.999, 1), 144300u);
    EXPECT_EQ(FrequencyUnits(10368100, 1000), 10368100000ull);
    EXPECT_EQ(FrequencyUnits(-5, 1000), 0u);
}

// The garbage before the first FE FE is skipped, and a body never includes the preamble or the FD.
// A lone FD comes out as an unframed item. Extra FE bytes in a preamble are dropped. The trailing
// FE FE E0 is not a frame yet, so next gives nothing.
TEST(CivFrameSplitter, FramesOutOfAStream) {
    QByteArray buffer;
    CivFrameSplitter s(buffer);
    // Garbage, a frame, an unframed end byte, a frame with a long preamble, half a frame.
    s.append(hex("11 22 FE FE E0 10 03 00 00 30 44 01 FD 33 FD FE FE FE E0 10 04 03 FD FE FE E0"));
    auto f = s.next();
    ASSERT_TRUE(f && f->framed);
    EXPECT_EQ(spaced(f->body), "E0 10 03 00 00 30 44 01");
    f = s.next();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->framed);
    f = s.next();
    ASSERT_TRUE(f && f->framed);
    EXPECT_EQ(spaced(f->body), "E0 10 04 03");
    EXPECT_FALSE(s.next());
    // compact drops the bytes already taken and keeps the unfinished frame, which becomes whole
    // when the rest arrives.
    s.compact(256);
    EXPECT_EQ(spaced(buffer), "FE FE E0");
    s.append(hex("10 01 05 FD"));
    f = s.next();
    ASSERT_TRUE(f && f->framed);
    EXPECT_EQ(spaced(f->body), "E0 10 01 05");
}

// compact(limit) keeps only the newest limit bytes, so 1000 bytes of junk shrink to 100 while a
// partial frame at the end survives.
TEST(CivFrameSplitter, CompactKeepsTheNewestBytesWithinTheLimit) {
    QByteArray buffer;
    CivFrameSplitter s(buffer);
    s.append(QByteArray(1000, 'x') + hex("FE FE E0"));
    EXPECT_FALSE(s.next());
    s.compact(100);
    ASSERT_EQ(buffer.size(), 100);
    EXPECT_TRUE(buffer.endsWith(hex("FE FE E0")));
}

// A body starts with the receiver (E0) and then the sender. Command 03 or 00 is a frequency report
// only with exactly freqBytes BCD bytes: 50 34 12 00 23 is 2300123450 Hz, or 2300123.45 kHz.
// Command 04 is a mode report only with a single mode byte.
TEST(DecodeCiv, ReportsByCommandAndLength) {
    struct Case {
        const char* body;
        int freqBytes;
        double kHz; // 0: none
        int mode;   // -1: none
    };
    const Case cases[] = {
        {"E0 10 03 00 00 30 44 01", 5, 144300, -1},
        {"E0 10 00 00 00 30 44 01", 5, 144300, -1}, // the radio's own change report
        {"E0 10 03 00 00 30 44 01", 4, 0, -1},      // five bytes where four are expected
        {"E0 04 03 00 30 44 01", 4, 1443, -1},
        {"E0 10 03 50 34 12 00 23", 5, 2300123.45, -1},
        {"E0 10 04 03", 5, 0, 5},
        {"E0 10 01 00", 5, 0, 1},
        {"E0 10 04 0B", 5, 0, 13},
        {"E0 10 04 11", 5, 0, 0},              // no code for it
        {"E0 10 04 03 01", 5, 0, -1},          // mode with a filter byte is not a mode report
        {"10 E0 05 00 00 30 44 01", 5, 0, -1}, // our own command echoed
        {"E0 10 FB", 5, 0, -1},
        {"E0", 5, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const CivReport r = DecodeCiv(hex(c.body), c.freqBytes);
        EXPECT_EQ(r.kHz.value_or(0), c.kHz);
        EXPECT_EQ(r.mode.value_or(-1), c.mode);
    }
}

// CivModeByte ignores bit 128, so 128 + 5 sends the same 0x03 as 5. Codes without a byte give FD.
// CivModeCode gives 0 for any byte it does not know.
TEST(CivModes, BothDirections) {
    const std::pair<int, int> sent[] = {
        {1, 0x00},  {2, 0x01},  {3, 0x02},  {5, 0x03}, {8, 0x04},  {9, 0x05},      {10, 0x06},
        {11, 0x07}, {12, 0x08}, {13, 0x11}, {0, 0xFD}, {17, 0xFD}, {128 + 5, 0x03}};
    for (auto [code, byte] : sent)
        EXPECT_EQ(CivModeByte(code), byte) << code;
    const std::pair<int, int> received[] = {{0x00, 1},  {0x03, 5}, {0x05, 9}, {0x08, 12},
                                            {0x0B, 13}, {0x09, 0}, {0x11, 0}, {0xFF, 0}};
    for (auto [byte, code] : received)
        EXPECT_EQ(CivModeCode(std::uint8_t(byte)), code) << byte;
}

// RigModeFromText accepts names in any case and numbers in range. Neither "SSB" nor "200" is
// accepted, and both give -1.
TEST(RigModeText, NamesAndNumbers) {
    EXPECT_EQ(RigModeName(5), "CW");
    EXPECT_EQ(RigModeName(14), "OTHER");
    EXPECT_EQ(RigModeFromText("other"), 13);
    EXPECT_EQ(RigModeFromText("usb"), 2);
    EXPECT_EQ(RigModeFromText("9"), 9);
    EXPECT_EQ(RigModeFromText("SSB"), -1);
    EXPECT_EQ(RigModeFromText("200"), -1);
}
