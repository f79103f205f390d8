// A fresh, empty folder inside the test program's data folder, removed again
// when the fixture ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"

namespace TestSupport {

// Gives a test a directory of its own, named after the running test, and static helpers that read
// and write whole files at the path they are given. The constructor clears what an earlier run may
// have left under the same name, and the destructor deletes the tree again.
class TempFolder {
public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "folder";
    // A parameterised test has a '/' in its name, as in Case/0, which would make nested
    // directories.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    root = Platform::Engine::Application::PersistentDataPath() / "tests" / name;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  ~TempFolder() {
    // The overload with an error code does not throw on a file system error, as a destructor must
    // not.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  std::string Path(const std::string& relative = "") const { return relative.empty() ? root.string() : (root / relative).string(); }

  static std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteAll(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

private:
  std::filesystem::path root;
};

}  // namespace TestSupport
