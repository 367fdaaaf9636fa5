#pragma once

// The photo library's classes: PHPhotoLibrary (authorisation, changes) and
// PHAssetChangeRequest (an asset to create, only inside a change block).
// Authorisation comes from the simulated device; a request made while the
// user has never been asked asks now and takes the device's next answer.
// Handlers and completions run on the photo library's own queue.

#include "platform/runtime/Runtime.h"

namespace photos {
enum AuthorizationStatus : long {
    kNotDetermined = 0,
    kRestricted = 1,
    kDenied = 2,
    kAuthorized = 3,
};
}
