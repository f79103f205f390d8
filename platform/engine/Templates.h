// Named templates of scene objects (the game's prefabs): C++ builder
// functions registered by path, instantiated as a new subtree.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Engine {

class SceneObject;

class Templates {
public:
  // Fills the new instance's root (already named after the last part of the
  // path) with components and children.
  using Builder = std::function<void(SceneObject& root)>;

  // Registers or replaces the template at `path` (for instance "UIEssentialAssets/ErrorExceptionScreen").
  static void Register(std::string path, Builder builder);
  static void Unregister(std::string_view path);
  static bool Exists(std::string_view path);
  // Every registered path, in order.
  static std::vector<std::string> Paths();

  // Builds a new instance under `parent` (a root of the active scene when
  // null). Its components wake up (Awake, OnEnable) only once the whole
  // instance is built. Null when no template has that path, or when the
  // builder threw (logged; the partial instance is destroyed).
  static SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr);
};

}  // namespace Platform::Engine
