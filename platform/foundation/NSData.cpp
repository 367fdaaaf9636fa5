#include "NSData.h"

#include <fstream>
#include <iterator>

#include "NSString.h"

using objc::ObjectRef;

Class NSData::cls() {
    static Class c = objc::requireClass("NSData");
    return c;
}

objc::Ref<NSData> NSData::make(std::vector<uint8_t> bytes) {
    auto d = objc::createInstance<NSData>(cls());
    d->bytes = std::move(bytes);
    return d;
}

namespace {

unsigned long length(id obj, SEL) { return static_cast<NSData*>(obj)->bytes.size(); }

ObjectRef dataWithContentsOfFile(id, SEL, id path) {
    std::ifstream in(objc::textOf(path), std::ios::binary);
    if (!in) return nullptr;
    return NSData::make(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

objc::ClassRegistration dataClass("NSObject", [] {
    objc::ClassBuilder("NSData", "NSObject")
        .instances<NSData>()
        .classMethod("dataWithContentsOfFile:", &dataWithContentsOfFile)
        .method("length", &length)
        .build();
});

}  // namespace
