/*
 * Routes Current and Install through one shared slot whose default source gives a null sprite, so
 * Current has a source to return even before the front end installs one.
 */
#include "widgets/EquippedAvatarSource.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

class NoPlayer final : public EquippedAvatarSource {
public:
  std::shared_ptr<const Platform::UI::Sprite> EquippedAvatarSprite() const override { return nullptr; }
};

ServiceSlot<EquippedAvatarSource>& Slot() { return SlotWithDefault<EquippedAvatarSource, NoPlayer>(); }

}  // namespace

const EquippedAvatarSource& EquippedAvatarSource::Current() { return Slot().Get(); }
void EquippedAvatarSource::Install(std::unique_ptr<EquippedAvatarSource> source) { Slot().Set(std::move(source)); }

}  // namespace TambleEngine::GraphicalInterface
