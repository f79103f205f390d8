// What the colour-sampling page needs of the editor: the type of the active
// editor (EditorManager::GetEditorType), which picks the confirmation rules.
// The editor installs its own; until then the advanced editor's rules hold,
// as for the new-blueprint wizard it opens from. Main thread only.
#pragma once

#include <memory>

namespace TambleEngine::GraphicalInterface::Editor {

class ColorSamplingEditorType {
public:
  // As the editor numbers its types.
  enum class EditorType { Classic = 0, Advanced = 1 };

  virtual ~ColorSamplingEditorType() = default;
  virtual EditorType GetEditorType() const = 0;

  static const ColorSamplingEditorType& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<ColorSamplingEditorType> source);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
