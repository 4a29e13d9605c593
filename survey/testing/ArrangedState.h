// The live survey's two states, writable for a test or a benchmark that sets the scene before it
// drives the event under test: the session's own (a position an hour old, a sound velocity, a silent
// sounder) and the main window's view (a status box's text, the vessel's last place).
#pragma once

#include "survey/LiveView.h"
#include "survey/SurveySession.h"

namespace varnel::testing {

struct TLiveStateAccess {
    static TLiveState& Of(TSurveySession& session) { return session.live_; }
};

// The main window's (TSondaraMainWindow) without its header, so that tests without windows include
// this one.
struct TLiveViewAccess {
    template <class TMainWindow> static TLiveView& Of(TMainWindow& window) { return window.view_; }
};

inline TLiveState& ArrangedLive(TSurveySession& session) {
    return TLiveStateAccess::Of(session);
}

template <class TMainWindow> TLiveView& ArrangedView(TMainWindow& window) {
    return TLiveViewAccess::Of(window);
}

} // namespace varnel::testing
