/*
 * Reads and writes the layer's name straight through the text field, keeping no copy of its own.
 */
#include "widgets/ShelfInterface.h"

namespace TambleEngine::GraphicalInterface {

std::string ShelfInterface::Name() const { return nameInputField ? nameInputField->Text() : std::string(); }

void ShelfInterface::SetName(const std::string& value) {
  if (nameInputField) nameInputField->SetText(value);
}

}  // namespace TambleEngine::GraphicalInterface
