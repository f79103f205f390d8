// The sizes a level may have. Shared levels are read from other players'
// files, so the reader refuses anything past these before it spends memory or
// time on it; real levels stay far below each.
//
// The fixed caps bound the document's shape. The settings bound what a level
// makes when it is built (bytes inflated, instances, scripts and the
// interpreters they need); their defaults lie well above what the editor's
// points budget lets a level hold. They are read when a level is loaded and
// changed only between loads, on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/IOCompression.h"

namespace TambleEngine::Play {

struct LevelLimits {
  // The JSON half stays small: blobs live in the binary half.
  static constexpr std::size_t maxDocumentBytes = 64u << 20;
  static constexpr std::size_t maxBinaryBytes = 512u << 20;
  // Objects and arrays nested deeper than this are refused.
  static constexpr int maxDepth = 64;
  // Members of one JSON object (a stored object has a few dozen keys).
  static constexpr std::size_t maxObjectMembers = 4096;
  // Resources of every table together, placeholders included.
  static constexpr std::size_t maxResources = 65536;

  // What the gzipped binary half (and a shared level file) may unpack to.
  std::uint64_t inflatedBytes = Utility::IOCompression::defaultInflateLimit;
  // Script entries of one behaviour, all its layers together: the scripts
  // each object of the behaviour runs.
  std::size_t scriptsPerObject = 64;
  // Layers of one behaviour (a drawn sheet has at most 32, plus the whole
  // object's).
  std::size_t layersPerBehavior = 64;
  // Placed instances of all scenes together.
  std::size_t instancesPerLevel = 4096;
  // Running scripts the level builds: one per script of every blueprint's
  // template and of every placed instance.
  std::size_t interpretersPerLevel = 8192;

  static const LevelLimits& Current();
  static void SetCurrent(const LevelLimits& limits);
};

}  // namespace TambleEngine::Play
