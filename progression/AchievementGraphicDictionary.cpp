/*
 * Draws a badge for each achievement it is given and keeps it, inactive, in a map by id. AddBadges
 * registers a template that draws the badge, makes one instance under this manager and stores its
 * component with the template's path, from which copies can be made. GetAchievementGraphic then
 * only looks in the map, so the badges must have been added first. Instance finds the manager and
 * remembers it.
 */
#include "progression/AchievementGraphicDictionary.h"

#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {
namespace {

namespace UI = Platform::UI;

// Badge colours by the family of the id (its hundreds): wins, stars, classics, creating, ...
constexpr UI::Color families[] = {UI::Palette::Accent,         {0.98f, 0.76f, 0.18f, 1.0f}, UI::Palette::Success,
                                  {0.30f, 0.55f, 0.85f, 1.0f}, {0.62f, 0.40f, 0.80f, 1.0f}, UI::Palette::Danger};

void DrawBadge(Platform::Engine::SceneObject& root, int id, const std::string& mark) {
  UI::RectTransform::Of(root).SetSizeDelta(
      {AchievementGraphicDictionary::badgeSize, AchievementGraphicDictionary::badgeSize});
  const UI::Color color = families[static_cast<std::size_t>((id / 10) % std::size(families))];
  UI::Image& disc = UI::Controls::CreateImage(root, "Disc", UI::BuiltinSprites::Circle(), color);
  disc.SetRaycastTarget(false);
  UI::RectTransform::Of(disc.GetSceneObject()).Stretch();
  UI::Image& ring = UI::Controls::CreateImage(root, "Ring", UI::BuiltinSprites::Ring(), UI::Palette::Ink);
  ring.SetRaycastTarget(false);
  UI::RectTransform::Of(ring.GetSceneObject()).Stretch({4, 4}, {4, 4});
  UI::Label& label = UI::Controls::CreateLabel(root, "Mark", mark, 40.0f, UI::Palette::TextOnDark);
  label.SetStyle(UI::FontStyle::Bold);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  // A long mark such as "10000" may shrink from 40 to fit, but not below 14.
  label.SetAutoSize(true, 14.0f, 40.0f);
  label.SetRaycastTarget(false);
  UI::RectTransform::Of(label.GetSceneObject()).Stretch({12, 12}, {12, 12});
}

// The goal when it counts, else the title's first letter.
std::string MarkOf(const Achievement& achievement) {
  // The special text wins over both other choices. Without it a goal of 50 gives "50", a goal of 1
  // titled "Winner" gives "W", and an empty title gives "!".
  if (achievement.progress.special) return *achievement.progress.special;
  if (achievement.progress.goal > 1) return std::to_string(achievement.progress.goal);
  return achievement.title.empty() ? std::string("!") : achievement.title.substr(0, 1);
}

}  // namespace

Platform::Engine::Handle<AchievementGraphicDictionary> AchievementGraphicDictionary::instance;

AchievementGraphicDictionary* AchievementGraphicDictionary::Find() {
  for (ScenePersistentObject* manager : ScenePersistent::ChildrenObjects())
    if (auto* dictionary = dynamic_cast<AchievementGraphicDictionary*>(manager)) return dictionary;
  // Before the host is adopted (start-up, tests) the scene still holds it.
  return Platform::Engine::World::FindComponent<AchievementGraphicDictionary>(true);
}

AchievementGraphicDictionary* AchievementGraphicDictionary::Instance() {
  // The handle turns empty when the dictionary is destroyed, so the next call searches again. A
  // failed search is not remembered either, and callers get null after the log.
  if (!instance) instance = Platform::Engine::Handle<AchievementGraphicDictionary>(Find());
  if (!instance)
    Debug::LogError(std::string(className) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  return instance.Get();
}

AchievementGraphic* AchievementGraphicDictionary::GetAchievementGraphic(int id) {
  const auto found = achievementGraphicDictionary.find(id);
  // An entry that holds null is treated like a missing id, so the caller gets either a usable
  // badge or null with an error logged.
  if (found != achievementGraphicDictionary.end() && found->second) return found->second;
  Debug::LogError(std::string(className) +
                  ": Tried getting achievement graphic but didn't find it. Make sure it exists in the dictionary. (" +
                  std::to_string(id) + ", " + ")");
  return nullptr;
}

std::string AchievementGraphicDictionary::BadgeTemplate(int id) { return "Badges/Achievement" + std::to_string(id); }

void AchievementGraphicDictionary::AddBadges(const std::vector<Achievement*>& achievements) {
  for (const Achievement* achievement : achievements) {
    // Makes repeated calls harmless: a known id keeps its first badge and its mark, even if the
    // definition passed now differs.
    if (achievementGraphicDictionary.contains(achievement->id)) continue;
    const int id = achievement->id;
    const std::string mark = MarkOf(*achievement);
    const std::string path = BadgeTemplate(id);
    // The id and the mark are captured by value because the template is drawn again for later
    // copies, when the achievement passed here may be gone.
    Platform::Engine::Templates::Register(
        path, [id, mark](Platform::Engine::SceneObject& root) { DrawBadge(root, id, mark); });
    Platform::Engine::SceneObject* badge = Platform::Engine::Templates::Instantiate(path, &GetSceneObject());
    // Without an instance no entry is stored, so a later call tries this id again.
    if (!badge) continue;
    // The kept badge is only a source and stays hidden; what the player sees are copies.
    badge->SetActive(false);
    // The component is added to this instance and not by DrawBadge, so a fresh instance of the
    // template does not bring one along.
    auto& graphic = badge->AddComponent<AchievementGraphic>();
    graphic.templatePath = path;
    achievementGraphicDictionary[id] = &graphic;
  }
}

}  // namespace TambleEngine::GraphicalInterface
