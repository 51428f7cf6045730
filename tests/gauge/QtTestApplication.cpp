// SPDX-License-Identifier: MIT
// The QApplication of a Qt test program, linked into each one that needs it.
#include "qtcanvas/QtCanvas.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace rondex::testing {

namespace {

// One QApplication for the whole binary, on the offscreen platform unless the
// caller chose another.
class TQtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "rondex_tests";
        static char* argv[] = {name, nullptr};
        FApp = std::make_unique<QApplication>(argc, argv);
        // What every gauge installs; canvases tested without one need it too.
        InstallFontSubstitutes();
    }
    void TearDown() override { FApp.reset(); }

private:
    std::unique_ptr<QApplication> FApp;
};

[[maybe_unused]] ::testing::Environment* const QtEnvironment =
    ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

} // namespace

} // namespace rondex::testing
