// SPDX-License-Identifier: MIT
// The QML tests of the Gauge type: each tst_*.qml file here.
#include <QtQuickTest>

QUICK_TEST_MAIN(rondex_quick)
