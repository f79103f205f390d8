// Reading the JSON half of a level safely, and the shape checks its readers
// share. The parser refuses what the JSON library would let through silently
// or slowly: a key repeated within one object (the library keeps the last
// one), nesting past LevelLimits::maxDepth, objects with more members than
// LevelLimits::maxObjectMembers and texts past LevelLimits::maxDocumentBytes.
#pragma once

#include <string_view>

#include "foundation/ISerializable.h"

namespace TambleEngine::Play {

class LevelDocument {
public:
  // The document as an ordered JSON value; throws LevelFormatError with a
  // message naming what is wrong and where.
  static Json Parse(std::string_view text);

  // Each check throws LevelFormatError "<where>: <what> is not an object." (or
  // "an array"); where is the reader's dotted class name and operation.
  static void RequireObject(const Json& token, std::string_view where, std::string_view what);
  static void RequireArray(const Json& token, std::string_view where, std::string_view what);
  // The member when it is present, null when it is absent; a member of the
  // wrong kind throws.
  static const Json* OptionalObject(const Json& token, std::string_view key, std::string_view where);
  static const Json* OptionalArray(const Json& token, std::string_view key, std::string_view where);

  // A game object written before its engine part was built (a level saved
  // before it was initialised) keeps what it was read with: the keys of the
  // stored form that the written one lacks are added behind its own, in
  // their stored order, in place of the written "none".
  static void KeepStoredEnginePart(Json& written, const Json& stored);
};

}  // namespace TambleEngine::Play
