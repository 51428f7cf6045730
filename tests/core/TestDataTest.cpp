// SPDX-License-Identifier: MIT
// What CTest hands every module's tests beside the Qt platform: the folder
// of that module's test sources, where their data files lie.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(TestEnvironment, NamesTheFolderOfTheModulesTestSources) {
    const char* data = std::getenv("RONDEX_TEST_DATA");
    ASSERT_NE(data, nullptr) << "run through ctest";
    const std::filesystem::path folder(data);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "TestDataTest.cpp")) << folder;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(std::string(platform), "offscreen");
}

} // namespace
