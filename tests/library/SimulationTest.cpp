// The pause rules and the draw of the contest simulation.
#include "library/Simulation.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <set>

// NextInterval reads both fields as whole seconds, trimmed, and draws a pause in milliseconds; 5
// and 20 give 5000 to 19999, so the upper second is not reached, while 7 and 7 give exactly 7000.
TEST(SimulationTest, PausesLieBetweenTheFieldsInEitherOrder) {
    struct Case {
        const char* min;
        const char* max;
        int from, to; // inclusive
    };
    const Case cases[] = {
        {"5", "20", 5000, 19999},
        {"20", "5", 5000, 19999}, // a min above max swaps the ends
        {"7", "7", 7000, 7000},
        {" 1", "2 ", 1000, 1999},
    };
    for (const Case& c : cases) {
        // A fixed seed makes the 2000 draws the same on every run.
        std::mt19937 random(42);
        // low and high start at the opposite ends, so the first draw sets both.
        int low = c.to, high = c.from;
        for (int i = 0; i < 2000; ++i) {
            const auto r = Simulation::NextInterval(c.min, c.max, random);
            ASSERT_TRUE(r.ms) << c.min << " " << c.max;
            EXPECT_TRUE(r.error.isEmpty());
            ASSERT_GE(*r.ms, c.from) << c.min << " " << c.max;
            ASSERT_LE(*r.ms, c.to) << c.min << " " << c.max;
            // For 5 and 20 the span is 14999 and a tenth of it is 1499, so some draw must fall
            // below 6500 and some above 18499.
            low = std::min(low, *r.ms);
            high = std::max(high, *r.ms);
        }
        // The whole range is used, not a corner of it.
        EXPECT_LT(low, c.from + (c.to - c.from) / 10 + 1) << c.min << " " << c.max;
        EXPECT_GT(high, c.to - (c.to - c.from) / 10 - 1) << c.min << " " << c.max;
    }
}

// A field that is no number, or no whole second from 1 up to the allowed maximum, gives no pause
// and an error quoting the field as typed, spaces included.
TEST(SimulationTest, AFieldThatIsNoPauseGivesNone) {
    struct Case {
        const char* min;
        const char* max;
        const char* error;
    };
    const Case cases[] = {
        {"x", "20", "'x' is not a valid integer value"},
        {"5", "", "'' is not a valid integer value"},
        {"5", "2.5", "'2.5' is not a valid integer value"},
        {"-1", "20", "'-1' is not a valid pause: whole seconds from 1 are needed"},
        {"5", "9999999", "'9999999' is not a valid pause: whole seconds from 1 are needed"},
        // No pause at all would re-arm at once, one synced write after the other.
        {"0", "0", "'0' is not a valid pause: whole seconds from 1 are needed"},
        {"0", "20", "'0' is not a valid pause: whole seconds from 1 are needed"},
        {"5", " 0", "' 0' is not a valid pause: whole seconds from 1 are needed"},
    };
    for (const Case& c : cases) {
        std::mt19937 random(1);
        const auto r = Simulation::NextInterval(c.min, c.max, random);
        EXPECT_FALSE(r.ms) << c.min << " " << c.max;
        EXPECT_EQ(r.error, c.error);
    }
}

// Draw picks a library record and a received number from 0 to 999; over 3000 draws every call must
// appear and more than 900 of the 1000 numbers.
TEST(SimulationTest, DrawsEveryStationWithANumberUpTo999) {
    const std::vector<LibraryRecord> library = {
        {"Q51ABC", "JN75DS", 0}, {"q9xyz", "JN76TO", 0}, {"QL1ZZ", "JO60AA", 0}};
    std::mt19937 random(7);
    std::set<QString> calls;
    std::set<int> numbers;
    for (int i = 0; i < 3000; ++i) {
        const Simulation::Qso q = Simulation::Draw(library, random);
        calls.insert(q.call);
        bool ok = false;
        const int n = q.receivedNumber.toInt(&ok);
        ASSERT_TRUE(ok);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 999);
        numbers.insert(n);
        // The locator is the one of the record whose call was drawn.
        if (q.call == "Q9XYZ") {
            EXPECT_EQ(q.locator, "JN76TO");
        }
    }
    // A library call in small letters is typed in capitals.
    EXPECT_EQ(calls, (std::set<QString>{"Q51ABC", "Q9XYZ", "QL1ZZ"}));
    EXPECT_GT(numbers.size(), 900u);
}

// SeededFrom seeds a generator from the clock: the same moment gives the same first value, and
// 5000 ms later a different one.
TEST(SimulationTest, EachMomentSeedsADifferentSequence) {
    ManualClock clock;
    const auto first = [&] { return Simulation::SeededFrom(clock)(); };
    const auto now = first();
    EXPECT_EQ(first(), now);
    clock.advance(5000);
    EXPECT_NE(first(), now);
}
