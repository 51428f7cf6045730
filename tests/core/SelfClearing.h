// SPDX-License-Identifier: MIT
// A handler that clears the event it is stored in and then looks whether its
// own captures still exist: called in place, clearing the event would have
// freed them while the handler still runs.
#pragma once

#include <memory>

namespace rondex::testing {

// What the last SelfClearing handler saw. Kept outside the handler, which
// reads none of its own state once its event is cleared.
inline std::weak_ptr<int> SelfClearingCapture;
inline bool SelfClearingCalled = false;
inline bool SelfClearingSurvived = false;

template <class TEvent> TEvent SelfClearing(TEvent& Event) {
    auto capture = std::make_shared<int>(0);
    SelfClearingCapture = capture;
    SelfClearingCalled = false;
    SelfClearingSurvived = false;
    return [capture, &Event](auto&&...) {
        Event = nullptr;
        SelfClearingCalled = true;
        SelfClearingSurvived = !SelfClearingCapture.expired();
    };
}

} // namespace rondex::testing
