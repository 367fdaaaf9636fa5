#pragma once

// A decoded picture: RGBA pixels, shared between the images made from one
// decode (an image never changes), and the mode it is drawn in.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

namespace uikit {
enum ImageRenderingMode : long { kRenderingAutomatic = 0, kRenderingAlwaysOriginal = 1, kRenderingAlwaysTemplate = 2 };
}

struct UIImage : objc_object {
    int width = 0;
    int height = 0;
    std::shared_ptr<const std::vector<uint8_t>> rgba;
    long renderingMode = uikit::kRenderingAutomatic;
    std::string source;  // the file it was read from, when it was

    static Class cls();
    // nil unless the bytes are a whole PNG, JPEG or GIF (its first frame)
    // picture; nil too, with a console line, for one that declares more
    // pixels than any real picture needs.
    static objc::Ref<UIImage> decode(const uint8_t* bytes, std::size_t size);
    static objc::Ref<UIImage> fromFile(const std::filesystem::path& path);
    // A picture of one colour (tests, the simulator).
    static objc::Ref<UIImage> filled(int width, int height, uint32_t rgba);
    // The pixels as a PNG file's bytes.
    std::string encodePNG() const;
};
