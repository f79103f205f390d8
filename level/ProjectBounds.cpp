// The rectangle a level occupies and the frame of corner and border pieces
// around it, with the camera's and the player character's limits that
// follow from it.
#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "engine_objects/Creator.h"
#include "engine_objects/Texture2D.h"
#include "engine_objects/Vector4.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/Debug.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "level/Systems/PlaySystems.h"
#include "level/Tamble.h"

namespace TambleEngine::Play {
namespace {

// These names are lookup keys: with "_Classic" or "_Advanced" appended they name blueprints, and
// with a piece suffix they name the placed frame instances. A change here has to match the names
// stored in the level.
constexpr const char* cornerName = "Standard_Frame_Corner";
constexpr const char* borderName = "Standard_Frame_Border";
constexpr const char* playerName = "Standard_PlatformPlayer";
// The frame stands this far outside the level's rectangle, the camera and
// the player may go twice as far.
constexpr float frameMargin = 2.5f;
constexpr float limitMargin = 5;
// Measured from the positions of the content objects, not from their edges.
constexpr float contentMargin = 50;
// Serves both as the cross scale of a border and as the divisor for its texture repeat.
constexpr float borderWidth = 5;

// Every type other than CLASSIC shares the "Advanced" frame.
std::string Kind(ProjectType type) { return type == ProjectType::CLASSIC ? "Classic" : "Advanced"; }

// Width / height of the sheet's colour texture; none when it has no picture.
std::optional<float> SheetAspect(const Tamble* sheet) {
  // A null sheet, a null texture and a texture of another class all end up as a null pointer here.
  const auto* texture = sheet != nullptr ? dynamic_cast<const DataType::Texture2D*>(sheet->GetColorTexture()) : nullptr;
  if (texture == nullptr || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return std::nullopt;
  // Converting before the division keeps the fraction: 512 by 1024 gives 0.5, where integers would
  // give 0.
  return static_cast<float>(texture->GetWidth()) / static_cast<float>(texture->GetHeight());
}

struct Piece {
  const char* suffix;
  bool border;
  int blueprint;  // 0 corner or border 0, 1 border 1
};

// Corners 0 to 3, then the left, right, top and bottom borders, in the
// order they are made.
constexpr std::array<Piece, 8> pieces = {{{"_0", false, 0},
                                          {"_1", false, 0},
                                          {"_2", false, 0},
                                          {"_3", false, 0},
                                          {"_0_0", true, 0},
                                          {"_0_2", true, 0},
                                          {"_1_1", true, 1},
                                          {"_1_3", true, 1}}};

// The level type is not part of the name, so a lookup finds the piece whichever kind of frame was
// built. The last entry of the table gives "Standard_Frame_Border_1_3".
std::string PieceName(const Piece& piece) { return std::string(piece.border ? borderName : cornerName) + piece.suffix; }

}  // namespace

// Looks at the first active scene only and changes nothing. Both vectors are newly made and owned
// by the caller.
std::pair<std::unique_ptr<DataType::Vector2>, std::unique_ptr<DataType::Vector2>> Project::GetProjectBounds(
    ProjectType type) const {
  auto result = [](float cx, float cy, float ex, float ey) {
    return std::pair(DataType::Creator::Vector2(cx, cy), DataType::Creator::Vector2(ex, ey));
  };
  if (activeSceneList.empty()) return result(0, 0, 0, 0);
  const Scene& scene = *activeSceneList.front();

  if (type == ProjectType::CLASSIC) {
    // Only the first sheet counts, and only its scale is read: the centre is reported as (0, 0)
    // wherever the sheet stands.
    const std::vector<Instance*> sheets = scene.GetInstanceList(TAG::MapObject);
    if (sheets.empty() || sheets.front()->GetGameObject() == nullptr) return result(0, 0, 0, 0);
    const Instance& map = *sheets.front();
    const Blueprint* blueprint = map.GetBlueprint();
    // A sheet without a picture counts as square.
    const float a = SheetAspect(blueprint != nullptr ? blueprint->GetResource<Tamble>() : nullptr).value_or(1.0f);
    float sx = 0, sy = 0, sz = 0;
    map.GetGameObject()->GetScale(sx, sy, sz);
    // The longer side of the picture keeps the full scale and the other shrinks by the aspect.
    // With scale 10 by 10, a = 2 gives half sizes 5 and 2.5, and a = 0.5 gives 2.5 and 5.
    return result(0, 0, (a > 1 ? sx : a * sx) * 0.5f, (a > 1 ? sy / a : sy) * 0.5f);
  }

  float minX = std::numeric_limits<float>::max(), minY = minX;
  // lowest() is the most negative float; min() would be a tiny positive number and hide a level
  // lying wholly at negative coordinates.
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  bool any = false;
  for (const Instance* instance : scene.GetInstanceList(TAG::ContentObject)) {
    if (instance->GetGameObject() == nullptr) continue;
    float x = 0, y = 0, z = 0;
    instance->GetGameObject()->GetPosition(x, y, z);
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    any = true;
  }
  // Without content the widened extremes would stay at the float limits.
  if (!any) return result(0, 0, 0, 0);
  // Widen first, then clip to the allowed area. Content from x = 0 to 100 with limits -40 and 400
  // gives -40 to 150, so the half width is 95 and the centre 55; clipping one side moves the
  // centre.
  const float lowX = std::max(minX - contentMargin, boundsMin->X());
  const float lowY = std::max(minY - contentMargin, boundsMin->Y());
  const float highX = std::min(maxX + contentMargin, boundsMax->X());
  const float highY = std::min(maxY + contentMargin, boundsMax->Y());
  const float ex = (highX - lowX) * 0.5f;
  const float ey = (highY - lowY) * 0.5f;
  return result(lowX + ex, lowY + ey, ex, ey);
}

bool Project::CreateFrameBounds(ProjectType type) {
  Scene* scene = GetResource<Scene>(0);
  const std::string kind = "_" + Kind(type);
  std::array<Blueprint*, 2> blueprints = {nullptr, nullptr};
  Blueprint* corner = FindResourceByName<Blueprint>(cornerName + kind);
  blueprints[0] = FindResourceByName<Blueprint>(borderName + kind + "_0");
  blueprints[1] = FindResourceByName<Blueprint>(borderName + kind + "_1");
  // Everything is looked up before the first piece is made, so a missing blueprint leaves the
  // scene untouched.
  if (scene == nullptr || corner == nullptr || blueprints[0] == nullptr || blueprints[1] == nullptr) {
    Debug::LogWarning(std::string(className) + ".CreateFrameBounds: The level lacks a scene or a standard frame blueprint.");
    return false;
  }
  for (const Piece& piece : pieces) {
    Blueprint& blueprint = piece.border ? *blueprints[piece.blueprint] : *corner;
    // The stored form below is built by hand and carries no blobs, so an empty collection is
    // enough.
    BinaryCollectionArray collection;
    // The instance takes its blueprint's tag: the standard frame blueprints
    // carry neither ContentObject nor MapObject, so the frame changes no bounds.
    const Json stored = {{"blueprint", {{"index", GetIndexOfResource(blueprint)}}},
                         {"gameObject", {{"guid", scene->GenerateGameObjectID()}, {"scale", {{"x", 1}, {"y", 1}, {"z", 1}}}}}};
    // The scene takes ownership and the returned pointer is used from here on. On a null return,
    // pieces made in earlier rounds stay in the scene.
    Instance* instance = scene->AddToInstanceList(std::make_unique<Instance>(*scene));
    if (instance == nullptr) return false;
    instance->Deserialize(stored, collection, Flag::Edit);
    instance->Initialize();
    // UpdateFrameBounds looks the pieces up by this name, so it must come from the same PieceName.
    // The name is set last, once the instance has been read and initialised.
    instance->GetGameObject()->SetName(PieceName(piece));
  }
  return true;
}

void Project::UpdateFrameBounds(const DataType::Vector2& center, const DataType::Vector2& extends, ProjectType type) {
  const float cx = center.X(), cy = center.Y(), ex = extends.X(), ey = extends.Y();
  const bool framed = FindInstance(std::string(cornerName)) != nullptr && FindInstance(std::string(borderName)) != nullptr;
  // Creation runs only when no frame was found; an existing one is just placed again.
  const bool built = framed || CreateFrameBounds(type);

  const std::string sheetName = std::string(borderName) + "_" + Kind(type) + "_0_Tamble";
  // The picture of border sheet 0 sets the proportions for all four borders, including those made
  // from border blueprint 1.
  const std::optional<float> aspect = SheetAspect(FindResourceByName<Tamble>(sheetName));
  if (built && !aspect) {
    Debug::LogWarning(std::string(className) + ".UpdateFrameBounds: No border sheet " + sheetName + " with a picture.");
  }
  std::array<DataType::GameObject*, 8> objects{};
  // Placement is all or nothing: the first piece without a game object ends the search and no
  // piece is moved. The camera and player limits further down are set regardless.
  bool complete = built && aspect.has_value();
  for (std::size_t i = 0; i < pieces.size() && complete; ++i) {
    const Instance* instance = FindInstance(PieceName(pieces[i]));
    objects[i] = instance != nullptr ? instance->GetGameObject() : nullptr;
    complete = objects[i] != nullptr;
  }
  if (complete) {
    const float l = cx - ex - frameMargin, r = cx + ex + frameMargin;
    const float b = cy - ey - frameMargin, t = cy + ey + frameMargin;
    // Length scales of the upright (v) and level (h) borders. With ey = 10 and an aspect of 2, v
    // is 10. The check on the aspect above makes the dereference valid.
    const float v = 2 * ey / *aspect, h = 2 * ex / *aspect;
    // Corners 0..3, then left, right, top and bottom borders.
    const std::array<std::array<float, 2>, 8> scales = {
        {{-6, -6}, {-6, 6}, {6, 6}, {6, -6}, {v, borderWidth}, {v, borderWidth}, {h, borderWidth}, {h, borderWidth}}};
    // Degrees about z for the borders only, hence the index i - 4 below. The corners are turned by
    // the signs of their scales instead, which mirror one picture into four orientations.
    const std::array<float, 4> rotations = {90, -90, 0, 180};
    // Same order as the pieces table; the three arrays and the table must be changed together.
    // Corners lie at z = 1, borders at z = 2.
    const std::array<std::array<float, 3>, 8> positions = {
        {{l, b, 1}, {l, t, 1}, {r, t, 1}, {r, b, 1}, {l, cy, 2}, {r, cy, 2}, {cx, t, 2}, {cx, b, 2}}};
    for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->SetScale(scales[i][0], scales[i][1], 1);
    for (std::size_t i = 4; i < objects.size(); ++i) objects[i]->SetRotation(0, 0, rotations[i - 4]);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      objects[i]->SetPosition(positions[i][0], positions[i][1], positions[i][2]);
    }
    for (std::size_t i = 4; i < objects.size(); ++i) {
      // Indices 4 and 5 are the left and right borders, 6 and 7 the top and bottom. Repeating the
      // texture in step with the length keeps it from stretching: a length of 10 over a width of 5
      // repeats it twice.
      const float length = i < 6 ? v : h;
      objects[i]->SetTextureScaleOffset(*DataType::Creator::Vector4(length / borderWidth, 1, 0, 0));
    }
  }

  // The system pointer is null while the project has no play systems. For cx = 0 and ex = 10 the
  // camera range is -15 to 15, while the frame stands at -12.5 and 12.5.
  if (cameraSystem != nullptr) {
    cameraSystem->SetMapBounds(cx - ex - limitMargin, cx + ex + limitMargin, cy - ey - limitMargin,
                               cy + ey + limitMargin);
  }
  // A level without a player instance, or one whose player has no variable list, skips this. The
  // variables receive the right and top edges as absolute coordinates, not as distances from the
  // centre.
  if (const Instance* player = FindInstance(std::string(playerName)); player != nullptr && player->GetVariableList()) {
    player->GetVariableList()->SetVariable("xLimit", cx + ex + limitMargin);
    player->GetVariableList()->SetVariable("yLimit", cy + ey + limitMargin);
  }
}

}  // namespace TambleEngine::Play
