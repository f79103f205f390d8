/*
 * Keeps builder functions in a map sorted by path and turns a path into a finished subtree.
 * Instantiate creates the root, holds it inactive through constructing_ while the builder fills
 * it, then clears the flag and refreshes, so activity spreads in one pass.
 */
#include "platform/engine/Templates.h"

#include <map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Platform::Engine {
namespace {

// Created on first use, so registration from another file's static initializer works.
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
  static std::map<std::string, Templates::Builder, std::less<>> registry;
  return registry;
}

}  // namespace

void Templates::Register(std::string path, Builder builder) { Registry()[std::move(path)] = std::move(builder); }

void Templates::Unregister(std::string_view path) {
  auto& registry = Registry();
  if (const auto it = registry.find(path); it != registry.end()) registry.erase(it);
}

bool Templates::Exists(std::string_view path) { return Registry().contains(path); }

std::vector<std::string> Templates::Paths() {
  std::vector<std::string> paths;
  for (const auto& [path, builder] : Registry()) paths.push_back(path);
  return paths;
}

SceneObject* Templates::Instantiate(std::string_view path, SceneObject* parent) {
  const auto& registry = Registry();
  const auto it = registry.find(path);
  if (it == registry.end()) return nullptr;
  const Builder builder = it->second;  // the builder may register templates
  const auto slash = path.rfind('/');
  SceneObject* root = SceneObject::Create(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), parent);
  const bool alreadyConstructing = root->constructing_;  // a root of a scene being built
  root->constructing_ = true;
  // Under an active parent, Create has already made the root active; this turns it off before the
  // builder adds anything, and children created below copy the inactive state.
  root->RefreshActivity();
  const Handle<SceneObject> instance(root);
  try {
    builder(*root);
  } catch (const std::exception& e) {
    Log::Write(Log::Type::Exception, "Platform.Engine.Templates.Instantiate: Building (" + std::string(path) +
                                         ") failed: " + Log::Describe(e));
    if (instance) World::DestroyImmediate(root);
    return nullptr;
  }
  if (!instance) return nullptr;
  // When the flag was set beforehand, it stays set and the root remains inactive on return.
  if (!alreadyConstructing) {
    root->constructing_ = false;
    root->RefreshActivity();
  }
  return instance.Get();
}

}  // namespace Platform::Engine
