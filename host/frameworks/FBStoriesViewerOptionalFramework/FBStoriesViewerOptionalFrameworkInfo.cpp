// Marks the framework as loaded; the classes it carries are defined beside this file.

#include "platform/runtime/Runtime.h"

namespace {
objc::ClassRegistration infoClass("NSObject", [] { objc::ClassBuilder("FBStoriesViewerOptionalFrameworkInfo", "NSObject").build(); });
}  // namespace
