// The shipped levels are stored exactly as the program writes them: each
// loads, plays ready, and saves back to the same JSON text and the same
// binary half (published levels rely on the key order and blob references).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editing/Project.h"
#include "foundation/IOCompression.h"
#include "foundation/MemoryStream.h"
#include "simulation/support/ShippedAssetsFixture.h"

namespace AppTest {
namespace {

using namespace TambleEngine;
using Flag = SerializeAttribute::Flag;

struct Pair {
  std::string json;
  std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The pair as the level runner reads it (the file names keep their case).
Pair Load(const std::string& base) {
  Pair pair;
  const std::vector<std::uint8_t> text = ReadBytes(base + "_json.txt");
  pair.json.assign(text.begin(), text.end());
  Utility::MemoryStream packed(ReadBytes(base + "_binary.txt"));
  Utility::MemoryStream unpacked;
  if (packed.Length() > 0) Utility::IOCompression::Decompress(packed, unpacked);
  pair.bytes = unpacked.Bytes();
  return pair;
}

// What the project store's writer does, into the same two files.
void Store(const std::string& base, const Pair& pair) {
  WriteBytes(base + "_json.txt", {pair.json.begin(), pair.json.end()});
  Utility::MemoryStream raw(pair.bytes);
  Utility::MemoryStream packed;
  Utility::IOCompression::Compress(raw, packed);
  WriteBytes(base + "_binary.txt", packed.Bytes());
}

class ShippedLevelTest : public ShippedAssetsFixture {};

TEST_F(ShippedLevelTest, EachLoadsAndSavesBackUnchanged) {
  for (const char* name : {"FirstSteps", "StandardAssets"}) {
    SCOPED_TRACE(name);
    const std::string base = (Levels() / name).string();
    const Pair stored = Load(base);
    for (const bool initialize : {false, true}) {
      std::string error;
      auto project = Edit::Project::TryLoad(stored.json, stored.bytes, Flag::Edit, initialize, error);
      ASSERT_NE(project, nullptr) << error;
      Pair saved;
      project->Save(saved.json, saved.bytes, Flag::Edit);
      // The program's own writer is the only one of the shipped pairs.
      if (std::getenv("TAMBLE_UPDATE_LEVELS") != nullptr && initialize) Store(base, saved);
      project->Destroy();
      EXPECT_EQ(saved.json, stored.json) << "initialised: " << initialize;
      EXPECT_EQ(saved.bytes, stored.bytes) << "initialised: " << initialize;
    }
  }
}

}  // namespace
}  // namespace AppTest
