#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sim/DataRoot.h"
#include "sim/Options.h"

namespace fs = std::filesystem;

namespace {

std::optional<sim::ProgramOptions> parse(std::vector<std::string> arguments, std::string* error = nullptr) {
    return sim::parseOptions(arguments, error);
}

TEST(ProgramOptions, CommandsAndOptionsInAnyOrder) {
    auto none = parse({});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->command, "demo");
    EXPECT_FALSE(none->dataRoot);

    auto run = parse({"--fresh", "run", "--data", "d", "my.vorl", "--no-inject"});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->command, "run");
    EXPECT_EQ(run->file, "my.vorl");
    EXPECT_EQ(run->dataRoot, fs::path("d"));
    EXPECT_TRUE(run->fresh);
    EXPECT_TRUE(run->noInject);

    auto stdinRun = parse({"run", "-"});
    ASSERT_TRUE(stdinRun);
    EXPECT_EQ(stdinRun->file, "-");

    for (std::vector<std::string> help : {std::vector<std::string>{"help"}, {"--help"}, {"shell", "-h"}})
        EXPECT_EQ(parse(help)->command, "help");
    for (std::vector<std::string> version : {std::vector<std::string>{"version"}, {"--version"}, {"run", "--version"}})
        EXPECT_EQ(parse(version)->command, "version");
    auto joined = parse({"shell", "--data=some dir"});
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->dataRoot, fs::path("some dir"));
    EXPECT_EQ(parse({"paths", "--data", "x"})->command, "paths");
}

TEST(ProgramOptions, NonsenseIsRefusedWithAReason) {
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    const Case cases[] = {
        {{"run"}, "run takes one scenario file"},
        {{"run", "a", "b"}, "run takes one scenario file"},
        {{"shell", "a"}, "shell takes no file"},
        {{"demo", "--data"}, "--data needs a folder"},
        {{"demo", "--data="}, "--data needs a folder"},
        {{"--verbose"}, "unknown option --verbose"},
        {{"play"}, "unknown command play"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.arguments, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

class DataRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("vorl-sim-test-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base);
    }
    void TearDown() override { fs::remove_all(base); }
    fs::path base;
};

TEST_F(DataRootTest, TemporaryFolderGoesAtTheEnd) {
    fs::path used;
    {
        sim::DataRoot root(std::nullopt, false);
        used = root.path();
        EXPECT_TRUE(fs::is_directory(used));
    }
    EXPECT_FALSE(fs::exists(used));
}

TEST_F(DataRootTest, NamedFolderIsKeptAndFreshEmptiesIt) {
    fs::path data = base / "data";
    {
        sim::DataRoot root(data, false);
        std::ofstream(data / "kept") << "x";
    }
    EXPECT_TRUE(fs::exists(data / "kept"));
    { sim::DataRoot again(data, false); }
    EXPECT_TRUE(fs::exists(data / "kept"));
    { sim::DataRoot fresh(data, true); }
    EXPECT_FALSE(fs::exists(data / "kept"));
    EXPECT_TRUE(fs::is_directory(data));
}

TEST_F(DataRootTest, FreshRefusesToEmptyAFolderItDidNotMake) {
    std::ofstream(base / "precious") << "x";
    { sim::DataRoot used(base, false); }
    EXPECT_THROW(sim::DataRoot(base, true), std::runtime_error);
    EXPECT_TRUE(fs::exists(base / "precious"));
}

TEST_F(DataRootTest, FreshMakesAMissingFolder) {
    sim::DataRoot root(base / "new" / "data", true);
    EXPECT_TRUE(fs::is_directory(root.path()));
}

}  // namespace
