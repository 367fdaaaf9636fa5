/*
 * Checks how stored files are read and how files that cannot be read are set aside. stored::read
 * reports a file as Missing, Read or Unreadable, and Read keeps every byte, NULs and empty files
 * included. setAside renames the file or folder to a ".corrupt" name and numbers each later copy.
 * It logs the new name, and it fails with a log line when nothing is there. Log lines are searched
 * through logged, from a transcript size noted before the calls.
 */
#include <sys/stat.h>

#include "FoundationTestSupport.h"
#include "platform/foundation/StoredFile.h"
#include "platform/foundation/Transcript.h"

namespace {

namespace fs = std::filesystem;
using platform::stored::Status;

class StoredFile : public TempDataRoot {
protected:
    fs::path path() const { return root_ / "kept.plist"; }
    // Only lines logged since the given size count, so lines from earlier tests cannot satisfy the
    // check.
    bool logged(std::size_t since, const std::string& text) const {
        for (auto& line : platform::Transcript::shared().since(since))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(StoredFile, ReadsWhatIsThereAndTellsMissingFromUnreadable) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> place;
        Status status;
        std::string bytes;
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, Status::Missing, ""},
        {"empty file", [](const fs::path& p) { writeFile(p, ""); }, Status::Read, ""},
        {"bytes with a NUL", [](const fs::path& p) { writeFile(p, std::string("a\0b", 3)); }, Status::Read,
         std::string("a\0b", 3)},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, Status::Unreadable, ""},
        {"link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); },
         Status::Missing, ""},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, Status::Unreadable, ""},
    };
    for (const auto& c : cases) {
        // remove_all also clears the folder, link or FIFO left by the previous case.
        fs::remove_all(path());
        c.place(path());
        auto contents = platform::stored::read(path());
        EXPECT_EQ(contents.status, c.status) << c.name;
        EXPECT_EQ(contents.bytes, c.bytes) << c.name;
    }
}

TEST_F(StoredFile, SettingAsideNumbersEachKeptCopyAndNamesIt) {
    std::size_t before = platform::Transcript::shared().size();
    writeFile(path(), "first");
    auto first = platform::stored::setAside(path(), "the test file");
    fs::create_directories(path());  // a folder is set aside as well
    // kept.plist.corrupt already exists, so this second copy gets the suffix .1.
    auto second = platform::stored::setAside(path(), "the test file");

    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "kept.plist.corrupt");
    EXPECT_EQ(second->filename(), "kept.plist.corrupt.1");
    EXPECT_EQ(readFile(*first), "first");
    EXPECT_TRUE(fs::is_directory(*second));
    EXPECT_FALSE(fs::exists(path()));
    EXPECT_TRUE(logged(before, "the test file at " + path().string() + " could not be read; kept as kept.plist.corrupt.1"));

    // Once the name is gone, setAside has nothing to rename and must return an empty result and
    // log the failure.
    EXPECT_FALSE(platform::stored::setAside(path(), "the test file")) << "nothing there to set aside";
    EXPECT_TRUE(logged(before, "could not be read nor set aside"));
}

}  // namespace
