/*
 * Builds NSHTTPURLResponse objects from a transfer's ResponseHead and exposes their fields to the
 * runtime through the message functions below. Header lookups by name reuse ResponseHead's own
 * header search.
 */
#include "NSURLResponse.h"

#include "platform/foundation/NSString.h"
#include "SuggestedFilename.h"

using objc::ObjectRef;

Class NSURLResponse::cls() { return objc::namedClass<"NSURLResponse">(); }

Class NSHTTPURLResponse::cls() { return objc::namedClass<"NSHTTPURLResponse">(); }

objc::Ref<NSHTTPURLResponse> NSHTTPURLResponse::make(const platform::ResponseHead& head) {
    auto r = objc::createInstance<NSHTTPURLResponse>(cls());
    r->url = NSURL::fromString(head.url);
    r->expectedContentLength = head.expectedLength;
    r->statusCode = head.status;
    r->headers = head.headers;
    std::string type = head.header("Content-Type");
    // The MIME type is Content-Type without its parameters: "text/html; charset=utf-8" gives
    // "text/html". Without a ';', find returns npos and the whole value is kept; a missing header
    // gives an empty type.
    r->mimeType = type.substr(0, type.find(';'));
    // Without a URL, the file name is worked out from the disposition header with an empty path
    // and host.
    r->suggestedFilename = platform::suggestedFilename(head.header("Content-Disposition"), r->url ? r->url->path() : "",
                                                       r->url ? r->url->host() : "");
    return r;
}

namespace {

ObjectRef URL(id obj, SEL) { return objc::self<NSURLResponse>(obj).url; }
long expectedContentLength(id obj, SEL) { return static_cast<long>(objc::self<NSURLResponse>(obj).expectedContentLength); }
// An empty type answers nil rather than an empty string.
ObjectRef MIMEType(id obj, SEL) { return objc::self<NSURLResponse>(obj).mimeType.empty() ? nullptr : objc::str(objc::self<NSURLResponse>(obj).mimeType); }
ObjectRef suggestedFilename(id obj, SEL) { return objc::str(objc::self<NSURLResponse>(obj).suggestedFilename); }

long statusCode(id obj, SEL) { return objc::self<NSHTTPURLResponse>(obj).statusCode; }
ObjectRef valueForHTTPHeaderField(id obj, SEL, id name) {
    // A scratch head holds only the headers, so the name lookup is the one make uses. An absent
    // header and one with an empty value both answer nil.
    platform::ResponseHead head;
    head.headers = objc::self<NSHTTPURLResponse>(obj).headers;
    std::string value = head.header(objc::textOf(name));
    return value.empty() ? nullptr : objc::str(value);
}

objc::ClassRegistration responseClass("NSObject", [] {
    objc::ClassBuilder("NSURLResponse", "NSObject")
        .instances<NSURLResponse>()
        .method("URL", &URL)
        .method("expectedContentLength", &expectedContentLength)
        .method("MIMEType", &MIMEType)
        .method("suggestedFilename", &suggestedFilename)
        .build();
});

objc::ClassRegistration httpResponseClass("NSURLResponse", [] {
    objc::ClassBuilder("NSHTTPURLResponse", "NSURLResponse")
        .instances<NSHTTPURLResponse>()
        .method("statusCode", &statusCode)
        .method("valueForHTTPHeaderField:", &valueForHTTPHeaderField)
        .build();
});

}  // namespace
