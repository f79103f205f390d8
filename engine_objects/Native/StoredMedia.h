// What the media types share of their stored form: an absent engine object
// as {"none": ""}, with the line logged when it is read, and a built-in
// asset as its catalogue name under "path".
#pragma once

#include <optional>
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

// The stored form of media held as a built-in asset: {"path": name} while
// the engine object is held, else {"none": ""}.
inline Json BuiltInToken(bool held, const std::string& path) {
  return held ? Json{{"path", path}} : NullToken();
}

// The name a stored built-in asset is to be loaded from ("path", the
// current name when it is missing), or none for an absent engine object. A
// "path" that is not a text throws the library's type_error naming it.
inline std::optional<std::string> BuiltInPath(const Json& token, const std::string& current,
                                              std::string_view readingClass) {
  if (ReadNull(token, readingClass)) return std::nullopt;
  std::string path = current;
  Utility::JUtility::Get(token, "path", path);
  return path;
}

}  // namespace TambleEngine::DataType::Native::StoredMedia
