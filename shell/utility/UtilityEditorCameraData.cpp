/*
 * Turns a project's saved editor camera into JSON and back. Position and orthographic size are
 * read independently, so a token that holds one of them still restores that part.
 */
#include "shell/utility/UtilityEditorCameraData.h"

#include <string>

#include "foundation/Debug.h"
#include "foundation/JUtility.h"

namespace TambleEngine::GraphicalInterface {

using TambleEngine::Utility::JUtility;

Json Utility::EditorCameraData::Serialize(BinaryCollection&, SerializeAttribute::Flag) {
  Json position = Json::object();
  position["x"] = cameraPos.x;
  position["y"] = cameraPos.y;
  position["z"] = cameraPos.z;
  Json token = Json::object();
  token["cameraPos"] = std::move(position);
  token["orthoSize"] = orthographicSize;
  return token;
}

void Utility::EditorCameraData::Deserialize(const Json& token, BinaryCollection&, SerializeAttribute::Flag) {
  const Json& position = JUtility::Member(token, "cameraPos");
  if (position.is_object()) {
    // Reading into a fresh vector keeps the old position out of the result: {"x": 2} gives (2, 0,
    // 0), not 2 beside the camera's former y and z.
    Platform::UI::Vector3 read;
    JUtility::Get(position, "x", read.x);
    JUtility::Get(position, "y", read.y);
    JUtility::Get(position, "z", read.z);
    cameraPos = read;
  } else {
    Debug::LogWarning(std::string(className) + ".Deserialize: No camera position stored, the camera keeps its place.");
  }
  JUtility::Get(token, "orthoSize", orthographicSize);
}

}  // namespace TambleEngine::GraphicalInterface
