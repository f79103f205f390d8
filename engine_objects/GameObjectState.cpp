// The exchange between game objects and the flat state records that level
// scripts work on: FillState before a script step, SetToState with the sum
// of the scripts' changes after it. Both use only the float forms of the
// transform and velocity operations and allocate nothing.
#include <cmath>

#include "engine_objects/GameObject.h"

namespace TambleEngine::DataType {

namespace {

bool Moved(float current, float wanted) { return std::abs(current - wanted) > GameObject::stateTolerance; }

bool Moved(const float (&current)[3], const float (&wanted)[3]) {
  return Moved(current[0], wanted[0]) || Moved(current[1], wanted[1]) || Moved(current[2], wanted[2]);
}

}  // namespace

void GameObject::FillState(Scripting::ObjectStateData& state) {
  GetPosition(state.xPos, state.yPos, state.zPos);
  GetRotation(state.xRot, state.yRot, state.zRot);
  // The scale and the sheet size through locals: fields just written, read
  // back as pairs from the record, wait for its line (often on another
  // core) before they can be read.
  float xScale = 0, yScale = 0, zScale = 0;
  GetScale(xScale, yScale, zScale);
  state.xScale = xScale;
  state.yScale = yScale;
  state.zScale = zScale;
  float xSize = 0, ySize = 0;
  GetTambleBoundSize(xSize, ySize);
  state.xTambleBoundSize = xSize * xScale;
  state.yTambleBoundSize = ySize * yScale;

  GetVelocity(state.xVel, state.yVel);
  state.zVel = 0;
  state.priorityVel = -1;
  state.zAngVel = GetAngularVelocity();
  state.xForce = state.yForce = state.zForce = 0;

  // A flipped (or zero) scale turns the direction a script sees.
  float x = 0, y = 0, z = 0;
  GetUpVector(x, y, z);
  const float up = yScale > 0 ? 1.0f : -1.0f;
  state.xUp = up * x;
  state.yUp = up * y;
  GetRightVector(x, y, z);
  const float right = xScale > 0 ? 1.0f : -1.0f;
  state.xRight = right * x;
  state.yRight = right * y;

  state.mass = mass;
  state.guid = identifier;
  state.contactguid = identifier;
  state.blueprintID = resourceID;
  state.tag = static_cast<std::int32_t>(tag);
  state.playingAnimation = IsPlayingAnimation();
  state.kinematic = kinematic;
  state.isStatic = isStatic;
  state.destroyed = destroyedState != 0;
}

std::uint8_t GameObject::ChangedStateGroups(const Scripting::ObjectStateData& change) {
  // A part whose change is all zeros leaves the object's value as it is (x
  // + 0 differs from x at most in the sign of a zero, which no comparison
  // below tells apart), so SetToState would set nothing for it. A velocity
  // is set only by a priority of at least 0.
  std::uint8_t groups = 0;
  if (change.xPos != 0 || change.yPos != 0 || change.zPos != 0) groups |= statePosition;
  if (change.xRot != 0 || change.yRot != 0 || change.zRot != 0) groups |= stateRotation;
  if (change.xScale != 0 || change.yScale != 0 || change.zScale != 0) groups |= stateScale;
  if (change.priorityVel >= 0) groups |= stateVelocity;
  return groups;
}

void GameObject::AddStateChange(const Scripting::ObjectStateData& change, std::uint8_t groups) {
  // FillState, Add of the change and SetToState, folded into one
  // pass over what those read and set; the groups left out are neither read
  // nor summed. The getters only read, so a value is read once where
  // SetToState would read it again with no setter called in between. Sums
  // are in Add's operations; the sheet size, directions, mass, tag and
  // resource are not touched.
  const Properties& target = properties;
  if (!target.GetImmortal() && (destroyedState != 0 || change.destroyed)) {
    StartDestroy();
    return;
  }
  // The spin and the velocity as they are before anything is set.
  const float spin = GetAngularVelocity() + change.zAngVel;
  // Add's velocity rule on the filled record (priority -1, the object's
  // velocity with a z of 0), written out: a velocity is set only where the
  // change's priority is at least 0 (not a number is below) and the object
  // does not keep it from the change's owner; it is the change's where it
  // differs from the object's, else the object's own.
  bool setsVelocity = false;
  float velocity[3];
  if ((groups & stateVelocity) != 0) {
    GetVelocity(velocity[0], velocity[1]);
    velocity[2] = 0;
    setsVelocity = !(kinematic && change.contactguid != identifier) && change.priorityVel >= 0;
    if (setsVelocity && (change.xVel != velocity[0] || change.yVel != velocity[1] || change.zVel != velocity[2])) {
      velocity[0] = change.xVel;
      velocity[1] = change.yVel;
      velocity[2] = change.zVel;
    }
  }
  // Everything is read before anything is set: a value set since is read
  // again for the comparison, as SetToState does.
  const bool moving = (groups & statePosition) != 0;
  const bool turning = (groups & stateRotation) != 0 && !target.GetLockRotation();
  const bool growing = (groups & stateScale) != 0;
  // Each is read only where its getter filled it.
  float position[3], rotation[3], scale[3];
  if (moving) GetPosition(position[0], position[1], position[2]);
  if (turning) GetRotation(rotation[0], rotation[1], rotation[2]);
  if (growing) GetScale(scale[0], scale[1], scale[2]);
  bool set = false;
  if (moving) {
    float wanted[3] = {position[0] + change.xPos, position[1] + change.yPos, position[2] + change.zPos};
    if (target.GetLockX()) wanted[0] = position[0];
    if (target.GetLockY()) wanted[1] = position[1];
    if (Moved(position, wanted)) {
      SetPosition(wanted[0], wanted[1], wanted[2]);
      set = true;
    }
  }
  if (turning) {
    const float wanted[3] = {rotation[0] + change.xRot, rotation[1] + change.yRot, rotation[2] + change.zRot};
    if (set) GetRotation(rotation[0], rotation[1], rotation[2]);
    if (Moved(rotation, wanted)) {
      SetRotation(wanted[0], wanted[1], wanted[2]);
      set = true;
    }
  }
  if (growing) {
    const float wanted[3] = {scale[0] + change.xScale, scale[1] + change.yScale, scale[2] + change.zScale};
    if (set) GetScale(scale[0], scale[1], scale[2]);
    if (Moved(scale, wanted)) SetScale(wanted[0], wanted[1], wanted[2]);
  }
  if (isStatic) return;
  // Not a number counts as below 0.
  if (setsVelocity) SetVelocity(velocity[0], velocity[1], velocity[2]);
  const float xForce = 0 + change.xForce;
  const float yForce = 0 + change.yForce;
  if (std::abs(xForce) > stateTolerance || std::abs(yForce) > stateTolerance) AddForce(xForce, yForce);
  SetAngularVelocity(spin);
}

void GameObject::SetToState(Scripting::ObjectStateData& state, const Properties& target) {
  if (!target.GetImmortal() && state.destroyed) {
    StartDestroy();
    return;
  }
  float x = 0, y = 0, z = 0;
  GetPosition(x, y, z);
  if (target.GetLockX()) state.xPos = x;
  if (target.GetLockY()) state.yPos = y;
  if (Moved(x, state.xPos) || Moved(y, state.yPos) || Moved(z, state.zPos))
    SetPosition(state.xPos, state.yPos, state.zPos);
  if (!target.GetLockRotation()) {
    GetRotation(x, y, z);
    if (Moved(x, state.xRot) || Moved(y, state.yRot) || Moved(z, state.zRot))
      SetRotation(state.xRot, state.yRot, state.zRot);
  }
  GetScale(x, y, z);
  if (Moved(x, state.xScale) || Moved(y, state.yScale) || Moved(z, state.zScale)) {
    SetScale(state.xScale, state.yScale, state.zScale);
  }

  if (isStatic) return;
  // Not a number counts as below 0.
  if (state.priorityVel >= 0) SetVelocity(state.xVel, state.yVel, state.zVel);
  if (std::abs(state.xForce) > stateTolerance || std::abs(state.yForce) > stateTolerance)
    AddForce(state.xForce, state.yForce);
  SetAngularVelocity(state.zAngVel);
}

}  // namespace TambleEngine::DataType
