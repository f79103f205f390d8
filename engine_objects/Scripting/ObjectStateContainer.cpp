/*
 * Saves and restores a state record through one shared list of fields, so that writing and reading
 * cannot drift apart in their keys. Each direction passes its own visitor to that list; fields
 * outside it are neither written nor touched on loading.
 */
#include "engine_objects/Scripting/ObjectStateContainer.h"

#include "foundation/JUtility.h"

namespace TambleEngine::DataType::Scripting {
namespace {

// The stored fields in their stored order; the two flags sit after priorityVel.
template <class Record, class Visit>
void VisitStored(Record& r, Visit&& visit) {
  // These strings are the stored keys: renaming one makes records saved under the old key leave
  // that field unread.
  visit("xPos", r.xPos);
  visit("yPos", r.yPos);
  visit("zPos", r.zPos);
  visit("xRot", r.xRot);
  visit("yRot", r.yRot);
  visit("zRot", r.zRot);
  visit("xScale", r.xScale);
  visit("yScale", r.yScale);
  visit("zScale", r.zScale);
  visit("priorityVel", r.priorityVel);
  visit("kinematic", r.kinematic);
  visit("isStatic", r.isStatic);
  visit("xVel", r.xVel);
  visit("yVel", r.yVel);
  visit("zVel", r.zVel);
  visit("xAngVel", r.xAngVel);
  visit("yAngVel", r.yAngVel);
  visit("zAngVel", r.zAngVel);
}

}  // namespace

Json ObjectStateContainer::Serialize(BinaryCollection&, SerializeAttribute::Flag) {
  Json object = Json::object();
  VisitStored(*this, [&](const char* key, const auto& value) { object[key] = value; });
  return object;
}

void ObjectStateContainer::Deserialize(const Json& token, BinaryCollection&, SerializeAttribute::Flag) {
  // The visitor takes each field by reference, so values land directly in this record.
  VisitStored(*this, [&](const char* key, auto& value) { Utility::JUtility::Get(token, key, value); });
}

}  // namespace TambleEngine::DataType::Scripting
