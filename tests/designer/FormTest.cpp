// SPDX-License-Identifier: MIT
// A form as a Qt user makes one: a gauge with a range of 300 to 500, a colour
// and zones, and a QSlider wired to it in Designer's connection editor. uic
// compiles it into this program, and QUiLoader reads it at run time through
// the Designer plugin.
#include "gauge/Rondex.h"
#include "ui_SliderForm.h"

#include <QCoreApplication>
#include <QFile>
#include <QSlider>
#include <QUiLoader>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What either way of building the form must give.
void ExpectTheForm(QWidget& Form) {
    auto* gauge = Form.findChild<rondex::TRondex*>(QStringLiteral("gauge"));
    auto* slider = Form.findChild<QSlider*>(QStringLiteral("slider"));
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(gauge->minimum(), 300) << "the minimum came before the maximum";
    EXPECT_EQ(gauge->maximum(), 500);
    EXPECT_EQ(gauge->needleColor(), QColor(200, 0, 0));
    EXPECT_EQ(gauge->zones(), QStringList({"400 #00ff00", "500 #ff0000"}));

    slider->setValue(420);
    EXPECT_EQ(gauge->Position(), 420);
    EXPECT_EQ(gauge->Needles().Items(0).ZoneIndex(), 1);
    slider->setValue(350);
    EXPECT_EQ(gauge->Position(), 350);
    EXPECT_EQ(gauge->Needles().Items(0).ZoneIndex(), 0);
}

TEST(Form, CompiledByUicRunsWithTheSliderConnected) {
    QWidget form;
    Ui::SliderForm ui;
    ui.setupUi(&form);
    EXPECT_EQ(ui.gauge->Needles().Count(), 1);
    ExpectTheForm(form);
}

TEST(Form, LoadedByQUiLoaderThroughTheDesignerPlugin) {
    // What QT_PLUGIN_PATH does: QUiLoader looks in <path>/designer.
    QCoreApplication::addLibraryPath(QStringLiteral(RONDEX_PLUGIN_ROOT));
    QUiLoader loader;
    EXPECT_TRUE(loader.availableWidgets().contains(QStringLiteral("rondex::TRondex")));
    QFile file(QStringLiteral(RONDEX_SLIDER_FORM));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    ExpectTheForm(*form);
}

} // namespace
