/*
 * Tests that each check passes quietly when its condition holds and otherwise throws an
 * AssertionException, which carries the given message.
 */
#include "foundation/ReleaseAssert.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/EngineFixture.h"

TEST(ReleaseAssert, FailedChecksThrowWithTheirMessage) {
  int value = 1;
  const int* some = &value;
  const int* none = nullptr;
  EXPECT_NO_THROW(ReleaseAssert::IsTrue(true, "unused"));
  EXPECT_NO_THROW(ReleaseAssert::IsFalse(false, "unused"));
  EXPECT_NO_THROW(ReleaseAssert::IsNotNull(some, "unused"));
  EXPECT_NO_THROW(ReleaseAssert::IsNull(none, "unused"));
  try {
    ReleaseAssert::IsTrue(false, "Reply had no body.");
    FAIL();
  } catch (const ReleaseAssert::AssertionException& e) {
    EXPECT_STREQ(e.what(), "Reply had no body.");
    EXPECT_TRUE(e.UserMessage().empty());
  }
  EXPECT_THROW(ReleaseAssert::IsFalse(true, "x"), ReleaseAssert::AssertionException);
  EXPECT_THROW(ReleaseAssert::IsNotNull(none, "x"), ReleaseAssert::AssertionException);
  // Expected here by its base type: code that handles std::runtime_error also catches a failed
  // check.
  EXPECT_THROW(ReleaseAssert::IsNull(std::make_shared<int>(1), "x"), std::runtime_error);
}

TEST(ReleaseAssert, ADestroyedButStillReferencedObjectPassesTheReferenceTest) {
  using namespace Platform::Engine;
  SceneObject* object = SceneObject::Create("soon gone");
  const Handle<SceneObject> handle = object->GetHandle();
  Destroy(object);
  FrameDriver::RunFrame(0.02);
  ASSERT_TRUE(handle.IsDestroyed());
  // The handle already reports the object destroyed, yet the pointer still holds a non-null
  // address; IsNotNull looks at the pointer alone, not at whether the object lives.
  EXPECT_NO_THROW(ReleaseAssert::IsNotNull(object, "plain reference test"));
}
