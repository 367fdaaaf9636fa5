/*
 * Opens a contact's profile in the best available app. It builds every address first, checks each
 * app scheme with canOpenURL:, and opens the first one that can open, or else the web page.
 * DevContact values pick one of two fixed routines by comparing value_.
 */
#include "DevContact.h"

#include <optional>
#include <tuple>

#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"

namespace {

// Fixed texts: the accounts and the web pages of their profiles.
constexpr const char* kTwitterAccount = "VorlApp";
constexpr const char* kTwitterWebPrefix = "https://mobile.twitter.com/";
constexpr const char* kInstagramAccount = "vorl.app";
constexpr const char* kInstagramWebPrefix = "https://www.instagram.com/";

// Every address is made before any is tried; one bad text and nothing opens.
std::optional<std::vector<objc::ObjectRef>> addresses(std::initializer_list<std::string> texts) {
    std::vector<objc::ObjectRef> urls;
    for (const std::string& text : texts) {
        objc::ObjectRef url =
            objc::send<objc::ObjectRef>(objc::requireClass("NSURL"), SEL_("URLWithString:"), objc::str(text));
        if (!url) return std::nullopt;
        urls.push_back(url);
    }
    return urls;
}

objc::ObjectRef application() {
    return objc::send<objc::ObjectRef>(objc_getClass("UIApplication"), SEL_("sharedApplication"));
}

bool canOpen(const objc::ObjectRef& url) { return objc::send<bool>(application(), SEL_("canOpenURL:"), url); }

// The answer of `openURL:` is not looked at: a refusal leaves nothing to do.
void open(const objc::ObjectRef& url) { objc::send<bool>(application(), SEL_("openURL:"), url); }

void openTwitter() {
    const std::string account = kTwitterAccount;
    // The list order is the order of preference, first app scheme, then the service's own app,
    // then the web page, and the indexes below depend on it.
    auto urls = addresses({"tweetbot:///user_profile/" + account, "twitter://user?screen_name=" + account,
                           kTwitterWebPrefix + account});
    if (!urls) return;
    const auto& [tweetbot, twitterApp, web] = std::tie((*urls)[0], (*urls)[1], (*urls)[2]);
    // The web page is never checked with canOpenURL:; it is opened as the last resort.
    if (canOpen(tweetbot))
        open(tweetbot);
    else
        open(canOpen(twitterApp) ? twitterApp : web);
}

void openInstagram() {
    const std::string account = kInstagramAccount;
    // Here the web address comes first in the list but is used only when the app scheme cannot
    // open.
    auto urls = addresses({kInstagramWebPrefix + account, "instagram://user?username=" + account});
    if (!urls) return;
    const auto& [web, instagramApp] = std::tie((*urls)[0], (*urls)[1]);
    open(canOpen(instagramApp) ? instagramApp : web);
}

}  // namespace

namespace vorl {

std::vector<DevContact> DevContact::all() { return {twitter, instagram}; }

// Any value other than twitter is treated as the second contact, both here and in openLink.
std::string DevContact::title() const { return value_ == twitter ? "Twitter" : "Instagram"; }

void DevContact::openLink() const {
    if (value_ == twitter)
        openTwitter();
    else
        openInstagram();
}

}  // namespace vorl
