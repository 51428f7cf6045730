// SPDX-License-Identifier: MIT
#include "qtcanvas/QtFrameTimer.h"

#include "core/Animation.h"

#include <QTimer>

namespace rondex {

TQtFrameTimer::TQtFrameTimer(QObject* Owner, std::function<void()> Frame)
    : FOwner(Owner), FFrame(std::move(Frame)) {}

void TQtFrameTimer::Start(qreal RefreshRate) {
    if (!FTimer) {
        FTimer = new QTimer(FOwner);
        // A coarse timer may fire up to 5 per cent late, a visible stutter
        // at this rate.
        FTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(FTimer, &QTimer::timeout, FOwner, [this] { FFrame(); });
    }
    FTimer->start(FrameInterval(RefreshRate));
}

void TQtFrameTimer::Stop() {
    if (FTimer) FTimer->stop();
}

bool TQtFrameTimer::Running() const { return FTimer && FTimer->isActive(); }

} // namespace rondex
