// Temporary files the platform writes (downloads, atomic writes) that a run
// ended before removing are removed when the next run sets up its containers;
// those of a process still running, and the user's own files, stay.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/foundation/Containers.h"
#include "tests/foundation/FoundationTestSupport.h"

namespace fs = std::filesystem;

namespace {

// No process has this id (above the kernel's highest).
const std::string kEnded = "99999999";
const std::string kRunning = std::to_string(::getpid());

class TemporaryFilesTest : public TempDataRoot {};

TEST_F(TemporaryFilesTest, LeftoversOfEndedRunsGoAtTheNextStart) {
    auto& containers = platform::Containers::shared();
    struct Case {
        fs::path path;
        bool kept;
    };
    const std::vector<Case> cases = {
        {containers.tmp() / ("Download_" + kEnded + "_3.tmp"), false},
        {containers.tmp() / ("Download_" + kEnded + "_4.tmp.mp4"), false},
        {containers.documents() / ("Download_" + kEnded + "_5.tmp"), false},
        {containers.preferences() / ("com.facebook.Facebook.plist.tmp." + kEnded + ".0"), false},
        {containers.group / "Library" / "Preferences" / ("group.plist.tmp." + kEnded + ".12"), false},
        {containers.tmp() / ("Download_" + kRunning + "_3.tmp"), true},
        {containers.preferences() / ("a.plist.tmp." + kRunning + ".1"), true},
        {containers.documents() / "Report_2024_01.tmp", true},
        {containers.documents() / "notes.tmp.txt", true},
        {containers.documents() / "clip.mp4", true},
    };
    for (const Case& c : cases) writeFile(c.path, "x");
    containers.configure(root_, containers.bundle);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(c.path), c.kept) << c.path.filename();
}

TEST_F(TemporaryFilesTest, NamesOfTheTemporaryFilesAreRecognised) {
    EXPECT_TRUE(platform::isTemporaryName(platform::temporaryName()));
    EXPECT_FALSE(platform::isAbandonedTemporary(platform::temporaryName())) << "this process runs";
    for (const char* name :
         {"Download_1_x.tmp", "Download__1.tmp", "x.tmp.12", "x.tmp.12.", ".tmp.1.2", "Download_1_2"})
        EXPECT_FALSE(platform::isTemporaryName(name)) << name;
}

}  // namespace
