// A mixer that plays nothing and notes what would sound: every one-shot and
// every start and stop of a source's clip, at which game time and at which
// volume, plus each source's current voice. For tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"

namespace Platform::Audio {

class RecordingMixer final : public Mixer {
public:
  enum class Kind { OneShot, Start, Stop };
  struct Event {
    Kind kind;
    std::string source;  // the source's object name
    std::string clip;
    double time;  // game time
    // One-shots: the scale the caller gave (the source's volume apart);
    // starts: the source's volume.
    float volume;
  };
  struct Voice {
    std::string clip;
    float volume = 0;
    bool audible = false;
  };

  void PlayOneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale) override;
  void UpdateSource(const AudioSource& source) override;
  void RemoveSource(const AudioSource& source) override;

  const std::vector<Event>& Events() const { return events_; }
  // The events of one kind on the source with that object name.
  std::vector<Event> EventsOf(Kind kind, const std::string& source) const;
  void ClearEvents() { events_.clear(); }
  // The voice of the live source with that object name (an empty one when unknown).
  Voice VoiceOf(const std::string& source) const;

private:
  struct Tracked {
    std::string name;
    Voice voice;
    unsigned long long playCount = 0;
  };
  std::vector<Event> events_;
  std::map<const AudioSource*, Tracked> sources_;
};

}  // namespace Platform::Audio
