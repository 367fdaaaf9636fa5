/*
 * Decodes PNG, JPEG and GIF bytes into shared RGBA pixel buffers with stb_image, writes them back
 * out as PNG, and registers the UIImage class over these. Every path to a decoded image, whether
 * from a file, from NSData or from a name, goes through decode. decode checks the signature, the
 * JPEG tables and the header's declared size before any pixels are decoded. Images made from
 * another, such as by imageWithRenderingMode:, share its buffer.
 */
#include "UIImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "JPEGHuffmanTables.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"

using objc::ObjectRef;

Class UIImage::cls() { return objc::namedClass<"UIImage">(); }

namespace {
objc::Ref<UIImage> blank() {
    return objc::createInstance<UIImage>(UIImage::cls());
}

// The decoding library also reads BMP, PSD and others; the device's pictures are PNG, JPEG or GIF.
bool isPictureFormat(const uint8_t* bytes, std::size_t size) {
    constexpr std::array<uint8_t, 8> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr std::array<uint8_t, 3> jpeg{0xff, 0xd8, 0xff};
    constexpr std::array<uint8_t, 6> gif87{'G', 'I', 'F', '8', '7', 'a'}, gif89{'G', 'I', 'F', '8', '9', 'a'};
    // Input shorter than a signature fails that check instead of being read past its end.
    auto startsWith = [&](const auto& magic) { return size >= magic.size() && std::equal(magic.begin(), magic.end(), bytes); };
    return startsWith(png) || startsWith(jpeg) || startsWith(gif87) || startsWith(gif89);
}

// No tour or catalogue picture comes near these; a few bytes declaring more
// are a bomb that would take gigabytes to decode, and for the process's life.
constexpr long kMaxSide = 8192;
constexpr long kMaxDecodedBytes = 64L << 20;

bool withinBudget(long width, long height) {
    // The sides are checked first, so the product never exceeds 8192 × 8192 × 4. The byte limit is
    // stricter than the sides: 4096 × 4096 × 4 is exactly 64 MB and passes, while 8192 × 8192
    // would need 256 MB and is refused.
    return width <= kMaxSide && height <= kMaxSide && width * height * 4 <= kMaxDecodedBytes;
}
}  // namespace

objc::Ref<UIImage> UIImage::decode(const uint8_t* bytes, std::size_t size) {
    // stb_image takes an int length, so larger inputs are refused before the casts below.
    if (!bytes || !isPictureFormat(bytes, size) || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    // A JPEG, recognised by its first byte, must also pass jpegHuffmanTablesFit before stb_image
    // sees it.
    if (bytes[0] == 0xff && !uikit::jpegHuffmanTablesFit(bytes, size)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The header's declared size first: nothing is decoded past the budget.
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) return nullptr;
    if (w <= 0 || h <= 0) return nullptr;  // a header the library lets through (GIF) of no pixels
    if (!withinBudget(w, h)) {
        platform::NSLog("UIImage: a picture of " + std::to_string(w) + "x" + std::to_string(h) +
                        " pixels is refused: more than " + std::to_string(kMaxSide) + " pixels a side or " +
                        std::to_string(kMaxDecodedBytes >> 20) + " MB decoded");
        return nullptr;
    }
    // Of a GIF, the first frame.
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    auto image = blank();
    image->width = w;
    image->height = h;
    // Asking for 4 channels makes stb_image give RGBA whatever the file holds, so the buffer is
    // always width × height × 4 bytes; channels only reports the file's own count.
    image->rgba = std::make_shared<const std::vector<uint8_t>>(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

objc::Ref<UIImage> UIImage::fromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // Reads the whole file into memory; an empty file fails in decode.
    std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    auto image = decode(bytes.data(), bytes.size());
    // source is set only when the decode succeeded.
    if (image) image->source = path.string();
    return image;
}

objc::Ref<UIImage> UIImage::filled(int width, int height, uint32_t rgba) {
    auto image = blank();
    image->width = width;
    image->height = height;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    // Packs the colour high byte first: 0xFF0000FF gives red 255, green 0, blue 0 and alpha 255 in
    // every pixel.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        for (int c = 0; c < 4; ++c) pixels[i + c] = static_cast<uint8_t>(rgba >> (24 - 8 * c));
    image->rgba = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
    return image;
}

std::string UIImage::encodePNG() const {
    std::string out;
    if (!rgba || width <= 0 || height <= 0) return out;
    stbi_write_png_to_func([](void* context, void* data,
                              int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                           &out, width, height, 4, rgba->data(), width * 4);
    return out;
}

namespace {

// An absolute name is a file of the device; anything else is looked up in the app bundle.
ObjectRef imageNamed(id, SEL, id name) {
    std::string text = objc::textOf(name);
    if (text.empty()) return nullptr;
    // An absolute name is tried first at the path platform::deviceFile maps it to, then as the
    // host path itself; any other name is opened as given.
    std::filesystem::path onDevice = text.starts_with('/') ? platform::deviceFile(text) : std::filesystem::path(text);
    if (auto image = UIImage::fromFile(onDevice)) return image;
    return text.starts_with('/') ? ObjectRef(UIImage::fromFile(text)) : nullptr;
}

ObjectRef imageWithContentsOfFile(id, SEL, id path) { return UIImage::fromFile(objc::textOf(path)); }

ObjectRef imageWithData(id, SEL, id data) {
    auto* d = objc::as<NSData>(data);
    return d ? ObjectRef(UIImage::decode(d->bytes.data(), d->bytes.size())) : nullptr;
}

// An initialiser that gives nil lets its receiver go, as on a device.
ObjectRef initWithData(id obj, SEL, id data) {
    auto* d = objc::as<NSData>(data);
    auto decoded = d ? UIImage::decode(d->bytes.data(), d->bytes.size()) : nullptr;
    // On failure the receiver is not returned, and that is what lets it go.
    if (!decoded) return nullptr;
    auto& image = objc::self<UIImage>(obj);
    image.width = decoded->width;
    image.height = decoded->height;
    // Shares the decoded buffer; source stays empty, since the bytes came from no file.
    image.rgba = decoded->rgba;
    return obj;
}

ObjectRef imageWithRenderingMode(id obj, SEL, long mode) {
    auto copy = blank();
    copy->width = objc::self<UIImage>(obj).width;
    copy->height = objc::self<UIImage>(obj).height;
    // Shares the pixels and copies the source, so only the rendering mode differs from the
    // original.
    copy->rgba = objc::self<UIImage>(obj).rgba;
    copy->source = objc::self<UIImage>(obj).source;
    copy->renderingMode = mode;
    return copy;
}

long renderingMode(id obj, SEL) { return objc::self<UIImage>(obj).renderingMode; }
// One point per pixel: the size in points is the pixel size.
CGSize size(id obj, SEL) { return {static_cast<double>(objc::self<UIImage>(obj).width), static_cast<double>(objc::self<UIImage>(obj).height)}; }

objc::ClassRegistration imageClass("NSObject", [] {
    objc::ClassBuilder("UIImage", "NSObject")
        .instances<UIImage>()
        .classMethod("imageNamed:", &imageNamed)
        .classMethod("imageWithContentsOfFile:", &imageWithContentsOfFile)
        .classMethod("imageWithData:", &imageWithData)
        .method("initWithData:", &initWithData)
        .method("imageWithRenderingMode:", &imageWithRenderingMode)
        .method("renderingMode", &renderingMode)
        .method("size", &size)
        .build();
});

}  // namespace
