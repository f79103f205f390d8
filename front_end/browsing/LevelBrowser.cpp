#include "front_end/browsing/LevelBrowser.h"

#include <utility>

namespace TambleEngine::GraphicalInterface {

BaseMetaData::List LevelBrowser::GetCurrentLevelList() {
  if (!currentLevelList) return {};
  return BaseMetaData::List(currentLevelList->begin(), currentLevelList->end());
}

void LevelBrowser::SetYieldBrowser(bool yield) { yieldBrowser = yield; }

void LevelBrowser::ResetForTests() {
  currentLevelList = nullptr;
  yieldBrowser = false;
  positivePageDirection = true;
}

void LevelBrowser::Set(std::optional<int> pageNr, std::optional<OrderBy> orderBy, std::optional<std::string> searchText,
                       bool, std::shared_ptr<const SharedLevel> levelInfo) {
  if (pageNr) search.PageNr = *pageNr;
  if (orderBy) search.OrderBy = *orderBy;
  if (searchText) search.SetSearchText(*searchText);
  search.LevelInfo = std::move(levelInfo);
}

void LevelBrowser::GetLevelListCallback(const LevelList& list) {
  currentLevelList = std::make_shared<const LevelList>(list);
}

void LevelBrowser::ClearShelf() { currentLevelList = nullptr; }

void LevelBrowser::OnInit() { UIObject::OnInit(); }
void LevelBrowser::OnInitPage() { UIObject::OnInitPage(); }
void LevelBrowser::OnEnter() { UIObject::OnEnter(); }
void LevelBrowser::OnLeave(UIObject* nextUIObject) { UIObject::OnLeave(nextUIObject); }
void LevelBrowser::OnUnload() { UIObject::OnUnload(); }

}  // namespace TambleEngine::GraphicalInterface
