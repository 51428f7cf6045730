// SPDX-License-Identifier: MIT
// The one UTF-8 decoding every edition's text goes through, on well-formed
// and malformed bytes, and the texts the renderer receives from a gauge whose
// caption, values and font name are malformed.
#include "RecordingCanvas.h"
#include "TestGauge.h"

#include "base/Utf8.h"
#include "render/DynamicGDIPlusAPI.h"
#include "tests/render/RecordingEntries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rondex;
using rondex::testing::TRecordingCanvas;
using rondex::testing::TRecordingEntries;
using rondex::testing::TTestGauge;
using ::testing::Contains;

struct TUtf8Case {
    const char* Name;
    std::string Bytes;
    std::u16string Expected;
};

const std::u16string R = u"\uFFFD";

const TUtf8Case Utf8Cases[] = {
    {"empty", "", u""},
    {"ascii", "km/h", u"km/h"},
    {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"two bytes", "\xC3\xA9", u"\u00E9"},
    {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
    {"four bytes, a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"smallest of each length", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", u"\u0080\u0800\U00010000"},
    {"largest of each length", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\u07FF\uFFFF\U0010FFFF"},
    // A sequence cut short at the very end of the text.
    {"two cut at the end", "a\xC3", u"a" + R},
    {"three cut at the end", "a\xE2\x82", u"a" + R},
    {"four cut at the end", "a\xF0\x9F\x98", u"a" + R},
    {"lead alone at the end", "\xF4", R},
    // One U+FFFD for a broken beginning; what follows is read afresh.
    {"cut before ascii", "\xE2\x82x", R + u"x"},
    {"cut before a character", "\xF0\x9F\xC3\xA9", R + u"\u00E9"},
    {"continuation alone", "\x80\xBF", R + R},
    {"overlong two", "\xC0\xAF\xC1\xBF", R + R + R + R},
    {"overlong three", "\xE0\x80\xAF", R + R + R},
    {"overlong four", "\xF0\x8F\xBF\xBF", R + R + R + R},
    {"high surrogate", "\xED\xA0\x80", R + R + R},
    {"low surrogate", "\xED\xBF\xBF", R + R + R},
    {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
    {"lead F5", "\xF5\x80\x80\x80", R + R + R + R},
    {"five-byte form", "\xF8\x88\x80\x80\x80", R + R + R + R + R},
    {"bytes F8 to FF", "\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF", std::u16string(8, u'\uFFFD')},
};

TEST(Utf8, DecodesWithinTheTextAndReplacesWhatIsMalformed) {
    for (const TUtf8Case& row : Utf8Cases) {
        SCOPED_TRACE(row.Name);
        // Exactly the text's bytes on the heap, with no terminator after
        // them, so the sanitizer build sees any read past the end.
        const std::size_t n = row.Bytes.size();
        const auto bytes = std::make_unique<char[]>(n ? n : 1);
        row.Bytes.copy(bytes.get(), n);
        const std::u16string utf16 = Utf8ToUtf16(std::string_view(bytes.get(), n));
        EXPECT_EQ(utf16, row.Expected);
        // Back to UTF-8 it is well-formed, so it decodes to itself.
        const std::string valid = ValidUtf8(std::string_view(bytes.get(), n));
        EXPECT_EQ(valid, Utf16ToUtf8(row.Expected));
        EXPECT_EQ(Utf8ToUtf16(valid), row.Expected);
    }
}

TEST(Utf8, SurrogatesWithoutTheirPartnerBecomeReplacements) {
    const struct {
        std::u16string Utf16;
        std::string Expected;
    } cases[] = {
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"a\xD83D", "a\xEF\xBF\xBD"},
        {u"\xDE00" u"b", "\xEF\xBF\xBD" "b"},
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Utf16ToUtf8(row.Utf16), row.Expected);
}

// A gauge whose caption is drawn anti-aliased on the scale with its values.
class TCaptionOnScaleGauge : public TTestGauge {
public:
    TCaptionOnScaleGauge() : TTestGauge(true, {.CaptionOnScale = true}) {}
};

// The texts the renderer is handed, as the UTF-16 they arrive in, over a
// recording table that hands out dummy objects.
TGdiPlusEntries Recording;
std::vector<std::u16string> Texts, Families;

std::u16string Received(const char16_t* Text, std::int32_t Length) {
    return Length < 0 ? std::u16string(Text) : std::u16string(Text, std::size_t(Length));
}

TEST(Utf8, MalformedGaugeTextsReachTheRendererAsReplacements) {
    Recording = TRecordingEntries::Make();
    TGdiPlusEntries table = Recording;
    table.GdipMeasureString = [](GpGraphics*, const char16_t* text, std::int32_t length, GpFont*,
                                 const TGPRectF* layout, const void*, TGPRectF* box,
                                 std::int32_t*, std::int32_t*) {
        Texts.push_back(Received(text, length));
        *box = TGPRectF{layout->X, layout->Y, 12, 13};
        return Ok;
    };
    table.GdipDrawString = [](GpGraphics*, const char16_t* text, std::int32_t length, GpFont*,
                              const TGPRectF*, const void*, GpBrush*) {
        Texts.push_back(Received(text, length));
        return Ok;
    };
    table.GdipCreateFontFamilyFromName = [](const char16_t* name, void* collection,
                                            GpFontFamily** family) {
        Families.push_back(name);
        return Recording.GdipCreateFontFamilyFromName(name, collection, family);
    };
    ASSERT_TRUE(BindGdiPlusEntries(table));
    Texts.clear();
    Families.clear();
    {
        TCaptionOnScaleGauge gauge;
        gauge.Caption = "km\xE2\x82"; // cut short at the end
        gauge.Scale().Font().SetName("Ar\xFF" "ial");
        gauge.OnFormatValue = [](TObject*, Extended, std::int32_t, std::string& Text) {
            Text += "\xED\xA0\x80\xF0\x9F"; // a surrogate, then a cut sequence
        };
        gauge.SetUseGDIPlus(true);
        TBitmap pixels(200, 200);
        TRecordingCanvas canvas(&pixels);
        gauge.Paint(canvas, {0, 0, 200, 200});
    }
    UnloadGdiPlus();

    EXPECT_THAT(Families, Contains(u"Ar\uFFFDial"));
    EXPECT_THAT(Texts, Contains(u"km\uFFFD"));
    EXPECT_THAT(Texts, Contains(u"0\uFFFD\uFFFD\uFFFD\uFFFD"));
    // No surrogate without its partner reaches the renderer.
    for (const std::u16string& text : Texts)
        EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
}

} // namespace
