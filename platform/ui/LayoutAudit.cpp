#include "platform/ui/LayoutAudit.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/internal/CanvasWalk.h"

#include <algorithm>
#include <optional>

namespace Platform::UI {
namespace {

// Below this opacity a widget hides nothing, and a label shows nothing.
constexpr float kVisibleAlpha = 0.25f;
// Rounding of the canvas scale may cost a pixel either way.
constexpr int kSlackPixels = 1;

struct Drawn {
  Graphic* graphic = nullptr;
  Rect box;                  // screen pixels, y up
  std::optional<Rect> clip;  // the mask it is drawn through, if any
  float alpha = 0.0f;
  Vector2 size;  // canvas units
};

std::string PathOf(const Engine::SceneObject& object) {
  std::string path = object.Name();
  for (const Engine::SceneObject* parent = object.Parent(); parent; parent = parent->Parent()) {
    path = parent->Name() + "/" + path;
  }
  return path;
}

bool IsAncestorOrSelf(const Engine::SceneObject& ancestor, const Engine::SceneObject& object) {
  for (const Engine::SceneObject* at = &object; at; at = at->Parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

bool DrawsSomething(const Drawn& drawn) {
  if (dynamic_cast<const InvisibleGraphic*>(drawn.graphic)) return false;
  if (const auto* label = dynamic_cast<const Label*>(drawn.graphic); label && label->Text().empty()) return false;
  return drawn.alpha * drawn.graphic->GetColor().a >= kVisibleAlpha && drawn.box.width > 0 && drawn.box.height > 0;
}

std::vector<Drawn> DrawnInOrder() {
  std::vector<Drawn> drawn;
  for (Canvas* canvas : Canvas::SortingCanvasesInDrawOrder()) {
    internal::CanvasWalk::Run(*canvas, [&](const internal::GraphicVisit& visit) {
      const Rect box = visit.placement->world.Bounds(visit.placement->LocalRect());
      drawn.push_back({visit.graphic, box, *visit.clip, visit.alpha, visit.placement->size});
    });
  }
  return drawn;
}

// Where the glyphs are, in screen pixels, y up.
std::optional<Rect> InkBox(const Rect& box, const TextLayout& layout) {
  std::optional<Rect> ink;
  for (const TextLine& line : layout.lines) {
    if (line.width <= 0) continue;
    const Rect area{box.x + static_cast<float>(line.x), box.y + box.height - static_cast<float>(line.top + line.height),
                    static_cast<float>(line.width), static_cast<float>(line.height)};
    if (!ink) {
      ink = area;
    } else {
      const float left = std::min(ink->x, area.x);
      const float bottom = std::min(ink->y, area.y);
      const float right = std::max(ink->x + ink->width, area.x + area.width);
      const float top = std::max(ink->y + ink->height, area.y + area.height);
      ink = Rect{left, bottom, right - left, top - bottom};
    }
  }
  return ink;
}

float Area(const std::optional<Rect>& rect) { return rect ? rect->width * rect->height : 0.0f; }

std::optional<Rect> Clipped(const std::optional<Rect>& area, const std::optional<Rect>& clip) {
  if (!area || !clip) return area;
  return area->Intersect(*clip);
}

// What a drawn graphic hides of the screen: a label only its glyphs, and
// nothing outside its mask.
std::optional<Rect> Shown(const Drawn& drawn) {
  std::optional<Rect> area = drawn.box;
  if (const auto* label = dynamic_cast<const Label*>(drawn.graphic))
    area = InkBox(drawn.box, label->LayoutIn(drawn.size));
  return Clipped(area, drawn.clip);
}

}  // namespace

std::vector<LayoutProblem> LayoutAudit::Run() {
  const std::vector<Drawn> drawn = DrawnInOrder();
  const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  const auto isBackdrop = [&](const Drawn& d) {
    const std::optional<Rect> shown = Clipped(d.box, d.clip);
    return DrawsSomething(d) && shown && shown->width >= screen.width && shown->height >= screen.height;
  };
  std::vector<LayoutProblem> problems;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    auto* label = dynamic_cast<Label*>(drawn[i].graphic);
    if (!label || !DrawsSomething(drawn[i])) continue;
    // Behind a later backdrop over the whole screen (a dialog's shade, another page) it is not on show.
    const auto later = drawn.begin() + static_cast<std::ptrdiff_t>(i) + 1;
    if (std::any_of(later, drawn.end(), isBackdrop)) continue;
    const Engine::SceneObject& object = label->GetSceneObject();
    const auto report = [&](std::string problem) {
      problems.push_back({PathOf(object), label->Text(), std::move(problem)});
    };
    const TextLayout layout = label->LayoutIn(drawn[i].size);
    const TextSettings& box = layout.settings;
    if (box.wordWrap && layout.widestWord > box.width + kSlackPixels) {
      report("breaks a word");
    } else if (layout.contentWidth > box.width + kSlackPixels || layout.contentHeight > box.height + kSlackPixels) {
      report("overflows its box");
    }
    // What its scroll view shows of it: a label scrolled out of view is not on show.
    const std::optional<Rect> ink = Clipped(InkBox(drawn[i].box, layout), drawn[i].clip);
    if (Area(ink) < 1.0f) continue;
    // Wholly beyond the screen's edge (a button slid away with its panel) it is not on show either.
    const float onScreen = Area(ink->Intersect(screen));
    if (onScreen < 1.0f) continue;
    if (onScreen + 1.0f < Area(ink)) report("off screen");
    for (auto over = later; over != drawn.end(); ++over) {
      if (!DrawsSomething(*over) || IsAncestorOrSelf(object, over->graphic->GetSceneObject())) continue;
      const std::optional<Rect> shown = Shown(*over);
      if (shown && Area(ink->Intersect(*shown)) > 0.1f * Area(ink)) {
        report("covered by " + PathOf(over->graphic->GetSceneObject()));
        break;
      }
    }
  }
  return problems;
}

}  // namespace Platform::UI
