/*
 * Reads, writes, lists and copies files, and stores a project as a JSON text beside a compressed
 * binary file. Reads, folder operations and project paths go through ConvertStreamingAssetsPath
 * first, while WriteText, WriteLines, WriteBytes and DeleteFile take the path as given. Whole-file
 * writes go through ReplacingFile and take effect at Commit; appends go straight into the existing
 * file. ReadText and ReadBinary report a missing file through their result, whereas
 * CreateFileStream logs a failure and rethrows it.
 */
#include "foundation/FUtility.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fnmatch.h>
#include <stdexcept>

#include "foundation/BinaryCollectionStream.h"
#include "foundation/Debug.h"
#include "foundation/IOCompression.h"
#include "foundation/IStoredProject.h"
#include "foundation/MD5.h"
#include "foundation/ReplacingFile.h"
#include "platform/engine/Application.h"

namespace TambleEngine::Utility {
namespace fs = std::filesystem;

namespace {

// Empty unless SetDiskSpaceQuery has installed a substitute; AvailableDiskSpace then asks the file
// system.
std::function<std::int64_t()>& DiskSpaceQuery() {
  static std::function<std::int64_t()> query;
  return query;
}

void CreateParentFolder(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  // A bare name such as "a.txt" has no parent, so there is nothing to create.
  if (!parent.empty()) fs::create_directories(parent);
}

// The span only points into the text, which must outlive it.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void Append(const std::string& path, std::span<const std::uint8_t> bytes) {
  CreateParentFolder(path);
  FileStream file(path, FileStream::FileMode::OpenOrCreate, FileStream::FileAccess::Write);
  // Writing starts at the current end: a 10-byte file keeps its bytes 0 to 9 and grows from
  // position 10.
  file.Seek(file.Length());
  file.Write(bytes);
  file.Close();
}

void Replace(const std::string& path, std::span<const std::uint8_t> bytes) {
  ReplacingFile file(path);
  file.Stream().Write(bytes);
  // Not reached when Write throws, so incomplete content is never committed.
  file.Commit();
}

// Gives nullopt for a missing path, a folder or a system_error while reading; other exceptions,
// such as bad_alloc, reach the caller. An empty file gives an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> ReadWhole(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  try {
    FileStream file(path, FileStream::FileMode::Open, FileStream::FileAccess::Read);
    std::vector<std::uint8_t> bytes(file.Length());
    // Cuts the vector to what was really read, in case the file became shorter after its length
    // was taken.
    bytes.resize(file.ReadFully(bytes));
    return bytes;
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

}  // namespace

// Lowercases what follows the streaming-assets root, so "<root>/StandardAssets/Box" becomes
// "<root>/standardassets/box"; the root keeps its case and anything before it is dropped. Returns
// false and leaves the path alone when the root is empty or not in it.
bool FUtility::ConvertStreamingAssetsPath(std::string& path) {
  const std::string root = Platform::Engine::Application::StreamingAssetsPath().string();
  const std::size_t at = root.empty() ? std::string::npos : path.find(root);
  if (at == std::string::npos) return false;
  std::string rest = path.substr(at + root.size());
  // The unsigned char parameter keeps bytes above 127 within the range std::tolower accepts.
  std::transform(rest.begin(), rest.end(), rest.begin(), [](unsigned char c) { return std::tolower(c); });
  path = root + rest;
  return true;
}

std::unique_ptr<FileStream> FUtility::CreateFileStream(std::string path, FileMode mode, FileAccess access) {
  ConvertStreamingAssetsPath(path);
  try {
    CreateParentFolder(path);
    return std::make_unique<FileStream>(path, mode, access);
  } catch (const std::exception& failure) {
    Debug::LogError(std::string("TambleEngine.Utility.FUtility.CreateFileStream: ") + failure.what());
    throw;
  }
}

std::string FUtility::ReadText(std::string path, bool logWarning) {
  ConvertStreamingAssetsPath(path);
  if (auto bytes = ReadWhole(path)) {
    std::string text(bytes->begin(), bytes->end());
    // Removes a UTF-8 byte order mark, which would otherwise stand before the first real
    // character.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
  }
  if (logWarning) {
    Debug::LogWarning("TambleEngine.Utility.FUtility.ReadText: File you are trying to read from doesn't exist (" +
                      path + ").");
  }
  return invalidText;
}

std::optional<std::vector<std::uint8_t>> FUtility::ReadBinary(std::string path) {
  ConvertStreamingAssetsPath(path);
  auto bytes = ReadWhole(path);
  if (!bytes) {
    Debug::LogWarning("TambleEngine.Utility.FUtility.ReadBinary: File you are trying to read from doesn't exist (" +
                      path + ").");
  }
  return bytes;
}

void FUtility::CreateDirectory(std::string path) {
  ConvertStreamingAssetsPath(path);
  // Throws when the folder cannot be made, unlike the two queries below, which answer false on an
  // error.
  fs::create_directories(path);
}

bool FUtility::DirectoryExists(std::string path) {
  ConvertStreamingAssetsPath(path);
  std::error_code error;
  return fs::is_directory(path, error);
}

bool FUtility::FileExists(std::string path) {
  ConvertStreamingAssetsPath(path);
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Lists regular files directly in the folder, without entering subfolders. The wildcard pattern is
// matched against the file name alone, so "*.txt" takes "a.txt" whatever its folder is called. A
// missing folder gives an empty list, and an error on the way ends the listing with what was
// found.
std::vector<std::string> FUtility::GetFiles(std::string path, const std::optional<std::string>& pattern) {
  ConvertStreamingAssetsPath(path);
  std::vector<std::string> files;
  std::error_code error;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (pattern && fnmatch(pattern->c_str(), name.c_str(), 0) != 0) continue;
    files.push_back(it->path().string());
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

void FUtility::WriteText(const std::string& path, std::string_view text, bool append) {
  if (append) {
    Append(path, AsBytes(text));
  } else {
    Replace(path, AsBytes(text));
  }
}

// Every line is ended, the last one too: "a" and "b" give "a\nb\n". No lines without append still
// replaces the file, with an empty one.
void FUtility::WriteLines(const std::string& path, std::span<const std::string> lines, bool append) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  WriteText(path, text, append);
}

void FUtility::WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes, bool writeMD5) {
  Replace(path, bytes);
  // Comes after the replacement, so a failed write leaves the MD5 record as it was.
  if (writeMD5) MD5::Update(path, MD5::GenerateMD5Value(bytes));
}

void FUtility::DeleteFile(const std::string& path) {
  std::error_code ignored;
  // A file that is missing or cannot be removed raises no error, and its MD5 record is removed
  // either way.
  fs::remove(path, ignored);
  MD5::Remove(path);
}

std::chrono::system_clock::time_point FUtility::GetFileModificationDate(const std::string& path) {
  // Throws filesystem_error when the file does not exist.
  return std::chrono::file_clock::to_sys(fs::last_write_time(path));
}

void FUtility::CopyStream(Stream& input, Stream& output) {
  // Read returning 0 ends the loop; each pass writes only the bytes it got, so a short block adds
  // no leftovers from the one before.
  std::vector<std::uint8_t> buffer(copyStreamBufferSize);
  while (const std::size_t got = input.Read(buffer)) output.Write(std::span(buffer.data(), got));
}

// Makes a single file name: "a:b/c" becomes "a_b_c". The whole names "." and ".." would mean
// folders, so they become "_" and "__", while dots elsewhere stay.
std::string FUtility::SanitizePath(std::string_view text) {
  std::string name(text);
  for (char& c : name) {
    if (c == ':' || c == '/' || c == '\0') c = '_';
  }
  if (name == "." || name == "..") std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

bool FUtility::EnoughDiskSpace() { return AvailableDiskSpace() > diskSpaceRequirement; }

std::int64_t FUtility::AvailableDiskSpace() {
  // The substitute's answer is used unconverted, so it must count in units of 1024 * 1024 bytes
  // like the result below.
  if (const auto& query = DiskSpaceQuery()) return query();
  std::error_code error;
  const fs::space_info space = fs::space(Platform::Engine::Application::PersistentDataPath(), error);
  // An unreadable volume counts as having no space.
  if (error) return 0;
  // Rounds down: 5,000,000 bytes give 4.
  return static_cast<std::int64_t>(space.available / (1024 * 1024));
}

void FUtility::SetDiskSpaceQuery(std::function<std::int64_t()> query) { DiskSpaceQuery() = std::move(query); }

void FUtility::SaveProject(IStoredProject& project, std::string basePath) {
  // Written where LoadProject will look for it, also inside the shipped assets.
  ConvertStreamingAssetsPath(basePath);
  // Working store for the uncompressed data: Save fills it, Compress reads it, and it is destroyed
  // once both results are committed.
  BinaryCollectionStream raw(basePath + "_binary_raw.txt", true, FileMode::Create, FileAccess::ReadWrite);
  std::string jsonText;
  project.Save(jsonText, raw, SerializeAttribute::Flag::Edit);

  // Both new files are complete before either replaces its predecessor.
  ReplacingFile json(basePath + "_json.txt");
  json.Stream().Write(AsBytes(jsonText));
  ReplacingFile binary(basePath + "_binary.txt");
  IOCompression::Compress(raw.Stream(), binary.Stream());
  binary.Commit();
  json.Commit();
  raw.Destroy();
}

// Missing JSON only logs a warning and yields invalidText, but a binary file that cannot be opened
// throws, by which time jsonText is already set.
void FUtility::LoadProject(const std::string& basePath, std::string& jsonText, Stream& output,
                           std::uint64_t inflateLimit) {
  jsonText = ReadText(basePath + "_json.txt", true);
  const auto input = CreateFileStream(basePath + "_binary.txt", FileMode::Open, FileAccess::Read);
  IOCompression::Decompress(*input, output, inflateLimit);
}

}  // namespace TambleEngine::Utility
