/*
 * Holds the one replaceable source of the editor type: Current reads the slot, Install fills it,
 * and until something else is installed the slot's default answers Advanced, which selects the
 * page's looser confirmation rules.
 */
#include "photo/pages/ColorSamplingEditorType.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

class AdvancedEditor final : public ColorSamplingEditorType {
public:
  EditorType GetEditorType() const override { return EditorType::Advanced; }
};

ServiceSlot<ColorSamplingEditorType>& Slot() { return SlotWithDefault<ColorSamplingEditorType, AdvancedEditor>(); }

}  // namespace

const ColorSamplingEditorType& ColorSamplingEditorType::Current() { return Slot().Get(); }

void ColorSamplingEditorType::Install(std::unique_ptr<ColorSamplingEditorType> source) {
  Slot().Set(std::move(source));
}

}  // namespace TambleEngine::GraphicalInterface::Editor
