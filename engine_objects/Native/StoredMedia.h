// What the media types share of their stored form: an absent engine object
// as {"none": ""} with the line logged when it is read, and the built-in
// asset's name under "path".
#pragma once

#include <string>
#include <string_view>

#include "foundation/Debug.h"
#include "foundation/ISerializable.h"
#include "foundation/JUtility.h"

namespace TambleEngine::DataType::Native::StoredMedia {

inline Json NullToken() { return Json{{"none", ""}}; }

// True, with the "Loading null" line logged for the reading class, when the
// token stands for an absent engine object.
inline bool ReadNull(const Json& token, std::string_view readingClass) {
  if (Utility::JUtility::Member(token, "none").is_null()) return false;
  Debug::Log("TambleEngine.DataType.Native.GameObject.Deserialize: Loading null " + std::string(readingClass));
  return true;
}

// Reads "path" (left as it is when missing); false, with a warning, when it
// is not a text.
inline bool ReadPath(const Json& token, std::string& path, std::string_view readingClass) {
  const Json& member = Utility::JUtility::Member(token, "path");
  if (member.is_null()) return true;
  if (!member.is_string()) {
    Debug::LogWarning(std::string(readingClass) + ".Deserialize: \"path\" is not a text.");
    return false;
  }
  path = member.get<std::string>();
  return true;
}

}  // namespace TambleEngine::DataType::Native::StoredMedia
