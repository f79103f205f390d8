// Game code includes these headers; none of them may bring in Box2D.
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/Material.h"
#include "platform/physics/MaterialLibrary.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Query.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/Vec2.h"
#include "platform/physics/World.h"

#if defined(B2_WORLD_H) || defined(B2_BODY_H) || defined(B2_MATH_H) || defined(B2_SETTINGS_H)
#error "a public physics header includes Box2D"
#endif

#include <gtest/gtest.h>

// Most of the check happens at compile time: if one of the headers above pulls in Box2D, its
// include guard is defined and the #error stops the build. They come before gtest so that they
// cannot lean on its includes. The body only shows that a World can be made.
TEST(PublicHeaders, StandWithoutBox2D) {
  Platform::Physics::World world;
  EXPECT_EQ(world.BodyCount(), 0u);
}
