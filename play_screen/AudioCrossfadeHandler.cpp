/*
 * Carries out a clip change through the player's own volume fade. The action is stored under the
 * player's address, the old clip fades to zero, and the end of that fade switches to the new clip
 * and raises the volume. The map owns the action, while the fade's callback holds a weak pointer,
 * so removing the entry disarms the callback. An entry stays after its change has finished, and
 * aborting it then just sets the same clip and target again.
 */
#include "play_screen/AudioCrossfadeHandler.h"

#include "play_screen/AudioSourceHandle.h"

namespace TambleEngine::GraphicalInterface {

// Below this the fade-out is skipped: there is nothing to hear.
constexpr float audibleVolume = 0.01f;

std::map<const AudioSourceHandle*, std::shared_ptr<AudioCrossfadeHandler::AudioAction>>&
AudioCrossfadeHandler::Actions() {
  static std::map<const AudioSourceHandle*, std::shared_ptr<AudioAction>> actions;
  return actions;
}

void AudioCrossfadeHandler::AudioAction::Abort() {
  // Emptied before the call, so a second Abort, even from inside the end action, finds nothing to
  // run.
  if (auto end = std::exchange(onEnd, {})) end();
  handle.SetLerpVolume(wantedVolume, {}, {});
}

void AudioCrossfadeHandler::AudioAction::StartFadeIn() { handle.SetLerpVolume(wantedVolume, {}, {}); }

void AudioCrossfadeHandler::AudioAction::StartFadeOut(const std::shared_ptr<AudioAction>& self) {
  handle.SetLerpVolume(0.0f,
                       [weak = std::weak_ptr<AudioAction>(self)] {
                         if (auto action = weak.lock()) action->StartFadeIn();
                       },
                       {});
}

void AudioCrossfadeHandler::CrossfadeClipAction::Abort() {
  if (auto end = std::exchange(onEnd, {})) end();
  handle.SetClip(newAudioClip);
  handle.SetLerpVolume(wantedVolume, {}, {});
}

void AudioCrossfadeHandler::CrossfadeClipAction::StartFadeIn() {
  handle.SetClip(newAudioClip);
  handle.SetLerpVolume(wantedVolume, {}, {});
}

void AudioCrossfadeHandler::CrossfadeToClip(AudioSourceHandle& handle, const Clip& newAudioClip,
                                            const Clip& oldAudioClip, float wantedVolume) {
  AbortPrevious(handle);
  auto action = std::make_shared<CrossfadeClipAction>(handle, wantedVolume, newAudioClip);
  Actions()[&handle] = action;
  if (newAudioClip == oldAudioClip) {
    action->StartFadeIn();
    return;
  }
  // SetClip returns at once if this clip is already current, as it is when PlayClip passes the
  // clip it has just read, so the sound does not restart.
  handle.SetClip(oldAudioClip);
  if (handle.Volume() >= audibleVolume) {
    action->StartFadeOut(action);
  } else {
    action->StartFadeIn();
  }
}

void AudioCrossfadeHandler::AbortPrevious(AudioSourceHandle& handle) {
  auto found = Actions().find(&handle);
  if (found == Actions().end()) return;
  // Taken out of the map before Abort runs, so code reached from Abort finds no entry for this
  // player; the local pointer keeps the action alive meanwhile.
  const std::shared_ptr<AudioAction> action = std::move(found->second);
  Actions().erase(found);
  action->Abort();
}

void AudioCrossfadeHandler::Forget(const AudioSourceHandle& handle) { Actions().erase(&handle); }

}  // namespace TambleEngine::GraphicalInterface
