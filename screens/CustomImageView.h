#pragma once

// An image view that loads its picture from a web address (`loadImage:`):
// from the process-wide image cache at once, or else through the shared URL
// session. Only an answer for the view's latest address is shown or cached,
// so a view can be pointed at a new address at any time.

#include <mutex>
#include <optional>
#include <string>

#include "platform/uikit/UIImageView.h"

struct CustomImageView : UIImageView {
    static Class cls();

    // The address of the latest `loadImage:`; written on the main thread and
    // read on the URL session's queue, hence the lock.
    std::optional<std::string> lastURLUsedToLoadImage() const;
    void setLastURLUsedToLoadImage(std::optional<std::string> address);

private:
    mutable std::mutex lock_;
    std::optional<std::string> lastURL_;
};

namespace vorl {
// Defines the runtime class "CustomImageView"; run once by the library's load-time entry.
void defineCustomImageView();
}  // namespace vorl
