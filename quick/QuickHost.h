// SPDX-License-Identifier: MIT
// What a Qt Quick scene provides the gauge besides what it shares with the
// widget: a report box.
#pragma once

#include "core/Collection.h"

class QQuickItem;

namespace rondex::quick {

// A report of misuse of the gauge's scale, zones or needles: a warning on
// the QML item that made it, since an exception must not cross the QML
// engine, and the program goes on.
void ReportToQml(const QQuickItem* Item, const TCollectionReport& Report);

} // namespace rondex::quick
