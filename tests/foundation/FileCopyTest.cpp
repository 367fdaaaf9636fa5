#include "FoundationTestSupport.h"
#include "platform/foundation/FileCopy.h"

namespace {

namespace fs = std::filesystem;

class FileCopy : public TempDataRoot {
protected:
    fs::path source() const { return root_ / "source.bin"; }
    fs::path target() const { return root_ / "target.bin"; }
};

// Both ways of copying: the same bytes at the new name, the source untouched;
// an existing name is never replaced and a missing source makes nothing.
TEST_F(FileCopy, CopiesWholeFilesAndNeverReplaces) {
    struct Way {
        const char* name;
        bool (*copy)(const fs::path&, const fs::path&);
    };
    const Way ways[] = {{"copyFile", &platform::copyFile}, {"cloneOrLinkFile", &platform::cloneOrLinkFile}};
    std::string bytes(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        fs::remove_all(root_);
        writeFile(source(), bytes);
        ASSERT_TRUE(way.copy(source(), target()));
        EXPECT_EQ(readFile(target()), bytes);
        EXPECT_EQ(readFile(source()), bytes);

        fs::remove(source());  // a new file: a linked target shares the old one
        writeFile(source(), "newer");
        EXPECT_FALSE(way.copy(source(), target()));
        EXPECT_EQ(fs::file_size(target()), bytes.size()) << "an existing file was replaced";

        fs::remove(source());
        fs::remove(target());
        EXPECT_FALSE(way.copy(source(), target()));
        EXPECT_FALSE(fs::exists(target()));
    }
}

}  // namespace
