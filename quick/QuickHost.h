// SPDX-License-Identifier: MIT
// What a Qt Quick scene provides the gauge: a frame clock, system colours
// from the application's palette, and a report box. Each is a small piece of
// its own, apart from the item, so that the editions can share them once
// they share more than the core.
#pragma once

#include "core/Collection.h"
#include "core/Types.h"

#include <QObject>
#include <QPalette>

#include <functional>

class QTimer;
class QQuickItem;

namespace rondex::quick {

// Runs Frame about once per refresh of the screen with the milliseconds
// since the last frame, on a steady clock, between Start() and Stop().
class TFrameClock {
public:
    explicit TFrameClock(QObject* Owner, std::function<void(Extended)> Frame);
    void Start(qreal RefreshRate);
    void Stop();
    bool Running() const;

private:
    static Extended Now();
    QObject* FOwner;
    std::function<void(Extended)> FFrame;
    QTimer* FTimer = nullptr;
    Extended FLast = 0;
};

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
