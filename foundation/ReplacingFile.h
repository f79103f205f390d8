// Writes a file so that it replaces the old one whole or not at all: the
// bytes go to a temporary file beside it, which Commit syncs and renames over
// the target. Released without Commit, the temporary file is removed and the
// old file is left as it was.
#pragma once

#include <memory>
#include <string>

#include "foundation/FileStream.h"

namespace TambleEngine::Utility {

class ReplacingFile {
public:
  // Creates the target's folder and opens the temporary file for writing.
  explicit ReplacingFile(const std::string& path);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  FileStream& Stream() { return *stream; }
  void Commit();

  static std::string TemporaryPath(const std::string& path) { return path + ".tmp"; }

private:
  std::string path;
  std::string temporaryPath;
  std::unique_ptr<FileStream> stream;
  bool committed = false;
};

}  // namespace TambleEngine::Utility
