/*
 * Checks which storage keys LocalCloud accepts, where an accepted object lands on disk, and that
 * the guest identity stays the same between calls. The key rules run first as a table of valid and
 * invalid keys, then one refused key is followed through PutObject and GetObject.
 */
#include "platform/cloud/LocalCloud.h"

#include <gtest/gtest.h>

#include "support/TextShape.h"


using Platform::Cloud::LocalCloud;

TEST(LocalCloud, KeysCannotLeaveTheStorageFolder) {
  struct Case {
    const char* key;
    bool valid;
  };
  const Case cases[] = {
      {"logs/local:1234/log_01-02-21_10-00-00_0_Error.txt.gz", true},
      {"levels/id/B12.lvl", true},
      {"", false},
      {"/etc/passwd", false},
      {"logs/../../secret", false},
      {"logs/./x", false},
      {"logs//x", false},
      {"logs/x/", false},
      {"..", false},
      {"logs\\x", false},
      {"logs/\nx", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalCloud::IsValidKey(c.key), c.valid) << c.key;
  std::string error;
  EXPECT_FALSE(LocalCloud::PutObject("../outside", "x", &error));
  EXPECT_EQ(error, "invalid storage key (../outside)");
  EXPECT_FALSE(LocalCloud::GetObject("../outside"));
}

TEST(LocalCloud, ObjectsAreFilesUnderTheirKey) {
  // The explicit length 3 keeps the leading zero byte, which would end a plain C string at once.
  const auto url = LocalCloud::PutObject("logs/someone/a.txt.gz", std::string("\0\1\2", 3));
  ASSERT_TRUE(url);
  const auto path = LocalCloud::StorageRoot() / "logs/someone/a.txt.gz";
  EXPECT_EQ(*url, "file://" + path.string());
  EXPECT_EQ(LocalCloud::GetObject("logs/someone/a.txt.gz"), std::string("\0\1\2", 3));
  EXPECT_FALSE(LocalCloud::GetObject("logs/someone/missing"));
}

TEST(LocalCloud, TheGuestKeepsOneIdentity) {
  const std::string id = LocalCloud::GuestIdentityId();
  EXPECT_TRUE(MatchesShape(id, "us-east-2:%%%%%%%%-%%%%-4%%%-%%%%-%%%%%%%%%%%%")) << id;
  // Position 29 opens the fourth group: 10 characters of prefix, then 8+1+4+1+4+1 = 19. A random
  // UUID has 8, 9, a or b there.
  EXPECT_NE(std::string("89ab").find(id[29]), std::string::npos) << id;
  EXPECT_EQ(LocalCloud::GuestIdentityId(), id);
}
