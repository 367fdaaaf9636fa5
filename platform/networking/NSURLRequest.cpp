/*
 * Registers the runtime's NSURLRequest and NSMutableURLRequest classes on top of the NSURLRequest
 * struct. The plain class gets the constructors and getters, and the mutable subclass adds the
 * setters, so only a mutable request can change after it is made. Every function reaches the
 * struct's fields through objc::self.
 */
#include "NSURLRequest.h"

#include "platform/foundation/NSString.h"

using objc::ObjectRef;

Class NSURLRequest::cls() { return objc::namedClass<"NSURLRequest">(); }
Class NSMutableURLRequest::cls() { return objc::namedClass<"NSMutableURLRequest">(); }

namespace {

ObjectRef initWithURLCachePolicyTimeout(id obj, SEL, id url, unsigned long policy, double timeout) {
    auto& request = objc::self<NSURLRequest>(obj);
    request.url = objc::as<NSURL>(url);
    request.cachePolicy = policy;
    request.timeoutInterval = timeout;
    return obj;
}
// Sets only the address, so cache policy, timeout and method keep the struct's defaults: protocol
// policy, 60 seconds and GET.
ObjectRef initWithURL(id obj, SEL, id url) {
    objc::self<NSURLRequest>(obj).url = objc::as<NSURL>(url);
    return obj;
}
// Instantiates the class the message was sent to, so a request made by NSMutableURLRequest is
// mutable.
ObjectRef requestWithURL(id cls, SEL, id url) {
    ObjectRef request = objc::makeObject(static_cast<Class>(cls));
    objc::self<NSURLRequest>(request.get()).url = objc::as<NSURL>(url);
    return request;
}
// Reuses the initializer of initWithURL:cachePolicy:timeoutInterval:, so both forms set the same
// three fields.
ObjectRef requestWithURLCachePolicyTimeout(id cls, SEL sel, id url, unsigned long policy, double timeout) {
    ObjectRef request = objc::makeObject(static_cast<Class>(cls));
    return initWithURLCachePolicyTimeout(request.get(), sel, url, policy, timeout);
}

ObjectRef requestURL(id obj, SEL) { return objc::self<NSURLRequest>(obj).url; }
unsigned long cachePolicy(id obj, SEL) { return objc::self<NSURLRequest>(obj).cachePolicy; }
double timeoutInterval(id obj, SEL) { return objc::self<NSURLRequest>(obj).timeoutInterval; }
// The method is never empty here: it starts as GET, and setHTTPMethod: replaces an empty text with
// GET.
ObjectRef httpMethod(id obj, SEL) { return objc::str(objc::self<NSURLRequest>(obj).httpMethod); }

void setURL(id obj, SEL, id url) { objc::self<NSURLRequest>(obj).url = objc::as<NSURL>(url); }
void setCachePolicy(id obj, SEL, unsigned long policy) { objc::self<NSURLRequest>(obj).cachePolicy = policy; }
void setTimeoutInterval(id obj, SEL, double timeout) { objc::self<NSURLRequest>(obj).timeoutInterval = timeout; }
// nil puts the default method back, as on a device.
void setHTTPMethod(id obj, SEL, id method) {
    std::string text = objc::textOf(method);
    // An empty string is treated the same as nil.
    objc::self<NSURLRequest>(obj).httpMethod = text.empty() ? "GET" : text;
}

objc::ClassRegistration requestClass("NSObject", [] {
    objc::ClassBuilder("NSURLRequest", "NSObject")
        .instances<NSURLRequest>()
        .classMethod("requestWithURL:", &requestWithURL)
        .classMethod("requestWithURL:cachePolicy:timeoutInterval:", &requestWithURLCachePolicyTimeout)
        .method("initWithURL:", &initWithURL)
        .method("initWithURL:cachePolicy:timeoutInterval:", &initWithURLCachePolicyTimeout)
        .method("URL", &requestURL)
        .method("cachePolicy", &cachePolicy)
        .method("timeoutInterval", &timeoutInterval)
        .method("HTTPMethod", &httpMethod)
        .build();
});

objc::ClassRegistration mutableRequestClass("NSURLRequest", [] {
    objc::ClassBuilder("NSMutableURLRequest", "NSURLRequest")
        .instances<NSMutableURLRequest>()
        .method("setURL:", &setURL)
        .method("setCachePolicy:", &setCachePolicy)
        .method("setTimeoutInterval:", &setTimeoutInterval)
        .method("setHTTPMethod:", &setHTTPMethod)
        .build();
});

}  // namespace
