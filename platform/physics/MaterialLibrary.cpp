/*
 * Reads surface settings from JSON files and remembers each one that proved valid in a map shared
 * by all callers. Load holds the one mutex across lookup, file read and insertion, so threads
 * asking for the same valid path together read it once, while a slow read holds up every other
 * Load and Clear. Results are copies, so Clear leaves them intact.
 */
#include "platform/physics/MaterialLibrary.h"

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"

namespace Platform::Physics {

namespace {

struct Cache {
  std::mutex lock;
  // The transparent comparison lets find take a string_view without building a string.
  std::map<std::string, Material, std::less<>> materials;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::optional<float> NonNegative(const nlohmann::json& document, const char* key) {
  const auto it = document.find(key);
  if (it == document.end() || !it->is_number()) return std::nullopt;
  const double value = it->get<double>();
  if (!std::isfinite(value) || value < 0.0 || value > 1.0e6) return std::nullopt;
  return static_cast<float>(value);
}

std::optional<Material> Read(std::string_view path) {
  std::ifstream in(Engine::Application::StreamingAssetsPath() / (std::string(path) + ".json"));
  if (!in) return std::nullopt;
  // With exceptions off, malformed text gives a discarded value, which the object test below turns
  // away.
  const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (!document.is_object()) return std::nullopt;
  const auto friction = NonNegative(document, "friction");
  const auto bounciness = NonNegative(document, "bounciness");
  if (!friction || !bounciness) return std::nullopt;
  return Material{*friction, *bounciness};
}

}  // namespace

std::optional<Material> MaterialLibrary::Load(std::string_view path) {
  if (path.empty()) return std::nullopt;
  Cache& cache = TheCache();
  std::lock_guard guard(cache.lock);
  if (const auto it = cache.materials.find(path); it != cache.materials.end()) return it->second;
  const auto material = Read(path);
  if (material) cache.materials.emplace(std::string(path), *material);
  return material;
}

void MaterialLibrary::Clear() {
  Cache& cache = TheCache();
  std::lock_guard guard(cache.lock);
  cache.materials.clear();
}

}  // namespace Platform::Physics
