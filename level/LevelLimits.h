// The sizes a level may have. Shared levels are read from other players'
// files, so the reader refuses anything past these before it spends memory or
// time on it; real levels stay far below each.
#pragma once

#include <cstddef>

namespace TambleEngine::Play::LevelLimits {

// The JSON half stays small: blobs live in the binary half.
inline constexpr std::size_t maxDocumentBytes = 64u << 20;
inline constexpr std::size_t maxBinaryBytes = 512u << 20;
// Objects and arrays nested deeper than this are refused.
inline constexpr int maxDepth = 64;
// Members of one JSON object (a stored object has a few dozen keys).
inline constexpr std::size_t maxObjectMembers = 4096;
// Resources of every table together, placeholders included.
inline constexpr std::size_t maxResources = 65536;
// Instances of one scene.
inline constexpr std::size_t maxInstances = 65536;

}  // namespace TambleEngine::Play::LevelLimits
