#pragma once

// The request both feed screens make: an HTTPS GET of a path under the feed
// base address on the shared URL session, with the default cache policy and a
// 10-second time-out.

#include <functional>
#include <string>

#include "platform/runtime/Runtime.h"

namespace vorl {

// `done` runs on the session's queue with the body (nil when the transfer
// failed) and the error. When the address cannot be made, nothing is asked
// and `done` never runs.
void requestFeed(const std::string& path, std::function<void(id data, id error)> done);

}  // namespace vorl
