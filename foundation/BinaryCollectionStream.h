// The file-backed byte collection: the project store and the built-in
// projects write or read the binary half of a project straight from a file.
#pragma once

#include <memory>
#include <string>

#include "foundation/BinaryCollection.h"
#include "foundation/FileStream.h"

namespace TambleEngine {

class BinaryCollectionStream : public BinaryCollection {
public:
  using FileMode = Utility::FileStream::FileMode;
  using FileAccess = Utility::FileStream::FileAccess;

  // Opens the file through FUtility::CreateFileStream (which makes its folder);
  // throws with the file system's error when it cannot be opened.
  BinaryCollectionStream(const std::string& path, bool deleteFileOnDestroy, FileMode mode, FileAccess access);
  // A store that is released without Destroy still closes (and, for a
  // temporary file, deletes) its file.
  ~BinaryCollectionStream() override;
  BinaryCollectionStream(const BinaryCollectionStream&) = delete;
  BinaryCollectionStream& operator=(const BinaryCollectionStream&) = delete;

  int Append(std::span<const std::uint8_t> bytes) override;
  bool Get(std::uint32_t start, std::uint32_t count, std::vector<std::uint8_t>& bytes) override;
  std::vector<std::uint8_t> ToList() override;
  void Destroy() override;

  // The open file; throws after Destroy.
  Utility::FileStream& Stream();
  const std::string& Path() const { return path; }

private:
  std::string path;
  std::unique_ptr<Utility::FileStream> stream;
  bool deleteFileOnDestroy;
};

}  // namespace TambleEngine
