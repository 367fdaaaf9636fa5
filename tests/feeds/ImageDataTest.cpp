// Pictures from downloaded bytes: PNG and JPEG decode, anything else is no image.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

#include "platform/foundation/NSData.h"
#include "platform/uikit/UIImage.h"

using objc::ObjectRef;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> jpegOf(const UIImage& image) {
    std::string out;
    stbi_write_jpg_to_func([](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                           &out, image.width, image.height, 4, image.rgba->data(), 90);
    return bytesOf(out);
}

// A whole 1×1 GIF: a picture the decoding library reads, but not one the device takes.
const std::string kGIF("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                       "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                       43);

ObjectRef imageFromData(ObjectRef data) {
    return objc::send<ObjectRef>(objc::send<ObjectRef>(UIImage::cls(), SEL_("alloc")), SEL_("initWithData:"), data);
}

TEST(ImageData, PNGAndJPEGDecodeAndNothingElseDoes) {
    auto picture = UIImage::filled(3, 2, 0x336699ff);
    std::vector<uint8_t> png = bytesOf(picture->encodePNG());
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    int w = 0, h = 0, channels = 0;
    stbi_uc* gifPixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(kGIF.data()),
                                               static_cast<int>(kGIF.size()), &w, &h, &channels, 4);
    ASSERT_NE(gifPixels, nullptr) << "the fixture is a real picture";
    stbi_image_free(gifPixels);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decodes;
    };
    const Case cases[] = {
        {"png", png, true},
        {"jpeg", jpegOf(*picture), true},
        {"gif", bytesOf(kGIF), false},
        {"truncated png", truncated, false},
        {"json", bytesOf("{\"title\":\"x\"}"), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRef image = imageFromData(NSData::make(c.bytes));
        EXPECT_EQ(image != nullptr, c.decodes);
        if (image) {
            EXPECT_EQ(objc::self<UIImage>(image.get()).width, 3);
            EXPECT_EQ(objc::self<UIImage>(image.get()).height, 2);
        }
    }
    EXPECT_EQ(imageFromData(nullptr), nullptr);
}

}  // namespace
