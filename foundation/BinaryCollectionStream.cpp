/*
 * Stores the bytes in an open file instead of memory. Each operation seeks to its own place before
 * it transfers, so appends and reads may come in any order. Destroy ends the store's use: it
 * closes the file and deletes it when asked to, and the destructor runs the same path for a store
 * that is still open.
 */
#include "foundation/BinaryCollectionStream.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "foundation/FUtility.h"

namespace TambleEngine {

BinaryCollectionStream::BinaryCollectionStream(const std::string& initialPath, bool initialDeleteFileOnDestroy,
                                               FileMode mode, FileAccess access)
    : path(initialPath),
      stream(Utility::FUtility::CreateFileStream(initialPath, mode, access)),
      deleteFileOnDestroy(initialDeleteFileOnDestroy) {}

BinaryCollectionStream::~BinaryCollectionStream() {
  try {
    Destroy();
  } catch (...) {
    // A destructor must not throw; the file is closed either way.
  }
}

Utility::FileStream& BinaryCollectionStream::Stream() {
  if (!stream) throw std::logic_error("TambleEngine.BinaryCollectionStream.Stream: Store is destroyed.");
  return *stream;
}

int BinaryCollectionStream::Append(std::span<const std::uint8_t> bytes) {
  Utility::FileStream& file = Stream();
  const std::uint64_t length = file.Length();
  CheckAppend(length, bytes.size());
  file.Seek(length);
  file.Write(bytes);
  return static_cast<int>(length);
}

bool BinaryCollectionStream::Get(std::uint32_t start, std::uint32_t count, std::vector<std::uint8_t>& bytes) {
  Utility::FileStream& file = Stream();
  if (!IsValidRange(start, count, file.Length())) {
    LogInvalidRange(start, count);
    return false;
  }
  // A separate buffer keeps the caller's bytes as they were when the read comes up short.
  std::vector<std::uint8_t> read(count);
  file.Seek(start);
  if (file.ReadFully(read) < count) {
    LogInvalidRange(start, count);
    return false;
  }
  bytes = std::move(read);
  return true;
}

std::vector<std::uint8_t> BinaryCollectionStream::ToList() {
  Utility::FileStream& file = Stream();
  std::vector<std::uint8_t> all(file.Length());
  file.Seek(0);
  all.resize(file.ReadFully(all));
  return all;
}

void BinaryCollectionStream::Destroy() {
  if (!stream) return;
  // Taking the stream out of the member first makes a later Destroy return at once, even when
  // Close throws.
  std::unique_ptr<Utility::FileStream> closing = std::move(stream);
  std::exception_ptr failure;
  try {
    closing->Close();
  } catch (...) {
    // Held back so that the delete below still runs before the caller sees the error.
    failure = std::current_exception();
  }
  if (deleteFileOnDestroy) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace TambleEngine
