/*
 * Compares dotted version numbers and detects whether the application was updated since its last
 * session. Init reads the version stored in PlayerPrefs, compares it with the running one and
 * stores the running one in its place; the static accessors then reach the result through the
 * registered instance.
 */
#include "foundation/VersionManager.h"

#include "foundation/Debug.h"
#include "foundation/PlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace TambleEngine {
namespace {

VersionManager*& Registered() {
  static VersionManager* instance = nullptr;
  return instance;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The parts of a dotted version as numbers.
std::vector<long long> Parts(std::string_view version) {
  std::vector<long long> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = version.find('.', start);
    const std::string_view text = Trimmed(version.substr(start, dot == std::string_view::npos ? dot : dot - start));
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole part must be one non-negative number that fits: "1.2b.3" gives 1, 0, 3, and an
    // empty version gives a single 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
      Debug::LogWarning("TambleEngine.VersionManager: Version part \"" + std::string(text) + "\" of \"" +
                        std::string(version) + "\" is not a number, it counts as 0.");
      value = 0;
    }
    parts.push_back(value);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

}  // namespace

VersionManager::VersionManager(std::string applicationVersion)
    : currentPlaySessionVersionNumber(std::move(applicationVersion)) {
  // The first instance stays registered until it is destroyed; one made meanwhile does not replace
  // it.
  if (!Registered()) Registered() = this;
}

VersionManager::~VersionManager() {
  if (Registered() == this) Registered() = nullptr;
}

VersionManager* VersionManager::Instance() {
  VersionManager* instance = Registered();
  if (!instance) {
    Debug::LogError("VersionManager: Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return instance;
}

void VersionManager::Init() {
  // The running version is also the fallback, so a first session with nothing stored compares
  // equal and does not count as newer.
  lastPlaySessionVersionNumber =
      PlayerPrefs::GetLocalValue(versionNumberPlayerPrefs, currentPlaySessionVersionNumber);
  isNewerVersionNumber = CompareVersionNumbers(lastPlaySessionVersionNumber, currentPlaySessionVersionNumber) < 0;
  PlayerPrefs::SetLocalValue(versionNumberPlayerPrefs, currentPlaySessionVersionNumber);
}

bool VersionManager::IsNewerVersionNumber() {
  const VersionManager* instance = Instance();
  return instance && instance->isNewerVersionNumber;
}

void VersionManager::SetIsNewerVersionNumber(bool newer) {
  if (VersionManager* instance = Instance()) instance->isNewerVersionNumber = newer;
}

int VersionManager::CompareVersionNumbers(std::string_view a, std::string_view b) {
  const std::vector<long long> left = Parts(a);
  const std::vector<long long> right = Parts(b);
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    // Missing parts count as 0, so 1.2 equals 1.2.0; parts compare as numbers, so 1.10 is above
    // 1.9.
    const long long l = i < left.size() ? left[i] : 0;
    const long long r = i < right.size() ? right[i] : 0;
    if (l != r) return l < r ? -1 : 1;
  }
  return 0;
}

int VersionManager::VersionNumberToAbstractValue(std::string_view version) {
  constexpr long long cap = std::numeric_limits<int>::max();
  const std::vector<long long> parts = Parts(version);
  long long value = 0;
  long long weight = 1;
  // Parts are weighted from the right by 1, 10, 100 and so on: 1.2.3 gives 3 + 20 + 100 = 123,
  // while 1.2 gives 12.
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    // Checked by division before the multiplication, so that neither product nor sum overflows; a
    // result beyond the int range becomes its maximum. Zero parts pass at any weight.
    if (*part > 0 && (weight > cap || *part > (cap - value) / weight)) return static_cast<int>(cap);
    value += *part * weight;
    weight = weight > cap ? weight : weight * 10;
  }
  return static_cast<int>(value);
}

}  // namespace TambleEngine
