#pragma once

// The catalogue: a grouped table of related extensions read once from the
// catalogue feed, with a footer note from the feed, that opens the link of
// the entry the user picks. A failed request leaves the spinner turning; a
// feed that does not decode is written to the console and stops it.

#include <memory>
#include <mutex>

#include "MLTweaks.h"
#include "platform/uikit/UITableViewController.h"

struct TweaksTableViewController : UITableViewController {
    objc::ObjectRef indicator;  // main thread

    static Class cls();
    // The received feed. Written on the URL session's queue and read by the
    // table on the main thread, so it is guarded.
    std::shared_ptr<const MLTweaks> mlTweaks() const;
    // Stores the feed and queues a reload of the table on the main queue.
    void setMlTweaks(std::shared_ptr<const MLTweaks> feed);

private:
    mutable std::mutex feedLock_;
    std::shared_ptr<const MLTweaks> mlTweaks_;
};

namespace vorl {
// Defines the runtime class "TweaksTableViewController"; run once by the library's load-time entry.
void defineTweaksTableViewController();
}  // namespace vorl
