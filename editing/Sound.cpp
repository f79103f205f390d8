#include "editing/Sound.h"

#include "engine_objects/AudioClip.h"
#include "foundation/Debug.h"

namespace TambleEngine::Edit {

void Sound::LoadDefault(const std::string& path) {
  auto* clip = dynamic_cast<DataType::AudioClip*>(GetAudioClip());
  if (clip == nullptr) {
    // Cleared, or made while no engine audio clip class was installed.
    Debug::LogError(Where("LoadDefault") + "The sound holds no audio clip that can load.");
    return;
  }
  clip->LoadDefault(path);
}

}  // namespace TambleEngine::Edit
