#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/foundation/Containers.h"
#include "platform/foundation/NSUserDefaults.h"

// A fresh data root for one test, removed afterwards.
class TempDataRoot : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("vorl-test-" + std::to_string(rd()));
        platform::Containers::shared().configure(root_, root_ / "Facebook.app");
        NSUserDefaults::resetStandard();
    }
    void TearDown() override {
        NSUserDefaults::resetStandard();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path root_;
};
