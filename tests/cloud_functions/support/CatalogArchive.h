// A catalog archive made in the test: one "items/<key>.json" entry per
// record, as the cloud's catalog copy reads the shipped one.
#pragma once

#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace TestSupport {

inline std::string ZipOf(const std::map<std::string, nlohmann::ordered_json>& records) {
  const auto path = std::filesystem::temp_directory_path() / ("tamble-items-" + std::to_string(::getpid()) + ".zip");
  std::filesystem::remove(path);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  std::vector<std::string> texts;
  texts.reserve(records.size());
  for (const auto& [key, record] : records) {
    texts.push_back(record.dump());
    zip_source_t* source = zip_source_buffer(archive, texts.back().data(), texts.back().size(), 0);
    zip_file_add(archive, ("items/" + key + ".json").c_str(), source, ZIP_FL_OVERWRITE);
  }
  zip_close(archive);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

}  // namespace TestSupport
