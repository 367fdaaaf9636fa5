#pragma once

// VorlMediaHelper saves one piece of host media to the photo library and shows
// its progress and outcome in a progress HUD over the key window: a story
// photo (taken from the photo view), a story video or a feed video (both
// downloaded with a URL session of the helper's own). One instance serves one
// request: create it with one of its three initialisers, send it
// `handleStoryItem` once and let go; the work it has queued keeps it alive.
// Every request ends: saved ("Saved") or not ("Failed", or hidden by Cancel).

#include <atomic>
#include <cstdint>

#include "platform/runtime/Runtime.h"

struct VorlMediaHelper : objc_object {
    enum MediaType : int32_t { kNone = 0, kStoryVideo = 2, kStoryPhoto = 4, kFeedVideo = 6 };

    std::atomic<bool> canceled{false};
    int32_t mediaType = kNone;
    objc::ObjectRef playbackItem;
    objc::ObjectRef videoView;
    objc::ObjectRef photoView;
    objc::ObjectRef hud;  // main queue only
    // The session's delegate queue only: an outcome has been queued for the indicator.
    bool outcomeQueued = false;
};

namespace vorl {
// Defines the runtime class "VorlMediaHelper"; run once by the library's load-time entry.
void defineVorlMediaHelper();
}  // namespace vorl
