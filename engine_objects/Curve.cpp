#include "engine_objects/Curve.h"

#include <string>

#include "foundation/Debug.h"
#include "foundation/JUtility.h"

namespace TambleEngine::DataType {

Json Curve::Serialize(BinaryCollection&) {
  Json object = Json::object();
  object["type"] = static_cast<std::int32_t>(type);
  return object;
}

void Curve::Deserialize(const Json& token, BinaryCollection&) {
  int value = -1;
  Utility::JUtility::Get(token, "type", value);
  // A type beyond the six would index past the authored curves: refused like a missing one.
  if (value < 0 || value >= curveTypeCount) {
    Debug::LogError(std::string(FullClassName()) + ".Deserialize: Invalid type.");
    return;
  }
  type = static_cast<CurveType>(value);
}

}  // namespace TambleEngine::DataType
