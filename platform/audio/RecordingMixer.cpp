/*
 * Turns mixer calls into a list of timed events that can be inspected afterwards. The last known
 * state of a source is kept under its address, and an update is compared with it to decide whether
 * a clip stopped, started or did both. One-shots go straight into the list and leave that state
 * alone. Queries go by object name, not by address.
 */
#include "platform/audio/RecordingMixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"

namespace Platform::Audio {
namespace {

std::string NameOf(const std::shared_ptr<AudioClip>& clip) { return clip ? clip->Name() : std::string(); }

}  // namespace

void RecordingMixer::PlayOneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  events_.push_back({Kind::OneShot, source.GetSceneObject().Name(), NameOf(clip), Engine::Clock::Time(), volumeScale});
}

void RecordingMixer::UpdateSource(const AudioSource& source) {
  Tracked& tracked = sources_[&source];
  tracked.name = source.GetSceneObject().Name();
  const std::string clip = NameOf(source.Clip());
  const bool audible = source.IsAudible();
  const bool restarted = source.PlayCount() != tracked.playCount || clip != tracked.voice.clip;
  // Stop is noted before Start, with the old clip and volume: a play count going from 1 to 2 while
  // audible gives a Stop and then a Start, whereas a mere volume change gives neither.
  if (tracked.voice.audible && (!audible || restarted)) {
    events_.push_back({Kind::Stop, tracked.name, tracked.voice.clip, Engine::Clock::Time(), tracked.voice.volume});
  }
  if (audible && (!tracked.voice.audible || restarted)) {
    events_.push_back({Kind::Start, tracked.name, clip, Engine::Clock::Time(), source.Volume()});
  }
  tracked.voice = {clip, source.Volume(), audible};
  tracked.playCount = source.PlayCount();
}

void RecordingMixer::RemoveSource(const AudioSource& source) { sources_.erase(&source); }

std::vector<RecordingMixer::Event> RecordingMixer::EventsOf(Kind kind, const std::string& source) const {
  std::vector<Event> found;
  for (const Event& event : events_) {
    if (event.kind == kind && event.source == source) found.push_back(event);
  }
  return found;
}

RecordingMixer::Voice RecordingMixer::VoiceOf(const std::string& source) const {
  for (const auto& [pointer, tracked] : sources_) {
    if (tracked.name == source) return tracked.voice;
  }
  return {};
}

}  // namespace Platform::Audio
