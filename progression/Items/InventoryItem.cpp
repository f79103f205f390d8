/*
 * Turns a catalog record into an inventory item: the record names an asset path, the store loads
 * the item there, and SetItemData fills it from the record. CreateInventoryItem does this at once
 * or, when async, through a coroutine that delivers a frame later. A record without a path throws,
 * while a path the store has nothing for reaches the callback as a null item.
 */
#include "progression/Items/InventoryItem.h"

#include <stdexcept>
#include <typeinfo>

#include "platform/engine/Routine.h"
#include "progression/Items/ItemAssetStore.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::Items {
namespace {

// The pointer goes into the record, so it must not outlive it.
const Json* CustomData(const Json& record) {
  if (!record.is_object()) return nullptr;
  const auto found = record.find("CustomData");
  if (found == record.end() || !found->is_object()) return nullptr;
  return &*found;
}

std::int32_t IntOr(const Json& record, const char* name, std::int32_t fallback) {
  const auto found = record.find(name);
  if (found == record.end() || !found->is_number_integer()) return fallback;
  return found->get<std::int32_t>();
}

}  // namespace

std::string InventoryItem::GetItemDataPath(const Json& record) {
  if (const Json* custom = CustomData(record); custom && !custom->empty()) {
    const auto asset = custom->find("asset");
    if (asset != custom->end() && asset->is_string() && !asset->get<std::string>().empty()) {
      return asset->get<std::string>();
    }
  }
  throw std::runtime_error("TambleEngine.Items.InventoryItem.GetItemDataPath: Unable to create inventory item.");
}

std::shared_ptr<InventoryItem> InventoryItem::LoadAsset(const std::string& path) {
  std::shared_ptr<BaseCatalogItem> asset = ItemAssetStore::Load(path);
  if (!asset) return nullptr;
  auto item = std::dynamic_pointer_cast<InventoryItem>(asset);
  // An asset of another type is an error, unlike a missing one, which gives null.
  if (!item) throw std::bad_cast();
  return item;
}

void InventoryItem::SetItemData(InventoryItem* item, const Json& record) {
  if (!item) return;
  // The loaded asset may bring its own description; clearing it first leaves it empty when the
  // record has no "desc".
  item->itemDescription.clear();
  if (const Json* custom = CustomData(record)) {
    const auto desc = custom->find("desc");
    if (desc != custom->end() && desc->is_string()) item->itemDescription = desc->get<std::string>();
  }
  const auto type = record.find("Type");
  const bool currency = type != record.end() && type->is_string() && *type == "CURRENCY";
  // Only a currency takes its maximum from the record; for other items maxAmount stays as the
  // asset had it.
  if (currency) {
    item->initialAmount = IntOr(record, "Initial", 0);
    item->maxAmount = IntOr(record, "Max", 0);
  } else {
    item->initialAmount = IntOr(record, "InitialAllocation", 0);
  }
  item->CatalogData = record;
}

void InventoryItem::CreateInventoryItem(const Json& record, Callback callback, bool async, ErrorCallback onError) {
  if (async) {
    GraphicalInterface::Utility::Coroutine::SafeStartCoroutine(
        CreateInventoryItemIE(record, std::move(callback), std::move(onError)), true);
    return;
  }
  std::shared_ptr<InventoryItem> item = LoadAsset(GetItemDataPath(record));
  SetItemData(item.get(), record);
  if (callback) callback(item);
}

// The record is taken by value because the body runs on after the caller has returned, when a
// reference could dangle.
Platform::Engine::Routine InventoryItem::CreateInventoryItemIE(Json record, Callback callback, ErrorCallback onError) {
  // The store reads its data files on first use; later loads of a path
  // are lookups. Either way the result comes a frame later, as a resource
  // load's would.
  co_await Platform::Engine::NextFrame();
  std::shared_ptr<InventoryItem> item;
  try {
    item = LoadAsset(GetItemDataPath(record));
  } catch (...) {
    // Without an error callback the exception leaves the coroutine. The item callback is called
    // outside the try, so its own exceptions are not reported as a failed load.
    if (!onError) throw;
    onError(std::current_exception());
    co_return;
  }
  SetItemData(item.get(), record);
  if (callback) callback(item);
}

}  // namespace TambleEngine::Items
