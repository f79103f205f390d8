/*
 * Builds the two tables that tie field names in Lua to members of the C++ records. Each is a
 * function-local static, filled by a lambda on the first call and returned by reference, so later
 * callers get the same finished table. The cast-hit table holds the state-record table for its
 * nested record, so asking for it first builds the other as well.
 */
#include "simulation/Scripting/Lua/HostTypes.h"

namespace TambleEngine::DataType::Scripting::Lua {

using Platform::Lua::HostType;

const HostType<ObjectStateData>& ObjectStateDataType() {
  // C++ runs this initialiser once even when several threads arrive together; the others wait
  // until the table is complete.
  static const HostType<ObjectStateData> type = [] {
    using R = ObjectStateData;
    HostType<R> t("ObjectStateData");
    t.Field("xPos", &R::xPos).Field("yPos", &R::yPos).Field("zPos", &R::zPos);
    t.Field("xRot", &R::xRot).Field("yRot", &R::yRot).Field("zRot", &R::zRot);
    t.Field("xScale", &R::xScale).Field("yScale", &R::yScale).Field("zScale", &R::zScale);
    t.Field("xTambleBoundSize", &R::xTambleBoundSize).Field("yTambleBoundSize", &R::yTambleBoundSize);
    t.Field("kinematic", &R::kinematic).Field("isStatic", &R::isStatic);
    t.Field("priorityVel", &R::priorityVel);
    t.Field("xVel", &R::xVel).Field("yVel", &R::yVel).Field("zVel", &R::zVel);
    t.Field("xAngVel", &R::xAngVel).Field("yAngVel", &R::yAngVel).Field("zAngVel", &R::zAngVel);
    t.Field("xForce", &R::xForce).Field("yForce", &R::yForce).Field("zForce", &R::zForce);
    t.Field("xUp", &R::xUp).Field("yUp", &R::yUp);
    t.Field("xRight", &R::xRight).Field("yRight", &R::yRight);
    t.Field("xNormal", &R::xNormal).Field("yNormal", &R::yNormal);
    t.Field("xPoint", &R::xPoint).Field("yPoint", &R::yPoint);
    t.Field("impulse", &R::impulse);
    t.Field("xColVel", &R::xColVel).Field("yColVel", &R::yColVel);
    t.Field("mass", &R::mass);
    t.Field("guid", &R::guid).Field("contactguid", &R::contactguid).Field("blueprintID", &R::blueprintID);
    t.Field("tag", &R::tag);
    t.Field("destroyed", &R::destroyed).Field("playingAnimation", &R::playingAnimation);
    t.Field("changedVelocity", &R::changedVelocity);
    return t;
  }();
  return type;
}

const HostType<CastHitData>& CastHitDataType() {
  static const HostType<CastHitData> type = [] {
    HostType<CastHitData> t("HitData");
    // The nested record goes through the state table, so a field added there can also be reached
    // under hitData.instance.
    t.Object("instance", &CastHitData::instance, ObjectStateDataType());
    t.Field("identifier", &CastHitData::identifier);
    return t;
  }();
  return type;
}

}  // namespace TambleEngine::DataType::Scripting::Lua
