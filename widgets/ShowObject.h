// A display that shows one of its keyed children at a time ("On", "Off",
// "Ghosted"...), with an ease-in of the whole display and a pop of its pop
// object. The empty key hides them all. Main thread only.
#pragma once

#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ShowObject : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ShowObject>();
  static constexpr float easeInTime = 0.25f;
  static constexpr float popTime = 0.5f;
  static constexpr float popStrength = 1.2f;
  static constexpr float popElasticity = 0.2f;

  using DisplayObjectDict = std::map<std::string, Platform::Engine::Handle<Platform::UI::RectTransform>>;

  int scoreThreshold = 0;
  Platform::UI::RectTransform* popObject = nullptr;
  DisplayObjectDict showObjectDict;

  Platform::UI::Vector3 WorldPosition();
  void SetActive(bool active);
  void SetDisplayKey(const std::string& key, bool animate);
  const std::string& GetCurrentKey() const { return currentKey; }
  Platform::UI::RectTransform* GetAnimationObject() const { return popObject; }
  void PlayEaseIn();
  void PlayPop();
  void Init();

private:
  Platform::UI::RectTransform* rootObject = nullptr;
  bool isInit = false;
  std::string currentKey;
};

}  // namespace TambleEngine::GraphicalInterface
