#include "platform/cloud/HttpProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Platform::Cloud::HttpProbe;

// Waits for the probe's own end (its transport's time-out bounds it).
void UntilDone(const HttpProbe& probe) {
  while (!probe.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(HttpProbeTest, ARefusedOrUnsupportedRequestEndsWithoutSuccess) {
  for (const char* url : {"http://127.0.0.1:1/", "file:///etc/hostname", "not a url"}) {
    const auto probe = HttpProbe::Start(url);
    UntilDone(*probe);
    EXPECT_FALSE(probe->Succeeded()) << url;
  }
}

}  // namespace
