#pragma once

// The host's media on screen, as the user meets it: feed videos entering the
// news feed, story media starting to play in the story viewer, the story
// header's more button.

#include <string>

#include "platform/runtime/Runtime.h"

namespace host {

// A feed video enters the news feed: a playback container view holding a
// player component whose controller's current item has these addresses
// (empty: none). The container is returned.
objc::ObjectRef showFeedVideo(const std::string& hdAddress, const std::string& sdAddress);

// The story viewer on screen (else the host's own, off screen) starts playing
// a photo view showing `image`, or a video view of an item with this
// high-definition address. The media view is returned.
objc::ObjectRef playStoryPhoto(id image);
objc::ObjectRef playStoryVideo(const std::string& hdAddress);
// Starts playing any media view (tests use views of other classes).
void playStoryMedia(id mediaView);

// The header over the story that is playing; the user taps its more button.
objc::ObjectRef storyHeader();
void tapStoryMore();

}  // namespace host
