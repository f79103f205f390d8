// The stored form shared by the vector objects: named float components, each
// a JSON number; a missing component reads as 0, and so does a missing
// vector (a null token). Anything else than an object is refused.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "foundation/ISerializable.h"
#include "foundation/JUtility.h"

namespace TambleEngine::DataType::VectorJson {

inline constexpr std::array<const char*, 4> componentNames{"x", "y", "z", "w"};

template <std::size_t N>
Json Write(const std::array<float, N>& components) {
  Json object = Json::object();
  for (std::size_t i = 0; i < N; ++i) object[componentNames[i]] = components[i];
  return object;
}

template <std::size_t N>
std::array<float, N> Read(const Json& token) {
  std::array<float, N> components{};
  if (token.is_null()) return components;
  if (!token.is_object()) {
    throw Json::type_error::create(302, std::string("type must be object, but is ") + token.type_name(), &token);
  }
  for (std::size_t i = 0; i < N; ++i) Utility::JUtility::Get(token, componentNames[i], components[i]);
  return components;
}

}  // namespace TambleEngine::DataType::VectorJson
