/*
 * Holds up to any number of corners in one owned list and answers geometric questions about them
 * by walking that list. The bounding box comes from clamped corners and feeds the pivot, while the
 * inside test uses the raw corners and sums the angles between neighbours. Loading swaps the whole
 * list, so corner pointers handed out earlier do not survive it.
 */
#include "engine_objects/Quad.h"

#include <algorithm>
#include <limits>
#include <numbers>
#include <string>

#include "engine_objects/Creator.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"

namespace TambleEngine::DataType {

Quad::Quad(std::unique_ptr<Vector2> p0, std::unique_ptr<Vector2> p1, std::unique_ptr<Vector2> p2,
           std::unique_ptr<Vector2> p3) {
  polyline.push_back(std::move(p0));
  polyline.push_back(std::move(p1));
  polyline.push_back(std::move(p2));
  polyline.push_back(std::move(p3));
}

Vector2* Quad::GetPoint(int index) const {
  if (index >= 0 && index < CornerCount()) return polyline[static_cast<std::size_t>(index)].get();
  Debug::Log(std::string(FullClassName()) + ".GetPoint: Unable to get point using index: " + std::to_string(index));
  return nullptr;
}

std::array<float, 8> Quad::GetRawPolyline() const {
  std::array<float, 8> raw{};
  // Both limits are needed because a loaded quad may hold fewer or more than four corners; the
  // array starts zeroed.
  for (std::size_t i = 0; i < 4 && i < polyline.size(); ++i) {
    raw[2 * i] = polyline[i]->X();
    raw[2 * i + 1] = polyline[i]->Y();
  }
  return raw;
}

void Quad::GetRect(std::unique_ptr<Vector2>& min, std::unique_ptr<Vector2>& max) const {
  // The box starts inverted, so the first corner replaces both ends. With no corners it stays
  // inverted, min above max.
  constexpr float largest = std::numeric_limits<float>::max();
  min = Creator::Vector2(largest, largest);
  max = Creator::Vector2(-largest, -largest);
  for (const auto& corner : polyline) {
    // Clamping makes a copy, so the stored corner is unchanged: a corner at (1.2, 0.3) counts as
    // (1, 0.3).
    const auto c = Vector2::Clamp01(*corner);
    min->SetX(std::min(min->X(), c->X()));
    min->SetY(std::min(min->Y(), c->Y()));
    max->SetX(std::max(max->X(), c->X()));
    max->SetY(std::max(max->Y(), c->Y()));
  }
}

std::unique_ptr<Vector2> Quad::GetPivot() const {
  std::unique_ptr<Vector2> min;
  std::unique_ptr<Vector2> max;
  GetRect(min, max);
  return Creator::Vector2((max->X() - min->X()) * 0.5f - 0.5f, (max->Y() - min->Y()) * 0.5f - 0.5f);
}

// The difference of two atan2 results can pass half a turn, so it is wrapped to the short way
// round: from 170 to -170 degrees it is -340, which becomes 20.
double Quad::DeltaAngle(float p1x, float p1y, float p2x, float p2y) {
  constexpr double pi = std::numbers::pi;
  double d = std::atan2(static_cast<double>(p2y), static_cast<double>(p2x)) -
             std::atan2(static_cast<double>(p1y), static_cast<double>(p1x));
  while (d > pi) d -= 2 * pi;
  while (d < -pi) d += 2 * pi;
  return d;
}

bool Quad::PointInside(const Vector2& point) const {
  const std::size_t count = polyline.size();
  if (count < 3) return false;
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Vector2& a = *polyline[i];
    // The modulo pairs the last corner with the first, closing the outline.
    const Vector2& b = *polyline[(i + 1) % count];
    sum += DeltaAngle(a.X() - point.X(), a.Y() - point.Y(), b.X() - point.X(), b.Y() - point.Y());
  }
  // For a simple outline the turns add up to a full circle, 2 pi either way, around an inside
  // point and to about 0 around an outside one. Half a circle separates the two, and the absolute
  // value makes the corner order irrelevant.
  return std::abs(sum) > std::numbers::pi;
}

Json Quad::Serialize(BinaryCollection& collection) {
  Json object = Json::object();
  object["polyline"] = Utility::JUtility::ArrayToToken(polyline, collection, SerializeAttribute::Flag::Edit);
  return object;
}

void Quad::Deserialize(const Json& token, BinaryCollection& collection) {
  const Json& corners = Utility::JUtility::Member(token, "polyline");
  if (!corners.is_array()) return;
  std::vector<std::unique_ptr<Vector2>> read;
  for (const Json& element : corners) {
    auto corner = Creator::Vector2(0, 0);
    corner->Deserialize(element, collection);
    read.push_back(std::move(corner));
  }
  // The old corners are released only after the new list is complete.
  for (auto& corner : polyline) corner->Destroy();
  polyline = std::move(read);
}

}  // namespace TambleEngine::DataType
