#include "widgets/ShelfServices.h"

#include <utility>

namespace TambleEngine::GraphicalInterface {
namespace {

class NoShelfServices final : public ShelfServices {
public:
  Platform::UI::Color GetTagColor(std::int32_t) const override { return Platform::UI::Color::White(); }
  bool IsLocked(const std::string&) const override { return false; }
  std::optional<std::string> GetLockedInformation(const std::string&) const override { return std::nullopt; }
  void DisplayDialog(const std::string&, const std::string&, BubblePosition, std::shared_ptr<Platform::Render::Texture>,
                     BubbleType) override {}
  std::vector<std::shared_ptr<const Shelf::ResourceView>> EditingProjectBlueprints(std::int32_t) const override {
    return {};
  }
};

std::unique_ptr<ShelfServices>& Slot() {
  static std::unique_ptr<ShelfServices> services = std::make_unique<NoShelfServices>();
  return services;
}

}  // namespace

ShelfServices& ShelfServices::Current() { return *Slot(); }

void ShelfServices::Install(std::unique_ptr<ShelfServices> services) {
  Slot() = services ? std::move(services) : std::make_unique<NoShelfServices>();
}

}  // namespace TambleEngine::GraphicalInterface
