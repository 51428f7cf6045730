// SPDX-License-Identifier: MIT
// What a Qt Quick scene provides the gauge: system colours
// from the application's palette, and a report box. Each is a small piece of
// its own, apart from the item, so that the editions can share them once
// they share more than the core.
#pragma once

#include "core/Collection.h"
#include "core/Types.h"

#include <QObject>
#include <QPalette>

#include <functional>

class QQuickItem;

namespace rondex::quick {

// The system colour Index (see core/Types.h) as palette P shows it, the
// same table the widget reads its palette through.
TColor PaletteSystemColor(const QPalette& P, int Index);

// The value text of a scale label with the locale's decimal separator.
std::string LocaleValueText(std::string Text);

// A report of misuse of the gauge's scale, zones or needles: a warning on
// the QML item that made it, since an exception must not cross the QML
// engine, and the program goes on.
void ReportToQml(const QQuickItem* Item, const TCollectionReport& Report);

} // namespace rondex::quick
