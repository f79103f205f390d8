// The operations of "Manipulate" on a state record: velocity, force and
// torque additions held within a limit, clamped velocity setters and
// turning towards a point. They change only the record given, at once, on
// the worker that runs the script; the change reaches the world through
// the merge at the end of the step.
#pragma once

#include "engine_objects/Scripting/ObjectStateData.h"

namespace TambleEngine::Play::Systems::Api {

class RecordOperations {
public:
  using ObjectStateData = DataType::Scripting::ObjectStateData;

  static void AddVelocity(ObjectStateData& obj, float x, float y, float z, float maxValue, float priority);
  static void SetVelocity(ObjectStateData& obj, float x, float y, float z, float maxValue, float priority);
  static void SetVelocityX(ObjectStateData& obj, float value, float maxValue, float priority);
  static void SetVelocityY(ObjectStateData& obj, float value, float maxValue, float priority);
  static void AddForce(ObjectStateData& obj, float x, float y, float z, float maxValue);
  static void AddTorque(ObjectStateData& obj, float torque, float maxTorque);
  static void LookAt(ObjectStateData& obj, float xTarget, float yTarget, float speed);

  // The part of add that keeps old + add within max (max >= 0): all of it
  // while within, the part up to the limit, nothing once old is beyond it
  // in that direction, and all of a change that brings old back.
  static float GetMaxAddValue(float old, float add, float max);
  // v held to [-max, max] when max > 0.1, else v.
  static float Clamp(float v, float maxValue);
};

}  // namespace TambleEngine::Play::Systems::Api
