/*
 * Writes through a temporary file whose fate depends on whether Commit ran to its end.
 */
#include "foundation/ReplacingFile.h"

#include <filesystem>

namespace TambleEngine::Utility {

ReplacingFile::ReplacingFile(const std::string& initialPath)
    : path(initialPath), temporaryPath(TemporaryPath(initialPath)) {
  const std::filesystem::path parent = std::filesystem::path(initialPath).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  stream = std::make_unique<FileStream>(temporaryPath, FileStream::FileMode::Create, FileStream::FileAccess::Write);
}

ReplacingFile::~ReplacingFile() {
  if (committed) return;
  // The stream is released before the removal, as some platforms refuse to delete an open file.
  stream.reset();
  std::error_code ignored;
  std::filesystem::remove(temporaryPath, ignored);
}

void ReplacingFile::Commit() {
  stream->Sync();
  stream->Close();
  std::filesystem::rename(temporaryPath, path);
  // Set last: if a step above throws, the destructor still removes the temporary file.
  committed = true;
}

}  // namespace TambleEngine::Utility
