/*
 * Compares Utl's class name constant with the full dotted name by content, not by pointer.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "photo/pipeline/PhotoGeo/Core/Utl.h"

namespace {

using TambleEngine::Edit::Modules::PhotoGeo::Core::Utl;

TEST(PhotoGeoUtl, LogsUnderItsFullClassName) {
  EXPECT_EQ(std::string_view(Utl::kClassName), "TambleEngine.Edit.Modules.PhotoGeo.Core.Utl");
}

}  // namespace
