// Arbitrary bytes as a downloaded picture, through `initWithData:` of
// `UIImage`. Besides not crashing: a picture that decodes is PNG, JPEG or GIF,
// within the pixel budget, with exactly its pixels' bytes; anything else is
// no image.

#include <cstdint>
#include <cstring>
#include <vector>

#include "FeedChecks.h"
#include "platform/foundation/NSData.h"
#include "platform/uikit/UIImage.h"

namespace {

bool startsWith(const uint8_t* data, std::size_t size, const char* magic, std::size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    objc::ObjectRef bytes = NSData::make(std::vector<uint8_t>(data, data + size));
    objc::ObjectRef image = objc::send<objc::ObjectRef>(objc::send<objc::ObjectRef>(UIImage::cls(), SEL_("alloc")),
                                                        SEL_("initWithData:"), bytes);
    if (!image) return 0;
    require(startsWith(data, size, "\x89PNG\r\n\x1a\n", 8) || startsWith(data, size, "\xff\xd8\xff", 3) ||
            startsWith(data, size, "GIF87a", 6) || startsWith(data, size, "GIF89a", 6));
    const auto& picture = objc::self<UIImage>(image.get());
    require(picture.width > 0 && picture.width <= 8192 && picture.height > 0 && picture.height <= 8192);
    std::size_t pixelBytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    require(pixelBytes <= 64u << 20 && picture.rgba && picture.rgba->size() == pixelBytes);
    return 0;
}
