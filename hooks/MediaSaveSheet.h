#pragma once

// What the media-save sheets share: their message and the way one "Save
// Media" request starts.

#include <string>

#include "platform/runtime/Runtime.h"

namespace vorl {

// The product's emoji, a blank and its title.
std::string mediaSheetMessage();
// A new VorlMediaHelper made by `initializer` with `media` (no initialiser
// when `initializer` is null), sent `handleStoryItem` and let go.
void saveMedia(const char* initializer, id media);

}  // namespace vorl
