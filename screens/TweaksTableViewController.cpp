/*
 * Implements the catalogue as a runtime subclass of UITableViewController whose messages are free
 * functions over the C++ instance. viewDidLoad adds and starts the spinner, then requestInfo
 * fetches "/tweakList.json". The answer arrives on the URL session's queue, where finishRequest
 * decodes it, stores it through setMlTweaks (which queues a table reload on the main queue) and
 * queues the spinner's stop. Every table callback reads the feed through mlTweaks(). Until the
 * feed arrives, or if it has no list, the table has zero rows and shows only the footer sentence.
 * A tap opens the picked entry's link through the shared application.
 */
#include "TweaksTableViewController.h"

#include "FeedRequest.h"
#include "SuperSend.h"
#include "ViewBuilding.h"
#include "common/PlatformAccess.h"
#include "platform/device/Device.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/NSIndexPath.h"

using objc::ObjectRef;
using vorl::ask;

Class TweaksTableViewController::cls() { return objc::namedClass<"TweaksTableViewController">(); }

namespace {

// Registered in viewDidLoad against plain UITableViewCell. The forIndexPath: dequeue in the cell
// callback needs that registration.
constexpr const char* kCellID = "cellID";
constexpr const char* kFooterSentence = "New tweak releases will be added in the list above.";
constexpr double kRowHeight = 55;

TweaksTableViewController& screen(id self) { return objc::self<TweaksTableViewController>(self); }

}  // namespace

std::shared_ptr<const MLTweaks> TweaksTableViewController::mlTweaks() const {
    // The shared_ptr is copied under the lock, so the caller keeps its feed alive even if a new
    // one replaces it.
    std::lock_guard guard(feedLock_);
    return mlTweaks_;
}

void TweaksTableViewController::setMlTweaks(std::shared_ptr<const MLTweaks> feed) {
    {
        // The lock is released before the reload is queued, so the main queue never waits on it
        // here.
        std::lock_guard guard(feedLock_);
        mlTweaks_ = std::move(feed);
    }
    // The retained reference keeps the screen alive until the queued block has messaged it.
    ObjectRef held(this);  // until the reload has run
    platform::MainQueue::shared().async([held] { objc::send(ask(held, SEL_("tableView")), SEL_("reloadData")); });
}

namespace {

// The fields' values at creation, before any platform initialiser runs.
void setInitialFields(id self) { screen(self).indicator = vorl::newObject("UIActivityIndicatorView"); }

// Both initialisers set the fields before calling the superclass, so indicator exists from
// creation.
ObjectRef TweaksTableViewController_initWithStyle(id self, SEL cmd, long style) {
    setInitialFields(self);
    return vorl::sendSuper<ObjectRef>(TweaksTableViewController::cls(), self, cmd, style);
}

// The platform loads no nibs: its plain initialiser gives the same screen.
ObjectRef TweaksTableViewController_initWithNibNameBundle(id self, SEL, id, id) {
    setInitialFields(self);
    // The nib name and bundle are dropped and plain init is sent to the superclass.
    return vorl::sendSuper<ObjectRef>(TweaksTableViewController::cls(), self, SEL_("init"));
}

// The URL session's queue: the response itself is not looked at, so an error status with a feed is shown.
void finishRequest(const ObjectRef& self, id data, id error) {
    auto* body = objc::as<NSData>(data);
    if (!body || error) return;  // the spinner keeps turning
    // The decode result holds either a value or an error object.
    auto decoded = MLTweaks::decode(body->bytes.data(), body->bytes.size());
    // On a decoding failure the stored feed is left as it was (null on the first request), so the
    // table stays as before.
    if (!decoded.value) {
        platform::printLine(objc::textOf(objc::send<ObjectRef>(decoded.error, SEL_("localizedDescription"))));
        objc::send(self, SEL_("endActivity"));
        return;
    }
    screen(self).setMlTweaks(std::move(*decoded.value));
    objc::send(self, SEL_("endActivity"));
}

// The retained reference keeps the screen alive until the completion block has run.
void TweaksTableViewController_requestInfo(id self, SEL) {
    ObjectRef held(self);  // until the answer has been handled
    vorl::requestFeed("/tweakList.json", [held](id data, id error) { finishRequest(held, data, error); });
}

// addSpinner stores its new spinner through setIndicator:, replacing the one made at creation.
void TweaksTableViewController_activityIndicator(id self, SEL) { vorl::view::addSpinner(self); }

void TweaksTableViewController_endActivity(id self, SEL) {
    ObjectRef held(self);
    // endActivity is called from the URL session's queue, so stopping the spinner is moved to the
    // main queue.
    platform::MainQueue::shared().async([held] { objc::send(ask(held, SEL_("indicator")), SEL_("stopAnimating")); });
}

void TweaksTableViewController_viewDidLoad(id self, SEL cmd) {
    vorl::sendSuper(TweaksTableViewController::cls(), self, cmd);
    ObjectRef view = ask(self, SEL_("view"));
    objc::send(view, SEL_("setBackgroundColor:"), ask(objc::requireClass("UIColor"), SEL_("dynamicBackgroundColor")));
    // The spinner is created and started before the request, so endActivity always has a spinner
    // to stop.
    objc::send(self, SEL_("activityIndicator"));
    objc::send(ask(self, SEL_("indicator")), SEL_("startAnimating"));
    objc::send(self, SEL_("setTitle:"), objc::str("Tweaks"));
    objc::send(self, SEL_("requestInfo"));
    ObjectRef table = ask(self, SEL_("tableView"));
    objc::send(table, SEL_("setShowsVerticalScrollIndicator:"), false);
    objc::send(table, SEL_("registerClass:forCellReuseIdentifier:"), objc::requireClass("UITableViewCell"),
               objc::str(kCellID));
}

// The entry shown in a row, when the feed has a list that reaches it.
std::shared_ptr<const TweakDesc> entryAt(id self, id indexPath) {
    auto feed = screen(self).mlTweaks();
    auto* path = objc::as<NSIndexPath>(indexPath);
    // Returns null for a missing feed, a missing list, an object that is not an index path, or a
    // negative row.
    if (!feed || !feed->tweakDesc || !path || path->row < 0) return nullptr;
    auto row = static_cast<std::size_t>(path->row);
    // With a list of 3 entries, rows 0 to 2 give entries and row 3 gives null.
    return row < feed->tweakDesc->size() ? (*feed->tweakDesc)[row] : nullptr;
}

// The catalogue always has exactly one section.
long TweaksTableViewController_numberOfSections(id, SEL, id) { return 1; }

long TweaksTableViewController_numberOfRows(id self, SEL, id, long) {
    auto feed = screen(self).mlTweaks();
    return feed && feed->tweakDesc ? static_cast<long>(feed->tweakDesc->size()) : 0;
}

ObjectRef TweaksTableViewController_headerTitle(id, SEL, id, long) { return objc::str(""); }

ObjectRef TweaksTableViewController_footerTitle(id self, SEL, id, long) {
    auto feed = screen(self).mlTweaks();
    // Without a feed message the footer is the sentence alone. With the message "v2 out" it
    // becomes the sentence, a blank line, then "v2 out".
    if (!feed || !feed->messageUpdate) return objc::str(kFooterSentence);
    return objc::str(std::string(kFooterSentence) + "\n\n" + *feed->messageUpdate);
}

double TweaksTableViewController_rowHeight(id, SEL, id, id) { return kRowHeight; }

ObjectRef TweaksTableViewController_cell(id self, SEL, id table, id indexPath) {
    ObjectRef cell = objc::send<ObjectRef>(table, SEL_("dequeueReusableCellWithIdentifier:forIndexPath:"),
                                           objc::str(kCellID), indexPath);
    std::shared_ptr<const TweakDesc> entry = entryAt(self, indexPath);
    // A row with no entry is returned as the dequeued cell, unchanged.
    if (!entry) return cell;
    objc::send(cell, SEL_("setAccessoryType:"), long{uikit::kAccessoryDisclosureIndicator});
    ObjectRef label = ask(cell, SEL_("textLabel"));
    objc::send(label, SEL_("setText:"), objc::str(entry->name()));
    objc::send(label, SEL_("setFont:"),
               objc::send<ObjectRef>(objc::requireClass("UIFont"), SEL_("fontWithName:size:"),
                                     objc::str("SanFranciscoText-Regular"), 16.0));
    return cell;
}

void TweaksTableViewController_didSelect(id self, SEL, id table, id indexPath) {
    // The row is deselected first, so the highlight clears even when no link opens.
    objc::send(table, SEL_("deselectRowAtIndexPath:animated:"), indexPath, true);
    std::shared_ptr<const TweakDesc> entry = entryAt(self, indexPath);
    if (!entry || !entry->link) return;
    ObjectRef url = objc::send<ObjectRef>(objc::requireClass("NSURL"), SEL_("URLWithString:"), objc::str(*entry->link));
    // URLWithString: gives nil for a string it cannot parse; the tap then does nothing.
    if (!url) return;
    // The result of openURL: is not used.
    objc::send<bool>(ask(objc::requireClass("UIApplication"), SEL_("sharedApplication")), SEL_("openURL:"), url);
}

// Backs the indicator and setIndicator: selectors that addSpinner and ask rely on.
ObjectRef TweaksTableViewController_indicator(id self, SEL) { return screen(self).indicator; }
void TweaksTableViewController_setIndicator(id self, SEL, id spinner) { screen(self).indicator = spinner; }

}  // namespace

void vorl::defineTweaksTableViewController() {
    objc::ClassBuilder("TweaksTableViewController", "UITableViewController")
        .instances<TweaksTableViewController>()
        .method("initWithStyle:", &TweaksTableViewController_initWithStyle)
        .method("initWithNibName:bundle:", &TweaksTableViewController_initWithNibNameBundle)
        .method("indicator", &TweaksTableViewController_indicator)
        .method("setIndicator:", &TweaksTableViewController_setIndicator)
        .method("activityIndicator", &TweaksTableViewController_activityIndicator)
        .method("endActivity", &TweaksTableViewController_endActivity)
        .method("requestInfo", &TweaksTableViewController_requestInfo)
        .method("viewDidLoad", &TweaksTableViewController_viewDidLoad)
        .method("numberOfSectionsInTableView:", &TweaksTableViewController_numberOfSections)
        .method("tableView:numberOfRowsInSection:", &TweaksTableViewController_numberOfRows)
        .method("tableView:titleForHeaderInSection:", &TweaksTableViewController_headerTitle)
        .method("tableView:titleForFooterInSection:", &TweaksTableViewController_footerTitle)
        .method("tableView:heightForRowAtIndexPath:", &TweaksTableViewController_rowHeight)
        .method("tableView:cellForRowAtIndexPath:", &TweaksTableViewController_cell)
        .method("tableView:didSelectRowAtIndexPath:", &TweaksTableViewController_didSelect)
        .build();
}
