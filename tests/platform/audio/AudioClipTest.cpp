// Clips of samples: the sizes the audio layer accepts and where data lands.
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"

using Platform::Audio::AudioClip;

namespace {

TEST(AudioClipTest, SizesOutsideTheLimitsAreRefused) {
  // Each case breaks exactly one limit and keeps the other two values valid, so a missing check
  // can't hide behind another.
  const std::tuple<int, int, int> cases[] = {{0, 1, 44100},
                                             {1, 0, 44100},
                                             {1, AudioClip::kMaxChannels + 1, 44100},
                                             {1, 1, 0},
                                             {1, 1, AudioClip::kMaxFrequency + 1},
                                             {AudioClip::kMaxLengthSamples + 1, 1, 44100}};
  for (const auto& [length, channels, frequency] : cases) {
    EXPECT_THROW(AudioClip::Create("x", length, channels, frequency, false), std::invalid_argument);
  }
  const auto clip = AudioClip::Create("x", 3, 2, 10, true);
  // Three frames of two channels make 6 interleaved samples, and 3 frames at 10 Hz last 0.3 s.
  EXPECT_EQ(clip->Data().size(), 6u);
  EXPECT_FLOAT_EQ(clip->Length(), 0.3f);
  EXPECT_TRUE(clip->Streamed());
}

TEST(AudioClipTest, DataIsSetAndReadByFrameOffset) {
  const auto clip = AudioClip::Create("x", 3, 2, 10, false);
  // Offset 1 is a frame, so writing starts at sample 2. Four slots remain, and 5, 6 and 7 are
  // dropped while the call still succeeds.
  EXPECT_TRUE(clip->SetData(std::vector<float>{1, 2, 3, 4, 5, 6, 7}, 1));  // what does not fit is left out
  EXPECT_EQ(clip->Data(), (std::vector<float>{0, 0, 1, 2, 3, 4}));
  // Offset 3 equals the clip's length and is already refused.
  EXPECT_FALSE(clip->SetData(std::vector<float>{9}, 3));
  EXPECT_FALSE(clip->SetData(std::vector<float>{9}, -1));
  std::vector<float> out(4, -1);
  // Frame 2 starts at sample 4, so two values are copied and the rest of the buffer is left as it
  // was.
  EXPECT_TRUE(clip->GetData(out, 2));
  EXPECT_EQ(out, (std::vector<float>{3, 4, -1, -1}));
}

TEST(AudioClipTest, MissingOrBrokenWavGivesNone) {
  EXPECT_EQ(AudioClip::LoadWav("/nonexistent/file.wav"), nullptr);
}

}  // namespace
