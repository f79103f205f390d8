// The file layer of the system: text, binary and folder helpers over the
// persistent data folder and the shipped streaming-assets folder, path
// sanitising, free disk space and project file pairs.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/FileStream.h"
#include "foundation/IOCompression.h"

namespace TambleEngine {
class IStoredProject;
}

namespace TambleEngine::Utility {

class FUtility {
public:
  class MD5;
  class CachedFileList;

  using FileMode = FileStream::FileMode;
  using FileAccess = FileStream::FileAccess;

  // Megabytes of free storage wanted before a project is created.
  static constexpr std::int64_t diskSpaceRequirement = 20;
  static constexpr std::size_t copyStreamBufferSize = 32768;
  // What ReadText gives for a file that is missing or unreadable.
  static constexpr const char* invalidText = "INVALID";

  // False, and the path unchanged, when the path does not contain the
  // streaming-assets folder; otherwise the part after that folder is
  // lower-cased (shipped files are named in lower case).
  static bool ConvertStreamingAssetsPath(std::string& path);

  // Creates the file's folder and opens it; a failure is logged and rethrown.
  static std::unique_ptr<FileStream> CreateFileStream(std::string path, FileMode mode, FileAccess access);
  // The whole text, or "INVALID" (with a warning when asked) when missing.
  static std::string ReadText(std::string path, bool logWarning = true);
  // The whole file, or none with a warning when missing.
  static std::optional<std::vector<std::uint8_t>> ReadBinary(std::string path);
  static void CreateDirectory(std::string path);
  static bool DirectoryExists(std::string path);
  static bool FileExists(std::string path);
  // Full paths of the files directly in the folder, matching the pattern
  // (* and ?) when one is given, sorted; empty when the folder is missing.
  static std::vector<std::string> GetFiles(std::string path, const std::optional<std::string>& pattern = {});

  // Texts are UTF-8 without a byte-order mark. A write that does not append
  // replaces the file whole (temporary file, then rename), so an interrupted
  // write leaves the previous file.
  static void WriteText(const std::string& path, std::string_view text, bool append = false);
  static void WriteLines(const std::string& path, std::span<const std::string> lines, bool append = false);
  // With writeMD5 the MD5 of the bytes is recorded for the path.
  static void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes, bool writeMD5 = false);
  // Deletes the file and its entry in the MD5 table.
  static void DeleteFile(const std::string& path);
  static std::chrono::system_clock::time_point GetFileModificationDate(const std::string& path);
  // Copies input from its current position to its end.
  static void CopyStream(Stream& input, Stream& output);

  // Turns a key from outside into one file name: ":", "/" and NUL become "_",
  // and a name of only "." or ".." has its dots replaced, so the result can
  // never name anything outside the folder it is joined to.
  static std::string SanitizePath(std::string_view text);

  // More than diskSpaceRequirement megabytes free.
  static bool EnoughDiskSpace();
  // Whole megabytes free on the storage that holds the persistent data folder.
  static std::int64_t AvailableDiskSpace();
  // Replaces the free-space query (megabytes); an empty function restores the
  // file system's.
  static void SetDiskSpaceQuery(std::function<std::int64_t()> query);

  // Writes basePath + "_json.txt" and the gzipped byte collection
  // basePath + "_binary.txt"; both replace the previous pair only once both
  // are complete, and the raw "_binary_raw.txt" is deleted either way.
  static void SaveProject(IStoredProject& project, std::string basePath);
  // Reads the JSON text and decompresses the byte collection into output,
  // which is left at position 0; a collection that inflates past
  // inflateLimit bytes throws (IOCompression::Decompress).
  static void LoadProject(const std::string& basePath, std::string& jsonText, Stream& output,
                          std::uint64_t inflateLimit = IOCompression::defaultInflateLimit);
};

}  // namespace TambleEngine::Utility
