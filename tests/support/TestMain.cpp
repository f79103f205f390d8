// Test entry: gives each test program its own empty data folder so that no
// test reads or writes a player's real data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "tamble-test-XXXXXX").string();
  if (char* dir = mkdtemp(pattern.data())) {
    setenv("TAMBLE_DATA_DIR", dir, 1);
  }
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return result;
}
