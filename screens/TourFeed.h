#pragma once
// TEMPORARY stand-in until the feed records arrive.
#include <string>

#include "platform/runtime/Runtime.h"
namespace vorl {
struct TourFeedResult {
    objc::ObjectRef pages;
    std::string errorDescription;
};
inline TourFeedResult decodeTourFeed(id) {
    return {nullptr, "The data couldn’t be read because it isn’t in the correct format."};
}
}  // namespace vorl
