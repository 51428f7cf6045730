// SPDX-License-Identifier: MIT
// The parts of RondexTest that need no window: the position conversion,
// links and element lifetimes, the random element and the code page.
#include "testapp/Cp1251.h"
#include "testapp/Elements.h"
#include "testapp/Engine.h"
#include "testapp/hiInlineCode_388A3D0.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cmath>
#include <limits>
#include <set>

namespace rondex::testapp {
namespace {

// Checks the engine pieces by calling them directly and comparing with fixed results. Values held
// in a TData are turned into 32-bit integers, passed along links and fed to the inline code, whose
// gauge exists only once doCreate has been called. The random element is checked for its exact
// sequence, its spread and its range. The code page conversion is compared with iconv byte by
// byte. Each test builds its own objects, so the tests can run in any order.
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();

// One row of the table below; Name is printed on failure, since the value itself may not be
// printable.
struct ConversionCase {
    const char* Name;
    TData In;
    std::int32_t Out;
};

TEST(PositionConversion, EveryKindOfValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // An arbitrary non-null address with no widget behind it. The conversion may look at which
    // kind of value is held but must not follow the pointer.
    static Fl_Widget* const someControl = reinterpret_cast<Fl_Widget*>(0x1000);
    // Out-of-range values stop at the nearest limit instead of wrapping: 1 << 40 gives IntMax.
    // 2147483646.6 reaches the same number by plain rounding to 2147483647. Text follows the rules
    // for reals, so "12.5" goes to the even 12, but it must be a number as a whole: "12abc" gives
    // 0, not 12.
    const ConversionCase cases[] = {
        {"whole", std::int64_t(57), 57},
        {"negative whole", std::int64_t(-3), -3},
        {"whole beyond 32 bits", std::int64_t(1) << 40, IntMax},
        {"negative whole beyond 32 bits", -(std::int64_t(1) << 40), IntMin},
        {"real rounds", 41.6, 42},
        {"half rounds to even, down", 2.5, 2},
        {"half rounds to even, up", 3.5, 4},
        {"negative half to even", -2.5, -2},
        {"NaN", nan, 0},
        {"infinity", inf, IntMax},
        {"minus infinity", -inf, IntMin},
        {"huge real", 1e300, IntMax},
        {"just below the top still fits", 2147483646.6, IntMax},
        {"text whole", std::string("42"), 42},
        {"text with blanks and sign", std::string("  +17 \n"), 17},
        {"text negative", std::string("-8"), -8},
        {"text real", std::string("12.5"), 12},
        {"text exponent", std::string("1e2"), 100},
        {"text huge", std::string("99999999999999999999999"), IntMax},
        {"text huge negative", std::string("-99999999999999999999999"), IntMin},
        {"text not a number", std::string("forty"), 0},
        {"text with trailing junk", std::string("12abc"), 0},
        {"text empty", std::string(), 0},
        {"text only a sign", std::string("+"), 0},
        {"text NaN", std::string("nan"), 0},
        {"text infinity", std::string("inf"), IntMax},
        {"nothing", TData{}, 0},
        {"a control", someControl, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ToInteger(c.In), c.Out) << c.Name;
}

TEST(Links, CarryTheEventsDataToEveryInputInLinkOrder) {
    std::vector<std::string> heard;
    TInput a([&](const TData& d) { heard.push_back("a" + std::to_string(ToInteger(d))); });
    TInput b([&](const TData& d) { heard.push_back("b" + std::to_string(ToInteger(d))); });
    TEvent e;
    e.Fire(std::int64_t(1));  // unlinked: goes nowhere
    Link(e, a);
    Link(e, b);
    // Only this value may be heard. Had the unlinked Fire(1) been stored and delivered on linking,
    // "a1" or "b1" would show up in the list.
    e.Fire(std::int64_t(7));
    EXPECT_EQ(heard, (std::vector<std::string>{"a7", "b7"}));

    TDataInput reader;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reader.Read()));
    TDataOutput source([] { return TData(std::string("x")); });
    // A data link names the reading input first and its source second. The value is pulled when
    // Read() is called, whereas an event pushes its data to the inputs.
    Link(reader, source);
    EXPECT_EQ(std::get<std::string>(reader.Read()), "x");
}

TEST(ElementList, FreesInTheReverseOrderOfMaking) {
    std::vector<std::string> freed;
    struct TRecorder : TElement {
        TRecorder(std::string n, std::vector<std::string>& log) : TElement(std::move(n)), Log(log) {}
        // Name() can still be called here because a derived destructor's body runs before the
        // TElement base is destroyed. The log is held by reference, so it has to outlive the list.
        ~TRecorder() override { Log.push_back(Name()); }
        std::vector<std::string>& Log;
    };
    {
        TElementList list;
        for (const char* n : {"window", "code", "timer", "status"}) list.Make<TRecorder>(n, freed);
    }
    EXPECT_EQ(freed, (std::vector<std::string>{"status", "timer", "code", "window"}));
}

TEST(InlineCode, IgnoresPositionsBeforeTheGaugeExists) {
    ThiInlineCode_388A3D0 code;
    int told = 0;
    // Counts notifications, so the test also catches a position that is announced although there
    // is no gauge to take it.
    code.OnPositionSet = [&](std::int32_t, long double) { ++told; };
    code.doPosition.Call(std::int64_t(50));
    code.doPosition.Call(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(code.Gauge(), nullptr);
    EXPECT_EQ(told, 0);
}

TEST(InlineCode, WithoutAParentMakesAGaugeOfItsOwn) {
    // Nothing linked to Parent: the gauge is made without one, so it keeps
    // the needle such a gauge starts with, and gets the scheme's as well.
    ThiInlineCode_388A3D0 code;
    code.doCreate.Call({});
    ASSERT_NE(code.Gauge(), nullptr);
    EXPECT_EQ(code.Gauge()->Needles().Count(), 2);
    EXPECT_EQ(code.Gauge()->Position(), 35);
    // The text converts to 250, beyond the scale, and the position ends at the top, 100.
    code.doPosition.Call(std::string("250"));
    EXPECT_EQ(code.Gauge()->Position(), 100);
}

// --- Random ---------------------------------------------------------------

TEST(Random, TheSameFixedSequenceEveryTimeAllWithin40To90) {
    // The two are drawn from in turn. If they shared one generator, each would get every other
    // value and the sequences would differ.
    THiRandom first({40, 90}), second({40, 90});
    std::vector<std::int64_t> a, b;
    for (int i = 0; i < 2000; ++i) {
        a.push_back(first.Next());
        b.push_back(second.Next());
    }
    EXPECT_EQ(a, b);
    for (auto v : a) ASSERT_TRUE(v >= 40 && v <= 90) << v;
    // The first draws, as every run and both builds show them.
    const std::vector<std::int64_t> start(a.begin(), a.begin() + 12);
    EXPECT_EQ(start, (std::vector<std::int64_t>{52, 52, 60, 88, 80, 61, 81, 66, 63, 53, 84, 57}));
}

TEST(Random, EveryValueEquallyLikelyTheEndsIncluded) {
    // Rounding r * 51 + 39.5 gives each of the 51 values an interval of
    // width one; a formula off by a half would starve 40 or 90.
    THiRandom random({40, 90});
    // One counter for each value from 40 to 90, both ends included: 90 - 40 + 1 = 51. With 4000
    // draws expected for each, the limits allow 300 either way, nearly five standard deviations.
    // The sequence is fixed, so the outcome is the same on every run.
    std::vector<int> count(51);
    constexpr int draws = 51 * 4000;
    // Subtracting 40 maps 40 to index 0 and 90 to index 50. The index is not checked, so this
    // relies on draws staying within the bounds.
    for (int i = 0; i < draws; ++i) ++count[std::size_t(random.Next() - 40)];
    for (int v = 0; v < 51; ++v) {
        EXPECT_GT(count[std::size_t(v)], 3700) << "value " << 40 + v;
        EXPECT_LT(count[std::size_t(v)], 4300) << "value " << 40 + v;
    }
}

TEST(Random, RealsStayInTheHalfOpenUnitInterval) {
    THiRandom random({0, 0});
    for (int i = 0; i < 100000; ++i) {
        const double r = random.NextReal();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

// --- Code page ------------------------------------------------------------

TEST(Cp1251, InfoTextReadsInCyrillic) {
    // Eight Cyrillic letters and eight ASCII characters make the 16 bytes checked below; in UTF-8
    // the same text would take 24.
    EXPECT_EQ(Cp1251ToUtf8(InfoText1251), "\u0421\u0434\u0435\u043b\u0430\u043d\u043e \u0432 HiAsm.");
    EXPECT_EQ(std::string(InfoCaption), "HiAsm Info");
    // Kept as the original single bytes, not as UTF-8.
    EXPECT_EQ(std::string(InfoText1251).size(), 16u);
}

TEST(Cp1251, EveryByteAsTheCLibraryConvertsIt) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(cd, iconv_t(-1));
    for (int b = 1; b < 256; ++b) {
        if (b == 0x98) continue;  // unassigned; we show U+FFFD
        char in[1] = {char(b)};
        // A character of this code page needs at most three bytes in UTF-8, so eight leave room.
        char out[8] = {};
        char* ip = in;
        char* op = out;
        // Set afresh for each byte, because iconv advances both pointers and lowers both counts as
        // it converts.
        std::size_t il = 1, ol = sizeof out;
        ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), std::size_t(-1)) << b;
        // op now points just past the last byte written, so out to op is exactly the converted
        // character, with no terminator needed.
        EXPECT_EQ(Cp1251ToUtf8(std::string(1, char(b))), std::string(out, op)) << "byte " << b;
    }
    iconv_close(cd);
    // The byte the loop skipped is checked by itself against the replacement character.
    EXPECT_EQ(Cp1251ToUtf8("\x98"), "\uFFFD");
}

} // namespace
} // namespace rondex::testapp
