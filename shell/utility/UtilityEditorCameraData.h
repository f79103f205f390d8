// The saved editor camera of a project: where it stood and how far it was
// zoomed. The position is stored in the vector objects' form {"x", "y", "z"}.
#pragma once

#include <limits>

#include "foundation/ISerializable.h"
#include "platform/ui/Vector.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class Utility::EditorCameraData final : public ISerializable {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Utility+EditorCameraData";
  // The orthographic size of a camera that was never saved.
  static constexpr float unsetSize = std::numeric_limits<float>::lowest();

  Platform::UI::Vector3 CameraPos() const { return cameraPos; }
  void CameraPos(Platform::UI::Vector3 value) { cameraPos = value; }
  float OrthographicSize() const { return orthographicSize; }
  void OrthographicSize(float value) { orthographicSize = value; }

  // {"cameraPos": {"x", "y", "z"}, "orthoSize"}.
  Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
  // A missing component of "cameraPos" reads as 0. A missing "cameraPos"
  // keeps the position (with a warning), a missing "orthoSize" the size.
  void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;

private:
  Platform::UI::Vector3 cameraPos;
  float orthographicSize = unsetSize;
};

}  // namespace TambleEngine::GraphicalInterface
