/*
 * Resolves a hit's instance and tag through HitLookup on first use and caches both in the record.
 */
#include "engine_objects/HitRecord.h"

#include "engine_objects/HitLookup.h"

namespace TambleEngine::DataType {

Play::Instance* HitRecord::HitInstance() {
  if (hitInstance == nullptr) hitInstance = HitLookup::FindInstance(identifier);
  return hitInstance;
}

HitRecord::TAG HitRecord::Tag() {
  if (tag != TAG::ALL) return tag;
  Play::Instance* instance = HitInstance();
  // noTag is returned without being stored, so a later call tries again once an instance can be
  // found.
  if (instance == nullptr) return noTag;
  const auto tags = HitLookup::TagsOf(*instance);
  if (!tags) return noTag;
  tag = tags->instance;
  if (tags->behavior && *tags->behavior != TAG::Hidden && *tags->behavior != TAG::ALL) tag = *tags->behavior;
  return tag;
}

}  // namespace TambleEngine::DataType
