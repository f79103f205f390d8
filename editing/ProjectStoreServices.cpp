/*
 * Provides the defaults that answer until a layer installs its own services, and the access to
 * whichever is in place. Current and Install must name the same interface and default in
 * SlotWithDefault, as that pair selects the slot they share.
 */
#include "editing/ProjectStoreServices.h"

#include <utility>

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

// Queries give false or empty results and removals do nothing, so callers can use Current without
// first asking whether a service was installed.
class NoUser final : public StoreUserServices {
public:
  bool HasUser() const override { return false; }
  std::vector<std::string> GetLevelReferenceNameList() const override { return {}; }
  std::string GetLevelUUID(const std::string&) const override { return {}; }
  void RemoveCreation(const std::string&) override {}
  void RemoveLevel(const std::string&) override {}
};

class NoEditor final : public EditorAnalyticsValues {
public:
  float AssetValue() const override { return 0.0f; }
  int GetEditorEnterCount(const Edit::Project&) const override { return 0; }
};

}  // namespace

StoreUserServices& StoreUserServices::Current() { return SlotWithDefault<StoreUserServices, NoUser>().Get(); }

void StoreUserServices::Install(std::unique_ptr<StoreUserServices> services) {
  SlotWithDefault<StoreUserServices, NoUser>().Set(std::move(services));
}

const EditorAnalyticsValues& EditorAnalyticsValues::Current() {
  return SlotWithDefault<EditorAnalyticsValues, NoEditor>().Get();
}

void EditorAnalyticsValues::Install(std::unique_ptr<EditorAnalyticsValues> values) {
  SlotWithDefault<EditorAnalyticsValues, NoEditor>().Set(std::move(values));
}

}  // namespace TambleEngine::GraphicalInterface::Editor
