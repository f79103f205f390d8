// Fuzzes the level loader with what a shared level file holds: a 4-byte
// little-endian length, that many bytes of JSON document, and the binary
// half (gzipped when it starts with the gzip magic, as a stored pair's is).
// A level that loads must also save, load again and save again to the same
// JSON and bytes, and read in batches to the same level; anything else must
// be refused as a LevelFormatError. The level caps are set low, so that the
// fuzzer reaches each of them with small inputs.
//
// The corpus holds a level for each damage the level tests refuse; they are
// written by tests_app with TAMBLE_FUZZ_CORPUS=<folder> set
// (DamagedLevelTest).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editing/Project.h"
#include "foundation/IOCompression.h"
#include "foundation/JUtility.h"
#include "foundation/MemoryStream.h"
#include "level/LevelBinary.h"
#include "level/LevelDocument.h"
#include "level/LevelLimits.h"
#include "level/RunToEnd.h"
#include "tests/engine_objects/support/Fakes.h"

namespace {

using namespace TambleEngine;
using Flag = SerializeAttribute::Flag;

struct Saved {
  std::string json;
  std::vector<std::uint8_t> bytes;
};

Saved Save(Play::Project& project) {
  Saved saved;
  project.Save(saved.json, saved.bytes, Flag::Edit);
  return saved;
}

// The project store's way: one resource per call, then the finishing step.
Saved LoadInBatches(std::string_view json, std::span<const std::uint8_t> binary) {
  const Json document = Play::LevelDocument::Parse(json);
  Play::LevelBinary collection(binary);
  Edit::Project project(true);
  const Json& tables = Utility::JUtility::Member(document, "resourceDict");
  if (tables.is_object()) {
    while (!project.DeserializeResources(tables, collection, 1)) {
    }
  }
  Play::RunToEnd(project.FinalizeDeserializationIE(document, collection, true));
  Saved saved = Save(project);
  project.Destroy();
  return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Game objects and scripts come from layers above the level model; the
  // stand-ins keep their stored forms.
  static TestSupport::FakeFactories factories;
  static const bool limited = [] {
    Play::LevelLimits limits;
    limits.inflatedBytes = 1u << 20;
    limits.scriptsPerObject = 16;
    limits.layersPerBehavior = 16;
    limits.instancesPerLevel = 256;
    limits.interpretersPerLevel = 512;
    Play::LevelLimits::SetCurrent(limits);
    return true;
  }();
  (void)limited;
  if (size < 4) return 0;
  std::uint32_t length = 0;
  std::memcpy(&length, data, 4);
  const std::size_t jsonLength = std::min<std::size_t>(length, size - 4);
  const std::string_view json(reinterpret_cast<const char*>(data + 4), jsonLength);
  std::span<const std::uint8_t> binary(data + 4 + jsonLength, size - 4 - jsonLength);
  std::vector<std::uint8_t> inflated;
  if (binary.size() >= 2 && binary[0] == 0x1f && binary[1] == 0x8b) {
    Utility::MemoryStream packed(std::vector<std::uint8_t>(binary.begin(), binary.end()));
    Utility::MemoryStream unpacked;
    try {
      Utility::IOCompression::Decompress(packed, unpacked, Play::LevelLimits::Current().inflatedBytes);
    } catch (const std::runtime_error&) {
      return 0;  // refused before the loader sees it, as the level runner does
    }
    inflated = unpacked.Bytes();
    binary = inflated;
  }

  for (const bool initialize : {false, true}) {
    std::string error;
    auto project = Edit::Project::TryLoad(json, binary, Flag::Edit, initialize, error);
    if (!project) {
      if (error.empty()) std::abort();  // a refusal always says why
      continue;
    }
    const Saved first = Save(*project);
    project->Destroy();
    auto again = Edit::Project::TryLoad(first.json, first.bytes, Flag::Edit, initialize, error);
    if (!again) std::abort();  // what the loader wrote, it must read
    const Saved second = Save(*again);
    again->Destroy();
    if (second.json != first.json || second.bytes != first.bytes) std::abort();
    if (initialize) {
      const Saved batched = LoadInBatches(json, binary);
      if (batched.json != first.json || batched.bytes != first.bytes) std::abort();
    }
  }
  return 0;
}
