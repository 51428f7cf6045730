// SPDX-License-Identifier: MIT
// The animation frames' timer of the Qt editions, the widget's and the QML
// item's alike; it needs Qt Core only.
#pragma once

#include "base/Export.h"

#include <QtGlobal>

#include <functional>

class QObject;
class QTimer;

namespace rondex {

// Runs Frame once per refresh of the screen (see FrameInterval) between
// Start and Stop. Its QTimer, a child of Owner, is made on the first Start,
// so a gauge that never animates a needle carries none.
class RONDEX_EXPORT TQtFrameTimer {
public:
    TQtFrameTimer(QObject* Owner, std::function<void()> Frame);
    TQtFrameTimer(const TQtFrameTimer&) = delete;
    TQtFrameTimer& operator=(const TQtFrameTimer&) = delete;
    // RefreshRate is the screen's, 0 or less when it is not known.
    void Start(qreal RefreshRate);
    void Stop();
    bool Running() const;

private:
    QObject* FOwner;
    std::function<void()> FFrame;
    QTimer* FTimer = nullptr;
};

} // namespace rondex
