/*
 * Checks platform::suggestedFilename against a table of Content-Disposition values, address paths
 * and hosts. The header's name wins, with filename* over filename and parameter names matched in
 * any case. After that come the path's last component, then the host, then "Unknown". Any name
 * taken from the server is cut to a bare name, with folders, leading dots and control characters
 * removed. A name that is only ".." falls through to the next source.
 */
#include <gtest/gtest.h>

#include "platform/networking/SuggestedFilename.h"

namespace {

struct NameCase {
    const char* disposition;
    const char* path;
    const char* host;
    const char* expected;
    // Lets gtest name a failing case by its header and path instead of printing the struct's raw
    // bytes.
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.disposition << "\" " << c.path; }
};

class SuggestedFilenameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SuggestedFilenameTest, IsAlwaysABareFileName) {
    const NameCase& c = GetParam();
    EXPECT_EQ(platform::suggestedFilename(c.disposition, c.path, c.host), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SuggestedFilenameTest,
    ::testing::Values(
        // The header's name first, quoted or not, filename* before filename.
        NameCase{"attachment; filename=\"clip.mp4\"", "/v/other.mp4", "h", "clip.mp4"},
        NameCase{"attachment; filename=clip.mp4; size=3", "/v/other.mp4", "h", "clip.mp4"},
        NameCase{"attachment; filename=\"a.mov\"; filename*=UTF-8''caf%C3%A9.mp4", "/", "h", "caf\xC3\xA9.mp4"},
        NameCase{"ATTACHMENT; FILENAME=\"Upper.MP4\"", "/", "h", "Upper.MP4"},
        // Then the address's last path component, then its host, then "Unknown".
        NameCase{"", "/media/clip.mp4", "h", "clip.mp4"}, NameCase{"inline", "/media/", "example.org", "example.org"},
        NameCase{"", "", "", "Unknown"},
        // A server never chooses a folder: paths, dots and control characters go.
        NameCase{"attachment; filename=\"../../Library/Preferences/evil.plist\"", "/x.mp4", "h", "evil.plist"},
        NameCase{"attachment; filename=\"/etc/passwd\"", "/x.mp4", "h", "passwd"},
        NameCase{"attachment; filename=\"..\\\\..\\\\win.mp4\"", "/x.mp4", "h", "win.mp4"},
        NameCase{"attachment; filename=\"..\"", "/x.mp4", "h", "x.mp4"},
        NameCase{"attachment; filename=\".hidden.mp4\"", "/x.mp4", "h", "hidden.mp4"},
        NameCase{"attachment; filename=\"a\tb\rc.mp4\"", "/x.mp4", "h", "abc.mp4"},
        NameCase{"attachment; filename*=UTF-8''..%2F..%2Fup.mp4", "/x.mp4", "h", "up.mp4"},
        NameCase{"", "/..", "h", "h"}));

}  // namespace
