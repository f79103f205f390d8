/*
 * Keeps a behaviour's scripts as layers under integer keys and turns them into running scripts for
 * game objects. A stored document is checked against the limits and read into layers of script
 * handles; initialisation then subscribes the behaviour to those scripts, so that a change in one
 * is passed on as its own. CompileScripts resolves a layer's handles and compiles each script for
 * the object given. The layers are a plain list searched by key, so they keep the order they were
 * added in. Clear has to run before destruction.
 */
#include "level/Behavior.h"

#include <algorithm>
#include <charconv>

#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/LevelDocument.h"
#include "level/LevelFormatError.h"
#include "level/LevelLimits.h"
#include "level/Project.h"
#include "level/ScriptData.h"

namespace TambleEngine::Play {
using Utility::JUtility;

namespace {

// A layer's key, stored as decimal text (or, in older documents, a number).
int ReadKey(const Json& element, const std::string& where) {
  const Json& key = JUtility::Member(element, "key");
  if (key.is_null()) return -1;
  if (key.is_string()) {
    const std::string& text = key.get_ref<const std::string&>();
    int value = 0;
    // The conversion takes no leading space or plus sign and stops at the first character that
    // does not fit, so the end check is what refuses "12a", which parses as 12. "-1" is accepted;
    // a text without digits or a number too large for an int sets the error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
      throw LevelFormatError(where + ": The layer key \"" + text + "\" is not a number.");
    }
    return value;
  }
  int value = -1;
  JUtility::Get(element, "key", value);
  return value;
}

}  // namespace

// --- Layer ---

Behavior::Layer::Layer(Behavior& initialBehavior, int initialLayerIndex, std::string initialName, bool initialOpaque,
                       bool initialGeometry, bool initialTrigger)
    : name(std::move(initialName)),
      opaque(initialOpaque),
      geometry(initialGeometry),
      trigger(initialTrigger),
      behavior(&initialBehavior),
      layerIndex(initialLayerIndex) {}

Behavior::Layer::~Layer() = default;

// "layerIndex" is written but not read back by Deserialize, as the key stored beside the layer
// decides it.
Json Behavior::Layer::Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) {
  Json object = Json::object();
  object["layerIndex"] = layerIndex;
  object["name"] = name;
  object["opaque"] = opaque;
  object["geometry"] = geometry;
  object["trigger"] = trigger;
  object["description"] = description;
  object["scripts"] = JUtility::ListToToken(scriptDataList, collection, flag);
  return object;
}

// Appends to the handles already held, so it expects a layer just made. A missing field keeps its
// constructed value.
void Behavior::Layer::Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag) {
  const std::string where = std::string(behavior->FullClassName()) + "+Layer.Deserialize";
  JUtility::Get(token, "name", name);
  JUtility::Get(token, "opaque", opaque);
  JUtility::Get(token, "geometry", geometry);
  JUtility::Get(token, "trigger", trigger);
  JUtility::Get(token, "description", description);
  const Json* scripts = LevelDocument::OptionalArray(token, "scripts", where);
  if (scripts == nullptr) return;
  for (const Json& stored : *scripts) {
    LevelDocument::RequireObject(stored, where, "A script handle");
    // The handle starts with no valid index and takes its target from the stored form. Its
    // referencer is the behaviour, so the removal of a script arrives at Behavior::OnRemove.
    auto handle = std::make_unique<ResourceHandle>(behavior->GetProject(), typeid(ScriptData), behavior,
                                                   ResourceHandle::invalidIndex);
    handle->Deserialize(stored, collection, SerializeAttribute::Flag::Edit);
    scriptDataList.push_back(std::move(handle));
  }
}

// Raises no change; a caller whose listeners must know calls the behaviour's OnChange itself.
void Behavior::Layer::Assign(bool newOpaque, bool newGeometry, bool newTrigger, const std::string& newName,
                             const std::string& newDescription) {
  opaque = newOpaque;
  geometry = newGeometry;
  trigger = newTrigger;
  name = newName;
  description = newDescription;
}

// Null entries are kept, so position i here is the handle at position i, the same position Remove
// takes. Callers have to test each pointer.
std::vector<ScriptData*> Behavior::Layer::GetScriptList() const {
  std::vector<ScriptData*> scripts;
  for (const auto& handle : scriptDataList) scripts.push_back(dynamic_cast<ScriptData*>(handle->GetResource()));
  return scripts;
}

bool Behavior::Layer::Contains(const ScriptData& script) const {
  const std::vector<ScriptData*> scripts = GetScriptList();
  return std::find(scripts.begin(), scripts.end(), &script) != scripts.end();
}

// Unlike Remove, this raises no change.
void Behavior::Layer::Add(ScriptData& script) {
  if (Contains(script)) return;
  scriptDataList.push_back(std::make_unique<ResourceHandle>(&script, behavior));
}

bool Behavior::Layer::Remove(std::size_t position) {
  if (position >= scriptDataList.size()) return false;
  // Taken out of the list first, so the layer no longer holds the handle while its own Remove
  // runs; the local keeps it alive until the function returns.
  std::unique_ptr<ResourceHandle> handle = std::move(scriptDataList[position]);
  scriptDataList.erase(scriptDataList.begin() + static_cast<std::ptrdiff_t>(position));
  if (handle->GetProject() != nullptr) handle->Remove();
  behavior->OnChange();
  return true;
}

// Compares addresses, not the scripts named. Once this returns true the handle has been destroyed,
// and the caller's reference must not be used again.
bool Behavior::Layer::Remove(const ResourceHandle& handle) {
  const auto found = std::find_if(scriptDataList.begin(), scriptDataList.end(),
                                  [&](const auto& held) { return held.get() == &handle; });
  if (found == scriptDataList.end()) return false;
  return Remove(static_cast<std::size_t>(found - scriptDataList.begin()));
}

// Add skips repeats, so A, B, A leaves the layer with A, B. A null entry fails the cast and is
// logged like a wrong type. No change is raised.
void Behavior::Layer::Set(std::span<Resource* const> resources) {
  Clear();
  for (Resource* resource : resources) {
    if (auto* script = dynamic_cast<ScriptData*>(resource)) {
      Add(*script);
    } else {
      Debug::LogError("You tried adding an invalid resource type, must be Play.ScriptData.");
    }
  }
}

void Behavior::Layer::Clear() {
  for (auto& handle : scriptDataList) {
    if (handle->GetProject() != nullptr) handle->Remove();
  }
  scriptDataList.clear();
}

// The handles are rebuilt from key and index against the other behaviour's project, so the same
// index has to stand for the same script there.
std::unique_ptr<Behavior::Layer> Behavior::Layer::Copy(Behavior& other) const {
  auto copy = std::make_unique<Layer>(other, layerIndex, name, opaque, geometry, trigger);
  for (const auto& handle : scriptDataList) {
    copy->scriptDataList.push_back(std::make_unique<ResourceHandle>(other.GetProject(), handle->GetResourceKey(),
                                                                    &other, handle->GetIndex()));
  }
  return copy;
}

void Behavior::Layer::SubscribeToChanges(const OnChangeDelegate& listener) const {
  for (ScriptData* script : GetScriptList()) {
    if (script != nullptr) script->AddSubscriber(listener);
  }
}

// --- Behavior ---

Behavior::~Behavior() {
  // Only Clear sets the flag, so a behaviour that was never cleared is reported even if it had no
  // layers.
  if (!layersReleased) Debug::LogError(Where("~Finalizer") + "List<ResourceHandle> was not destroyed.");
}

Json Behavior::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Resource::Serialize(collection, flag);
  Json layers = Json::array();
  for (auto& [key, layer] : layerDict) {
    Json entry = Json::object();
    // Layers are written with Edit whatever flag the caller passed; that flag reaches only the
    // base class.
    entry["layerData"] = layer->Serialize(collection, Flag::Edit);
    entry["key"] = std::to_string(key);
    layers.push_back(std::move(entry));
  }
  object["layers"] = std::move(layers);
  object["physicsLayer"] = physicsLayer;
  return object;
}

void Behavior::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Resource::Deserialize(token, collection, flag);
  const std::string where = Context("Deserialize");
  if (const Json* layers = LevelDocument::OptionalArray(token, "layers", where)) {
    // Every layer's scripts run in an interpreter of their own on every
    // object of the behaviour: refused before any of them is made.
    const LevelLimits& limits = LevelLimits::Current();
    if (layers->size() > limits.layersPerBehavior) {
      throw LevelFormatError(where + ": The behaviour " + GetName() + " holds " + std::to_string(layers->size()) +
                             " layers, more than the " + std::to_string(limits.layersPerBehavior) +
                             " a behaviour may have.");
    }
    // Counted on the raw JSON over all layers together: layers with 4, 0 and 5 scripts count as 9.
    // Elements of the wrong shape add nothing here and are left to the reading loop below.
    std::size_t scripts = 0;
    for (const Json& element : *layers) {
      const Json* stored = element.is_object() ? JUtility::OptionalObject(element, "layerData") : nullptr;
      const Json* handles = stored != nullptr ? JUtility::OptionalArray(*stored, "scripts") : nullptr;
      if (handles != nullptr) scripts += handles->size();
    }
    if (scripts > limits.scriptsPerObject) {
      throw LevelFormatError(where + ": The behaviour " + GetName() + " holds " + std::to_string(scripts) +
                             " scripts, more than the " + std::to_string(limits.scriptsPerObject) +
                             " an object may run.");
    }
    for (const Json& element : *layers) {
      LevelDocument::RequireObject(element, where, "A layer");
      const int key = ReadKey(element, where);
      // Lookups return the first match, so a second layer under the same key could never be
      // reached by it.
      if (GetLayerOrNull(key) != nullptr) {
        throw LevelFormatError(where + ": Two layers under the key " + std::to_string(key) + ".");
      }
      // These values stand for a layer stored without "layerData", and for each field its data
      // leaves out.
      auto layer = std::make_unique<Layer>(*this, key, "layer", true, true, false);
      if (const Json* data = LevelDocument::OptionalObject(element, "layerData", where)) {
        layer->Deserialize(*data, collection, static_cast<Flag>(0));
      }
      // Filed only after it has been read in full, so an exception leaves no half-read layer in
      // the list.
      AddLayerUnder(key, std::move(layer));
    }
  }
  JUtility::Get(token, "physicsLayer", physicsLayer);
}

// Does not look for a duplicate key; the caller checks first. The returned reference survives
// later additions, because the list moves only the pointers.
Behavior::Layer& Behavior::AddLayerUnder(int key, std::unique_ptr<Layer> layer) {
  layerDict.emplace_back(key, std::move(layer));
  return *layerDict.back().second;
}

// Reaches the scripts the layers hold at this moment, so the layers must have been read before.
void Behavior::OnInitialize() {
  const auto listener = OnChangeDelegate::Of<&Behavior::Update>(*this);
  for (auto& [key, layer] : layerDict) layer->SubscribeToChanges(listener);
}

// The handles leave the project before their layers are destroyed, and the base class is cleared
// last.
void Behavior::Clear() {
  for (auto& [key, layer] : layerDict) layer->Clear();
  layerDict.clear();
  layersReleased = true;
  Resource::Clear();
}

// After a layer has released the handle the reference is dead; testing held first keeps the
// remaining layers from being asked about it.
void Behavior::OnRemove(ResourceHandle& handle) {
  bool held = false;
  for (auto& [key, layer] : layerDict) {
    // The first layer that holds the handle releases it.
    if (!held && layer->Remove(handle)) held = true;
  }
  if (!held) Debug::Log(Where("OnRemove") + "Handles do not match.");
}

void Behavior::Update(Key) { OnChange(); }

bool Behavior::ApplyTo(DataType::GameObject& gameObject) {
  gameObject.SetBehavior(this);
  return true;
}

std::vector<int> Behavior::GetScriptLayerKeys() const {
  std::vector<int> keys;
  keys.reserve(layerDict.size());
  for (const auto& entry : layerDict) keys.push_back(entry.first);
  return keys;
}

// Each call compiles anew for the object given. An unknown key gives an empty list, and handles
// that name no script are skipped, so positions may differ from those of GetScriptList.
std::vector<Behavior::CompiledScript> Behavior::CompileScripts(int key, DataType::GameObject& gameObject) const {
  std::vector<CompiledScript> compiled;
  const Layer* layer = GetLayerOrNull(key);
  if (layer == nullptr) return compiled;
  for (ScriptData* script : layer->GetScriptList()) {
    if (script == nullptr) continue;
    std::unique_ptr<DataType::Scripting::Script> running = script->Compile(gameObject);
    // Asked before the script is moved into the list, since the move leaves the pointer empty.
    const bool collision = running->HasCollisionFunction();
    compiled.push_back({std::move(running), collision});
  }
  return compiled;
}

Behavior::Layer* Behavior::GetLayerOrNull(int key) const {
  const auto found = std::find_if(layerDict.begin(), layerDict.end(), [&](const auto& entry) { return entry.first == key; });
  return found == layerDict.end() ? nullptr : found->second.get();
}

// For callers that expect the layer to exist: a miss is logged, whereas GetLayerOrNull stays
// silent.
Behavior::Layer* Behavior::GetLayer(int key) const {
  Layer* layer = GetLayerOrNull(key);
  if (layer == nullptr) Debug::Log(Where("GetLayer") + "Key (" + std::to_string(key) + ") not available.");
  return layer;
}

std::vector<ScriptData*> Behavior::GetScriptDataList(int key) const {
  Layer* layer = GetLayerOrNull(key);
  return layer != nullptr ? layer->GetScriptList() : std::vector<ScriptData*>{};
}

// With the keys -1, 0 and 3 this gives the layers under 0 and 3; GetScriptLayerKeys would list all
// three.
std::vector<Behavior::Layer*> Behavior::GetSamplingLayers() const {
  std::vector<Layer*> layers;
  for (const auto& [key, layer] : layerDict) {
    if (key != -1) layers.push_back(layer.get());
  }
  return layers;
}

}  // namespace TambleEngine::Play
