/*
 * Joins the feed base address and the path into one address, asks for it with a GET on the shared
 * session, and hands the body and error to the caller's callback. The task starts at once, and the
 * caller gets nothing to wait on.
 */
#include "FeedRequest.h"

#include "FeedBaseAddress.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;

namespace vorl {

void requestFeed(const std::string& path, std::function<void(id data, id error)> done) {
    ObjectRef url = objc::send<ObjectRef>(objc::requireClass("NSURL"), SEL_("URLWithString:"),
                                          objc::str(std::string(kFeedBaseAddress) + path));
    if (!url) return;
    ObjectRef request = objc::send<ObjectRef>(objc::requireClass("NSMutableURLRequest"),
                                              SEL_("requestWithURL:cachePolicy:timeoutInterval:"), url, 0UL, 10.0);
    objc::send(request, SEL_("setHTTPMethod:"), objc::str("GET"));
    // The session's completion handler is passed data, response and error; the response is dropped
    // here.
    ObjectRef completion =
        objc::makeBlock<void(id, id, id)>([done = std::move(done)](id data, id, id error) { done(data, error); });
    ObjectRef session = objc::send<ObjectRef>(objc::requireClass("NSURLSession"), SEL_("sharedSession"));
    objc::send(objc::send<ObjectRef>(session, SEL_("dataTaskWithRequest:completionHandler:"), request, completion),
               SEL_("resume"));
}

}  // namespace vorl
