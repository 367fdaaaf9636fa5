/*
 * Builds NSError objects from a domain, a code and a message, and answers their accessors as
 * runtime methods; each text accessor returns a new NSString.
 */
#include "NSError.h"

#include "NSString.h"

using objc::ObjectRef;

Class NSError::cls() { return objc::namedClass<"NSError">(); }

objc::Ref<NSError> NSError::make(std::string domain, long code, std::string description) {
    auto e = objc::createInstance<NSError>(cls());
    e->domain = std::move(domain);
    e->code = code;
    e->description = std::move(description);
    return e;
}

namespace {

ObjectRef domain(id obj, SEL) { return objc::str(objc::self<NSError>(obj).domain); }
long code(id obj, SEL) { return objc::self<NSError>(obj).code; }
// Only the message, without the domain or the code.
ObjectRef localizedDescription(id obj, SEL) { return objc::str(objc::self<NSError>(obj).description); }
ObjectRef description(id obj, SEL) {
    // Joins all three parts: domain NSURLErrorDomain, code -1001 and "The request timed out." give
    // "NSURLErrorDomain -1001: The request timed out."
    return objc::str(objc::self<NSError>(obj).domain + " " + std::to_string(objc::self<NSError>(obj).code) + ": " + objc::self<NSError>(obj).description);
}

objc::ClassRegistration errorClass("NSObject", [] {
    objc::ClassBuilder("NSError", "NSObject")
        .instances<NSError>()
        .method("domain", &domain)
        .method("code", &code)
        .method("localizedDescription", &localizedDescription)
        .method("description", &description)
        .build();
});

}  // namespace
