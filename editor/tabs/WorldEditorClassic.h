// The main editing page of classic projects: the base page over the one
// map object, with the retake-photo button, the draw tool (the map's paint
// and erase mask), colour sampling of a camera map's photo, and the
// editor's bounds and largest zoom fitted to the map on every entry.
#pragma once

#include <vector>

#include "editor/workspace/WorldEditorBase.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

class WorldEditorClassic : public WorldEditorBase {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.Classic.WorldEditorClassic";
  static constexpr const char* stopwatchName = "WorldEditorTab";
  static constexpr const char* noMapScaleText = ": Tried getting scale of map that hasn't been assigned.";
  static constexpr const char* noMapToScaleText = ": Tried scaling a map object that hasn't been assigned.";
  static constexpr float frameDepth = 50.0f;

  Handle<ButtonInterface> backButton;
  Handle<ButtonInterface> retakePhotoButton;

  // The frame bounds: the editor bounds' centre, twice the project's size;
  // the largest zoom 6 + half the map's scale.
  static void UpdateBoundsToMap();
  // The map object's x scale; -1 (logged) without one.
  static float GetMapScale();
  static void SetMapScale(float scale);

  void TakeNewPhoto();
  bool CanColorSample() const override;
  const std::vector<TAG>& GetSelectableTags() override;
  void DecideToolbarButtons() override;
  void GoToCropTab() override;
  void GoToColorSamplingManager() override;
  // Whether the selection is the map object's instance.
  static bool IsMapSelected();

  bool UsedHighlightGeometry() const { return hasPressedHighlightGeometryAfterEntering; }

protected:
  void OnInit() override;
  void OnUnload() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  bool hasPressedHighlightGeometryAfterEntering = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
