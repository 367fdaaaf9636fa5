#include "NSData.h"

#include "NSString.h"
#include "StoredFile.h"

using objc::ObjectRef;

Class NSData::cls() { return objc::namedClass<"NSData">(); }

objc::Ref<NSData> NSData::make(std::vector<uint8_t> bytes) {
    auto d = objc::createInstance<NSData>(cls());
    d->bytes = std::move(bytes);
    return d;
}

namespace {

unsigned long length(id obj, SEL) { return objc::self<NSData>(obj).bytes.size(); }

// nil for a missing file and for anything that cannot be read as one (a folder in its place).
ObjectRef dataWithContentsOfFile(id, SEL, id path) {
    platform::stored::Contents contents = platform::stored::read(objc::textOf(path));
    if (contents.status != platform::stored::Status::Read) return nullptr;
    return NSData::make(std::vector<uint8_t>(contents.bytes.begin(), contents.bytes.end()));
}

objc::ClassRegistration dataClass("NSObject", [] {
    objc::ClassBuilder("NSData", "NSObject")
        .instances<NSData>()
        .classMethod("dataWithContentsOfFile:", &dataWithContentsOfFile)
        .method("length", &length)
        .build();
});

}  // namespace
