/*
 * Keeps the registered look-ups in one function-local static and forwards to them; registering
 * again replaces both at once.
 */
#include "engine_objects/HitLookup.h"

#include <utility>

namespace TambleEngine::DataType {
namespace {

HitLookup::Functions& Registered() {
  static HitLookup::Functions functions;
  return functions;
}

}  // namespace

void HitLookup::Register(Functions functions) { Registered() = std::move(functions); }

Play::Instance* HitLookup::FindInstance(std::uint32_t guid) {
  const auto& find = Registered().findInstance;
  return find ? find(guid) : nullptr;
}

std::optional<HitLookup::Tags> HitLookup::TagsOf(const Play::Instance& instance) {
  const auto& tagsOf = Registered().tagsOf;
  // Calling an empty std::function would throw, so a missing look-up answers with no tags.
  if (!tagsOf) return std::nullopt;
  return tagsOf(instance);
}

}  // namespace TambleEngine::DataType
