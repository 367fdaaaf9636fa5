#pragma once

// The feature tour's pager: fetches the tour feed when its view loads, makes
// one Page per record, pages through them with wrap-around swipes and steps
// forward by itself every 10 seconds, with a "2 of 5" label along the bottom.
// It is its own data source and delegate. `closeTour` stops it for good when
// the tour goes away, so that no timer keeps it alive afterwards.

#include <optional>

#include "TweakOSPage.h"
#include "platform/uikit/UIPageViewController.h"

struct PageViewController : UIPageViewController {
    objc::ObjectRef timer;                      // main thread
    objc::ObjectRef indicator;                  // main thread
    objc::ObjectRef pageTextLabel;              // main thread
    std::optional<TweakOSPage::Pages> tweakOS;  // the URL session's queue: the decoded records
    objc::ObjectRef pages;                      // main thread: an array of Page, in feed order
    bool closed = false;                        // main thread: the tour has gone; no timer starts again

    static Class cls();
    // Stores the records; any records, on the main queue, become the pages.
    void storeTweakOS(std::optional<TweakOSPage::Pages> records);
};

namespace vorl {
// Defines the runtime class "PageViewController"; run once by the library's load-time entry.
void definePageViewController();
}  // namespace vorl
