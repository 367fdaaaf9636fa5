// Pictures from downloaded bytes: PNG, JPEG and GIF (its first frame) decode,
// anything else is no image; a picture declaring more pixels than any real
// one needs is refused, with a console line, before anything is decoded.

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/NSData.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/UIImage.h"

using objc::ObjectRef;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

void appendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
}

std::vector<uint8_t> jpegOf(const UIImage& image) {
    std::string out;
    stbi_write_jpg_to_func(appendTo, &out, image.width, image.height, 4, image.rgba->data(), 90);
    return bytesOf(out);
}

std::vector<uint8_t> bmpOf(const UIImage& image) {
    std::string out;
    stbi_write_bmp_to_func(appendTo, &out, image.width, image.height, 4, image.rgba->data());
    return bytesOf(out);
}

std::vector<uint8_t> pngOf(int width, int height) {
    return bytesOf(UIImage::filled(width, height, 0x336699ff)->encodePNG());
}

// A picture of the examples' tour feed.
std::vector<uint8_t> tourPicture(const std::string& name) {
    std::ifstream in(std::string(VORL_SOURCE_DIR) + "/examples/tour/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// `picture` with its header declaring `width`×`height` pixels; the pixel data stays as it was.
std::vector<uint8_t> declaring(std::vector<uint8_t> picture, unsigned width, unsigned height) {
    auto put = [&](std::size_t at, unsigned value, int bytes, bool bigEndian) {
        for (int k = 0; k < bytes; ++k)
            picture.at(at + static_cast<std::size_t>(bigEndian ? bytes - 1 - k : k)) = static_cast<uint8_t>(value >> (8 * k));
    };
    if (picture.at(0) == 0x89) {  // PNG: the header chunk comes first
        put(16, width, 4, true);
        put(20, height, 4, true);
    } else if (picture.at(0) == 'G') {  // GIF: the logical screen
        put(6, width, 2, false);
        put(8, height, 2, false);
    } else {  // JPEG: the segments up to the start of the frame
        std::size_t at = 2;
        while (picture.at(at + 1) < 0xc0 || picture.at(at + 1) > 0xc2)
            at += 2 + (picture.at(at + 2) << 8 | picture.at(at + 3));
        put(at + 5, height, 2, true);
        put(at + 7, width, 2, true);
    }
    return picture;
}

// `jpeg` with its first Huffman table declaring 255 codes of 16 bits more: over 256 codes in all.
std::vector<uint8_t> withTooManyHuffmanCodes(std::vector<uint8_t> jpeg) {
    for (std::size_t at = 0; at + 20 < jpeg.size(); ++at)
        if (jpeg[at] == 0xff && jpeg[at + 1] == 0xc4) {
            jpeg[at + 20] = 0xff;  // marker, length, class and table, then the count of each code length
            break;
        }
    return jpeg;
}

ObjectRef imageFromData(ObjectRef data) {
    return objc::send<ObjectRef>(objc::send<ObjectRef>(UIImage::cls(), SEL_("alloc")), SEL_("initWithData:"), data);
}

// The console lines a call added.
template <typename Call>
std::vector<std::string> consoleOf(Call call) {
    auto& transcript = platform::Transcript::shared();
    std::size_t from = transcript.size();
    call();
    return transcript.since(from);
}

TEST(ImageData, PNGJPEGAndGIFDecodeAndNothingElseDoes) {
    auto picture = UIImage::filled(3, 2, 0x336699ff);
    std::vector<uint8_t> png = pngOf(3, 2);
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decodes;
    };
    const Case cases[] = {
        {"png", png, true},
        {"jpeg", jpegOf(*picture), true},
        {"gif of two frames", tourPicture("animated.gif"), true},
        {"bmp", bmpOf(*picture), false},  // the decoding library reads it; the device does not
        {"gif of no rows", declaring(tourPicture("animated.gif"), 3, 0), false},
        {"jpeg with a Huffman table of too many codes", withTooManyHuffmanCodes(tourPicture("darkmode.jpg")), false},
        {"truncated png", truncated, false},
        {"json", bytesOf("{\"title\":\"x\"}"), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRef image = imageFromData(NSData::make(c.bytes));
        EXPECT_EQ(image != nullptr, c.decodes);
        if (!image) continue;
        const auto& decoded = objc::self<UIImage>(image.get());
        EXPECT_EQ(decoded.width, 3);
        EXPECT_EQ(decoded.height, 2);
        // Both fixtures start #336699 (the GIF's second frame is #cc3300); JPEG is lossy.
        EXPECT_NEAR(decoded.rgba->at(0), 0x33, 2);
        EXPECT_NEAR(decoded.rgba->at(2), 0x99, 2);
    }
    EXPECT_EQ(imageFromData(nullptr), nullptr);
}

// At most 8192 pixels a side and 64 MB of decoded pixels (4096×4096).
TEST(ImageData, APictureBeyondThePixelBudgetIsRefusedWithOneConsoleLine) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decodes;
        const char* refused;  // the size the console line names; nullptr: no line
    };
    const Case cases[] = {
        {"8192 wide", pngOf(8192, 1), true, nullptr},
        {"8193 wide", pngOf(8193, 1), false, "8193x1"},
        {"8193 high", declaring(pngOf(3, 2), 1, 8193), false, "1x8193"},
        // Declared only: no pixels to decode behind either, but only the larger is refused unread.
        {"64 MB", declaring(pngOf(3, 2), 4096, 4096), false, nullptr},
        {"one row over 64 MB", declaring(pngOf(3, 2), 4096, 4097), false, "4096x4097"},
        {"jpeg", declaring(tourPicture("darkmode.jpg"), 9000, 10), false, "9000x10"},
        {"gif", declaring(tourPicture("animated.gif"), 5000, 5000), false, "5000x5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRef image;
        auto console = consoleOf([&] { image = imageFromData(NSData::make(c.bytes)); });
        EXPECT_EQ(image != nullptr, c.decodes);
        if (!c.refused) {
            EXPECT_TRUE(console.empty()) << console.front();
            continue;
        }
        ASSERT_EQ(console.size(), 1u);
        EXPECT_NE(console[0].find(std::string(c.refused) + " pixels"), std::string::npos) << console[0];
    }
}

// The process's peak address space, in kB: a fork starts its child's afresh.
long peakAddressSpaceKB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmPeak:")) return std::stol(line.substr(7));
    return -1;
}

struct ChildDecode {
    bool decoded = true;
    long peakGrowthKB = -1;
    std::string console;
};

// Decodes `bytes` in a child process, so that a bomb that does go off takes
// only the child with it.
ChildDecode decodeInChild(const std::vector<uint8_t>& bytes) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        ObjectRef data = NSData::make(bytes);
        long before = peakAddressSpaceKB();
        bool decoded = false;
        auto console = consoleOf([&] { decoded = imageFromData(data) != nullptr; });
        std::string report = std::to_string(decoded) + " " + std::to_string(peakAddressSpaceKB() - before) + "\n";
        for (const auto& line : console) report += line + "\n";
        for (std::size_t sent = 0; sent < report.size();) {
            ssize_t n = write(pipeEnds[1], report.data() + sent, report.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildDecode result;
    std::size_t space = report.find(' '), end = report.find('\n');
    if (space == std::string::npos || end == std::string::npos) return result;
    result.decoded = report.substr(0, space) != "0";
    result.peakGrowthKB = std::stol(report.substr(space + 1, end - space - 1));
    result.console = report.substr(end + 1);
    return result;
}

TEST(ImageData, DecompressionBombsAreRefusedInBoundedMemory) {
    struct Bomb {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* size;
    };
    const Bomb bombs[] = {
        {"png of 533 bytes", declaring(tourPicture("switches.png"), 16384, 16384), "16384x16384"},
        {"jpeg of 719 bytes", declaring(tourPicture("darkmode.jpg"), 20000, 20000), "20000x20000"},
    };
    for (const Bomb& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        ChildDecode result = decodeInChild(bomb.bytes);
        EXPECT_FALSE(result.decoded);
        EXPECT_GE(result.peakGrowthKB, 0) << "the child reported nothing";
        EXPECT_LT(result.peakGrowthKB, 64 * 1024) << "the address space grew by that many kB";
        EXPECT_NE(result.console.find(std::string(bomb.size) + " pixels"), std::string::npos) << result.console;
    }
}

}  // namespace
