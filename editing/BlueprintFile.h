// The file a blueprint is exported to and imported from: a JSON object
// {"json": the isolated project's document, "binary": its byte store in
// standard Base64}, written indented. Such files are passed between players,
// so they live in one folder ("Blueprints" under the data folder) under a
// plain file name, never a path, and a file read back is untrusted: its
// size is capped before it is read and every part of it is checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelLimits.h"

namespace TambleEngine::Edit {

class BlueprintFile {
public:
  static constexpr std::string_view folderName = "Blueprints";
  // The whole file, both halves: the document reader takes no more text.
  static constexpr std::size_t maxFileBytes = Play::LevelLimits::maxDocumentBytes;
  static constexpr std::size_t maxNameLength = 128;

  struct Contents {
    std::string json;
    std::vector<std::uint8_t> bytes;
  };

  // Letters, digits, "_" and "-" only, not empty and not too long.
  static bool IsValidName(std::string_view name);
  // Where the file of that name lives; none (and the reason) for a bad name.
  static std::optional<std::filesystem::path> PathOf(std::string_view name, std::string& error);

  // Writes through a temporary file renamed into place; false, with the
  // reason, and the former file untouched, when it cannot.
  static bool Write(std::string_view name, const Contents& contents, std::string& error);
  // None, with the reason, for a missing, oversized or malformed file.
  static std::optional<Contents> Read(std::string_view name, std::string& error);
};

}  // namespace TambleEngine::Edit
