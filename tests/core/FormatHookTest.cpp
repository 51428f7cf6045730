// SPDX-License-Identifier: MIT
// OnFormatValue: what a handler writes is what the scale shows, measured and
// placed exactly as a text FormatValue had made; without one nothing changes.
#include "SelfClearing.h"
#include "TestGauge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rondex;
using rondex::testing::SelfClearing;
using rondex::testing::TNullCanvas;
using rondex::testing::TTestGauge;
using ::testing::ElementsAreArray;

// Measures a text by its length, so a label's place depends on which text was
// measured, and logs every text drawn as "x,y,text". The scale image's canvas
// writes to the same log.
class TTextCanvas : public TNullCanvas {
public:
    explicit TTextCanvas(std::shared_ptr<std::vector<std::string>> Log =
                             std::make_shared<std::vector<std::string>>())
        : Log(std::move(Log)) {}

    void TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) override {
        Log->push_back(std::to_string(X) + "," + std::to_string(Y) + "," + Text);
    }
    std::int32_t TextWidth(const std::string& Text) override { return 7 * std::int32_t(Text.size()); }
    std::int32_t TextHeight(const std::string&) override { return 13; }
    std::unique_ptr<TCanvas> CanvasFor(TBitmap&) override {
        return std::make_unique<TTextCanvas>(Log);
    }

    std::shared_ptr<std::vector<std::string>> Log;
};

// A gauge whose edition formats values its own way.
class TFormattingGauge : public TTestGauge {
public:
    std::string FormatValue(Extended Value, std::int32_t Decimals) const override {
        return Format(TTestGauge::FormatValue(Value, Decimals));
    }
    std::function<std::string(std::string)> Format = [](std::string s) { return s; };
};

// A whole paint with a fresh scale image; the drawn texts with their places.
std::vector<std::string> PaintTexts(TRondexBase& Gauge) {
    Gauge.Scale().Changed();
    TTextCanvas canvas;
    Gauge.Paint(canvas, {0, 0, 200, 200});
    return *canvas.Log;
}

std::vector<std::string> TextsOnly(const std::vector<std::string>& Log) {
    std::vector<std::string> out;
    for (const auto& e : Log)
        out.push_back(e.substr(e.find(',', e.find(',') + 1) + 1));
    return out;
}

// "12345.5" -> "12,345.5": groups the digits before the point of the text
// the handler is given.
void GroupThousands(std::string& Text) {
    const std::size_t sign = Text.starts_with('-') ? 1 : 0;
    const std::size_t end = std::min(Text.find('.'), Text.size());
    std::string out = Text.substr(0, sign);
    for (std::size_t i = sign; i < end; ++i) {
        if (i > sign && (end - i) % 3 == 0) out += ',';
        out += Text[i];
    }
    Text = out + Text.substr(end);
}

TEST(FormatHookTest, HandlersRewriteTheLabels) {
    struct Row {
        const char* Name;
        Extended Min, Max;
        std::int32_t Angle, Major, Decimals;
        TScaleOptions Extra;
        TFormatValueEvent Handler;
        std::vector<std::string> Texts;
    };
    std::vector<std::string> clock;
    for (int h = 0; h < 12; ++h)
        for (const char* m : {":00", ":30"})
            clock.push_back(std::to_string(h == 0 ? 12 : h) + m);
    const Row rows[] = {
        {"units", 0, 100, 270, 2, 0, {},
         [](TObject*, Extended, std::int32_t, std::string& t) { t += " km/h"; },
         {"0 km/h", "50 km/h", "100 km/h"}},
        {"thousands", -20000, 20000, 270, 4, 1, {},
         [](TObject*, Extended, std::int32_t, std::string& t) { GroupThousands(t); },
         {"-20,000.0", "-10,000.0", "0.0", "10,000.0", "20,000.0"}},
        // Minutes since noon on a full turn, where 12:00 would stand twice.
        {"time of day", 0, 720, 360, 24, 0, {soHideLastValue},
         [](TObject*, Extended v, std::int32_t, std::string& t) {
             const long minutes = std::lround(double(v)), h = minutes / 60, m = minutes % 60;
             t = std::to_string(h == 0 ? 12 : h) + (m < 10 ? ":0" : ":") + std::to_string(m);
         },
         clock},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TTestGauge gauge;
        TScale& s = gauge.Scale();
        s.SetMax(row.Max);
        s.SetMin(row.Min);
        s.SetAngle(row.Angle);
        s.TicksMajor().SetCount(row.Major);
        s.SetDecimals(row.Decimals);
        s.SetOptions(TScaleOptions{soShowValues} | row.Extra);
        std::vector<std::string> seen;
        gauge.OnFormatValue = [&](TObject* Sender, Extended v, std::int32_t d, std::string& t) {
            EXPECT_EQ(Sender, &gauge);
            EXPECT_EQ(d, row.Decimals);
            seen.push_back(t);
            row.Handler(Sender, v, d, t);
        };
        EXPECT_THAT(TextsOnly(PaintTexts(gauge)), ElementsAreArray(row.Texts));
        // It was handed FormatValue's text, the ends included.
        EXPECT_THAT(seen, ::testing::Contains(gauge.FormatValue(row.Min, row.Decimals)));
        EXPECT_THAT(seen, ::testing::Contains(gauge.FormatValue(row.Max, row.Decimals)));
    }
}

TEST(FormatHookTest, HandlerTextIsPlacedAsAnEditionsOwnTextWouldBe) {
    TTestGauge plain, hooked, unchanged;
    hooked.OnFormatValue = [](TObject*, Extended, std::int32_t, std::string& t) { t += " rpm"; };
    unchanged.OnFormatValue = [](TObject*, Extended, std::int32_t, std::string&) {};
    TFormattingGauge edition;
    edition.Format = [](std::string t) { return t + " rpm"; };

    const auto expected = PaintTexts(edition);
    ASSERT_EQ(TextsOnly(expected).front(), "0 rpm");
    EXPECT_EQ(PaintTexts(hooked), expected);
    // A longer text sits elsewhere, so the comparison above does see places.
    EXPECT_NE(PaintTexts(plain), PaintTexts(hooked));
    EXPECT_EQ(PaintTexts(unchanged), PaintTexts(plain));
}

TEST(FormatHookTest, TheEditionsFormatComesFirst) {
    TFormattingGauge gauge;
    gauge.Format = [](std::string t) { return "<" + t + ">"; };
    gauge.OnFormatValue = [](TObject*, Extended, std::int32_t, std::string& t) { t += "!"; };
    gauge.Scale().TicksMajor().SetCount(1);
    EXPECT_THAT(TextsOnly(PaintTexts(gauge)), ElementsAreArray({"<0>!", "<100>!"}));
    EXPECT_EQ(gauge.ValueText(42, 0), "<42>!");
}

TEST(FormatHookTest, AHandlerMayClearItself) {
    TTestGauge gauge;
    gauge.Scale().TicksMajor().SetCount(1);
    gauge.OnFormatValue = SelfClearing(gauge.OnFormatValue);
    EXPECT_THAT(TextsOnly(PaintTexts(gauge)), ElementsAreArray({"0", "100"}));
    EXPECT_TRUE(rondex::testing::SelfClearingCalled);
    EXPECT_TRUE(rondex::testing::SelfClearingSurvived);
    EXPECT_FALSE(gauge.OnFormatValue);
}

} // namespace
