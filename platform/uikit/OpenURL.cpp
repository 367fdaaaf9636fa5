/*
 * Adds the URL-opening methods to UIApplication; each one asks the device whether the address's
 * scheme can be opened, and each attempt writes a transcript line with the address.
 */
#include "OpenURL.h"

#include "platform/device/Device.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/Transcript.h"

using objc::ObjectRef;

namespace {

bool canOpen(id url) {
    auto* address = objc::as<NSURL>(url);
    if (!address) return false;
    // The scheme is everything before the first colon, so an address without a colon never opens.
    std::size_t colon = address->absolute.find(':');
    return colon != std::string::npos && platform::Device::shared().canOpenScheme(address->absolute.substr(0, colon));
}

bool open(id url) {
    bool opened = canOpen(url);
    auto* nsurl = objc::as<NSURL>(url);
    // An argument that is not a URL still gets a transcript line, marked as refused.
    std::string address = nsurl ? nsurl->absolute : "(no address)";
    platform::Transcript::shared().add(std::string(opened ? "open url: " : "open url refused: ") + address);
    return opened;
}

bool canOpenURL(id, SEL, id url) { return canOpen(url); }
bool openURL(id, SEL, id url) { return open(url); }

// The answer comes back later on the main queue, as the system replies.
void openURLWithOptions(id, SEL, id url, id, id completion) {
    bool opened = open(url);
    // Without a completion block the open still happens and is logged; only the reply is skipped.
    if (!completion) return;
    // Held as a reference so the block stays alive until the queued reply runs.
    objc::ObjectRef handler(completion);
    platform::MainQueue::shared().async([handler, opened] { objc::callBlock<void>(handler.get(), opened); });
}

objc::ClassRegistration openURLMethods("UIApplication", [] {
    Class app = objc_getClass("UIApplication");
    class_addMethod(app, SEL_("canOpenURL:"), &canOpenURL, "B@:@");
    class_addMethod(app, SEL_("openURL:"), &openURL, "B@:@");
    class_addMethod(app, SEL_("openURL:options:completionHandler:"), &openURLWithOptions, "v@:@@@");
});

}  // namespace
