// SPDX-License-Identifier: MIT
// The QML gauge shows the widget's pixels: a Gauge in a Qt Quick window,
// grabbed through the software scene graph, against RenderToImage of a
// widget with the same settings, plain and anti-aliased. This binary runs
// once per QT_SCALE_FACTOR (see CMakeLists.txt).
#include "gauge/Rondex.h"
#include "quick/Gauge.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QApplication>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace rondex::testing {
namespace {

// Settings both surfaces share, through the core's own surface.
void Dress(TRondexBase& g, bool AntiAliased) {
    g.Scale().SetOptions({soShowZones, soShowMajorTicks, soShowMinorTicks, soShowValues});
    for (auto [color, at] : {std::pair{clLime, 40}, {clYellow, 70}, {clRed, 100}}) {
        auto& zone = g.Scale().Zones().Add();
        zone.SetColor(color);
        zone.SetPosition(at);
    }
    g.SetBevelInner(bvLowered);
    g.SetBevelWidth(3);
    g.SetBorderWidth(4);
    g.Needles().Add().SetColor(clBlue);
    g.Needles().Items(1).SetPosition(85);
    g.SetUseGDIPlus(AntiAliased);
}

constexpr int Side = 250;

// Counts the pixels that differ and reports the first.
int Differences(const QImage& A, const QImage& B) {
    EXPECT_EQ(A.size(), B.size());
    if (A.size() != B.size()) return -1;
    int count = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if ((A.pixel(x, y) & 0xFFFFFF) != (B.pixel(x, y) & 0xFFFFFF)) {
                if (count++ == 0)
                    ADD_FAILURE() << "first difference at " << x << "," << y << ": "
                                  << std::hex << A.pixel(x, y) << " against " << B.pixel(x, y);
            }
    return count;
}

class QuickPixels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            ASSERT_TRUE(LoadGdiPlus()) << "cairo could not be bound";
        }
        FWindow = std::make_unique<QQuickWindow>();
        FWindow->resize(Side, Side);
        FQuick = new TQuickRondex(FWindow->contentItem());
        FQuick->setSize(QSizeF(Side, Side));
        FQuick->setCaption(QStringLiteral("km/h"));
        Dress(*FQuick, GetParam());
        FWidget.setCaption(QStringLiteral("km/h"));
        Dress(FWidget, GetParam());
        FWindow->show();
    }
    void TearDown() override {
        FWindow.reset();
        if (GetParam()) UnloadGdiPlus();
    }

    QImage Grabbed() {
        return FWindow->grabWindow().convertToFormat(QImage::Format_RGB32);
    }
    QImage Rendered() {
        return FWidget.RenderToImage(Side, Side, FWindow->effectiveDevicePixelRatio())
            .convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<QQuickWindow> FWindow;
    TQuickRondex* FQuick = nullptr;
    TRondex FWidget;
};

TEST_P(QuickPixels, AGaugeAndItsNeedleMovesShowTheWidgetsPixels) {
    ASSERT_EQ(FWindow->effectiveDevicePixelRatio(), qApp->devicePixelRatio());
    FQuick->setValue(42);
    FWidget.setValue(42);
    EXPECT_EQ(Differences(Grabbed(), Rendered()), 0);
    // A move repaints only where the needle was and is: what stays must
    // still be right around it.
    for (double value : {80.0, 12.5, 100.0}) {
        FQuick->setValue(value);
        FWidget.setValue(value);
        EXPECT_EQ(Differences(Grabbed(), Rendered()), 0) << "at " << value;
    }
    // A change of the scale redraws the whole gauge.
    FQuick->setAngle(180);
    FWidget.setAngle(180);
    EXPECT_EQ(Differences(Grabbed(), Rendered()), 0) << "half dial";
}

INSTANTIATE_TEST_SUITE_P(Modes, QuickPixels, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "AntiAliased" : "Plain"; });

} // namespace
} // namespace rondex::testing
