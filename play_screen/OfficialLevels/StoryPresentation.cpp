/*
 * Builds the scene objects for one level's entry in the presentation JSON, under a single root.
 * Speakers come first and are kept by name in a map, because each mover then looks up the speaker
 * whose area drives it. The helpers check values as they read them and throw on a wrong one; Build
 * catches that, logs it and destroys the root, so a level gets its whole presentation or none.
 * Once built, the parts work without this code: a player entering a speaker's area makes the
 * mover's callback play its next pose.
 */
#include "play_screen/OfficialLevels/StoryPresentation.h"

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Debug.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/SpeechBubble.h"
#include "play_screen/OfficialLevels/SpeechBubbleClient.h"
#include "play_screen/OfficialLevels/TransformSequence.h"
#include "play_screen/OfficialLevels/TriggerClient.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {
namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vec3;
using json = nlohmann::json;

// The range is checked on the double, before narrowing, so the float never holds an infinity or a
// magnitude above one million. `what` names the value in the thrown message.
float Number(const json& value, const std::string& what) {
  if (!value.is_number()) throw std::runtime_error(what + " is not a number");
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > 1e6) throw std::runtime_error(what + " is out of range");
  return static_cast<float>(number);
}

float Positive(const json& value, const std::string& what) {
  const float number = Number(value, what);
  if (!(number > 0)) throw std::runtime_error(what + " is not above 0");
  return number;
}

// Two or three numbers; a missing third is `z`.
Vec3 Vector(const json& value, const std::string& what, float z) {
  if (!value.is_array() || value.size() < 2 || value.size() > 3)
    throw std::runtime_error(what + " is not two or three numbers");
  // [3, 4] with z = 1 gives (3, 4, 1), which is what a mover's scale asks for; with z = 0 its
  // depth would collapse.
  return {Number(value[0], what), Number(value[1], what), value.size() == 3 ? Number(value[2], what) : z};
}

Platform::UI::SpeechBubbleStyle Style(const json& value) {
  // A value that is not a string becomes an empty name, matches no style and ends in the throw
  // below.
  const std::string name = value.is_string() ? value.get<std::string>() : std::string();
  if (name == "Normal") return Platform::UI::SpeechBubbleStyle::Normal;
  if (name == "Serious") return Platform::UI::SpeechBubbleStyle::Serious;
  if (name == "Thought") return Platform::UI::SpeechBubbleStyle::Thought;
  throw std::runtime_error("a line's style is not Normal, Serious or Thought");
}

std::string Name(const json& entry) {
  // at() throws when the key is missing; the library's exceptions derive from std::exception, so
  // Build reports them like the ones thrown here.
  const json& name = entry.at("name");
  if (!name.is_string() || name.get<std::string>().empty()) throw std::runtime_error("an object has no name");
  return name.get<std::string>();
}

SceneObject& Placed(const std::string& name, SceneObject& parent, Vec3 position) {
  SceneObject& object = *SceneObject::Create(name, &parent);
  object.AddComponent<Transform>().SetLocalPosition(position);
  return object;
}

// The speaker and its area: the trigger client is built first, so the
// speech-bubble client finds it when it is created.
TriggerClient& BuildSpeaker(const json& entry, SceneObject& root) {
  const std::string name = Name(entry);
  SceneObject& speaker = Placed(name, root, Vector(entry.at("position"), name + "'s position", 0));
  const Vec3 size = Vector(entry.at("trigger"), name + "'s trigger", 0);
  // Only width and height shape the flat box; a third number is accepted but not used.
  if (!(size.x > 0 && size.y > 0)) throw std::runtime_error(name + "'s trigger has no area");
  SceneObject& area = Placed(name + " Trigger", speaker, {});
  area.AddComponent<Platform::Physics::Rigidbody2D>().SetType(Platform::Physics::BodyType::Static);
  auto& box = area.AddComponent<Platform::Physics::BoxCollider2D>();
  box.SetSize({size.x, size.y});
  box.SetTrigger(true);
  // Added after the box, because the client's Awake looks for a collider on this object to listen
  // to and would find none before.
  TriggerClient& trigger = area.AddComponent<TriggerClient>();
  std::vector<SpeechBubbleClient::Line> lines;
  for (const json& line : entry.at("lines")) {
    const json& text = line.at("text");
    if (!text.is_string() || text.get<std::string>().empty()) throw std::runtime_error(name + " has an empty line");
    lines.push_back(
        {text.get<std::string>(), Style(line.at("style")), Positive(line.at("duration"), name + "'s line duration")});
  }
  if (lines.empty()) throw std::runtime_error(name + " has no lines");
  auto& client = speaker.AddComponent<SpeechBubbleClient>();
  client.lines = std::move(lines);
  // Optional, 2 when left out. It goes through Number rather than Positive, so a cooldown of 0 is
  // accepted.
  client.cooldownDuration = Number(entry.value("cooldown", json(2.0)), name + "'s cooldown");
  // value() returns a copy; binding it to the const reference keeps it alive to the end of the
  // function.
  const json& once = entry.value("triggerOnce", json(false));
  if (!once.is_boolean()) throw std::runtime_error(name + "'s triggerOnce is not true or false");
  client.triggerOnce = once.get<bool>();
  return trigger;
}

void BuildMover(const json& entry, SceneObject& root, const std::map<std::string, TriggerClient*>& speakers) {
  const std::string name = Name(entry);
  SceneObject& mover = Placed(name, root, Vector(entry.at("position"), name + "'s position", 0));
  auto& sequence = mover.AddComponent<TransformSequence>();
  for (const json& pose : entry.at("sequences")) {
    // All four fields are required. Position and rotation may leave out the third number for 0,
    // scale for 1.
    sequence.sequences.push_back(
        {Vector(pose.at("position"), name + "'s pose", 0), Vector(pose.at("rotation"), name + "'s rotation", 0),
         Vector(pose.at("scale"), name + "'s scale", 1), Positive(pose.at("time"), name + "'s pose time")});
  }
  if (sequence.sequences.empty()) throw std::runtime_error(name + " has no poses");
  const json& on = entry.at("playOnEnter");
  // A value that is not a string is treated as an unknown name: both give the end iterator and
  // then the throw.
  const auto speaker = on.is_string() ? speakers.find(on.get<std::string>()) : speakers.end();
  if (speaker == speakers.end()) throw std::runtime_error(name + " plays on the enter of no speaker of the level");
  // Each visit of the speaker's area moves it on to the next pose, the last
  // one staying.
  const Platform::Engine::Handle<TransformSequence> moved(&sequence);
  // Shared, so that copies of the callback advance one counter. With three poses the visits play
  // 0, 1 and 2; the fourth finds 3, which equals GetCount(), and does nothing.
  auto next = std::make_shared<int>(0);
  speaker->second->SubscribeOnTriggerEnter2D([moved, next](Platform::Physics::Collider2D*) {
    TransformSequence* target = moved.Get();
    if (target == nullptr || *next >= target->GetCount()) return;
    target->Play((*next)++);
  });
}

}  // namespace

std::filesystem::path StoryPresentation::ShippedFile() {
  return Platform::Engine::Application::StreamingAssetsPath() / "story" / "presentation.json";
}

SceneObject* StoryPresentation::Build(const std::filesystem::path& file, const std::string& levelUuid) {
  const auto text = Platform::Engine::AtomicFile::Read(file);
  if (!text) {
    Debug::LogError(std::string(className) + ": The story levels' presentation cannot be read; none is shown.");
    return nullptr;
  }
  // With exceptions switched off, a syntax error yields a discarded value, which is not an object
  // and so is reported below.
  const json all = json::parse(*text, nullptr, false);
  if (!all.is_object()) {
    Debug::LogError(std::string(className) + ": The story levels' presentation is not a JSON object; none is shown.");
    return nullptr;
  }
  const auto level = all.find(levelUuid);
  // A level without an entry is an ordinary case, so nothing is logged.
  if (level == all.end()) return nullptr;
  SceneObject* root = SceneObject::Create(rootName);
  root->AddComponent<Transform>();
  try {
    if (!level->is_object()) throw std::runtime_error("the entry is not an object");
    std::map<std::string, TriggerClient*> speakers;
    for (const json& speaker : level->value("speakers", json::array())) {
      TriggerClient& trigger = BuildSpeaker(speaker, *root);
      // emplace keeps the first speaker and returns false for a repeated name; a mover could not
      // tell the two apart, so the whole build fails.
      if (!speakers.emplace(Name(speaker), &trigger).second)
        throw std::runtime_error("two speakers are named " + Name(speaker));
    }
    // Runs after the speaker loop, so a mover can name a speaker from anywhere in the list.
    for (const json& mover : level->value("movers", json::array())) BuildMover(mover, *root, speakers);
  } catch (const std::exception& failure) {
    Debug::LogError(std::string(className) + ": The presentation of " + levelUuid + " is not shown: " + failure.what());
    Platform::Engine::World::DestroyImmediate(root);
    return nullptr;
  }
  // Added only once the build has succeeded. It hangs on the root, so it goes when the
  // presentation is destroyed.
  if (Platform::UI::SpeechBubbleManager::Instance() == nullptr) root->AddComponent<Platform::UI::SpeechBubbleManager>();
  return root;
}

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
