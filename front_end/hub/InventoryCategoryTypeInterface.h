// The button of one skin category in the shop: "SELECTED" or "UNSELECTED"
// as its custom highlight, and "NEWREWARD" while the category holds a new
// item. Main thread only.
#pragma once

#include "foundation/TypeName.h"
#include "widgets/FrontEndCards.h"

namespace TambleEngine::GraphicalInterface::Shop {

class InventoryCategoryTypeInterface final : public GraphicalInterface::InventoryCategoryTypeInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Shop::InventoryCategoryTypeInterface>();
  static constexpr const char* selectedKey = "SELECTED";
  static constexpr const char* unselectedKey = "UNSELECTED";
  static constexpr const char* newRewardKey = "NEWREWARD";

  std::string ClassName() const override { return className; }
  void SetSelected(bool selected) override {
    SetCustomHighlightActive(selected, selectedKey, false);
    SetCustomHighlightActive(!selected, unselectedKey, false);
  }
  void SetNewReward(bool highlight) override { SetCustomHighlightActive(highlight, newRewardKey, false); }
};

}  // namespace TambleEngine::GraphicalInterface::Shop
