#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Containers.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/support/TestProcess.h"

// A new life of the process in a fresh data root for one test, removed afterwards.
class TempDataRoot : public ::testing::Test {
protected:
    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    TestProcess process_;  // first: the last to end

protected:
    const std::filesystem::path root_ = process_.dataRoot();
};
