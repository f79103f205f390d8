// Textures: the three stored forms (built-in name, encoded bytes, raw
// pixels), what a broken stored texture becomes, and the conversions and
// pixel reads of the texture utility.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/RenderTexture.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"
#include "platform/device/JpegCodec.h"
#include "platform/render/Image.h"
#include "support/MediaSupport.h"

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using NativeTexture = Native::Texture2D;
using TextureUtility = Native::Texture2D::Utility;
using Platform::Render::Color32;
using Platform::Render::TextureFormat;
using Format = DataType::Texture2D::Format;
using Encode = DataType::Texture2D::Encode;
using Filter = DataType::Texture2D::FilterMode;

namespace {

// Serialize puts pixel bytes into the collection and only an index and a length into the JSON, so
// a stored text means something only together with the collection it was written to. Sharing one
// per test lets Read find the bytes.
class NativeTextureTest : public ::testing::Test {
protected:
  void SetUp() override { RenderTest::Context(); }

  // Reads a texture from its stored text into a fresh object, as a container does.
  std::unique_ptr<DataType::Texture2D> Read(const std::string& text) {
    // A loaded texture that goes without Destroy is reported in the log, so the tests that load
    // one call Destroy when they are done with it.
    auto texture = Creator::Texture2D("");
    texture->Deserialize(Json::parse(text), collection);
    return texture;
  }

  // Reads the pixels back from the engine's texture, which also works for one that is not readable
  // from memory. The cast to a reference throws when the texture is of another class.
  static std::vector<Color32> Shown(const DataType::Texture2D& texture) {
    return dynamic_cast<const NativeTexture&>(texture).GetTexture()->ReadBackPixels();
  }

  // The placeholder is one pixel with red 0 and green, blue and alpha 1. Its name, Default, also
  // tells it from an empty texture, which has no name and no size.
  static void ExpectCyanDefault(const DataType::Texture2D& texture) {
    EXPECT_EQ(texture.GetWidth(), 1);
    EXPECT_EQ(texture.GetHeight(), 1);
    EXPECT_EQ(texture.GetName(), "Default");
    float r, g, b, a;
    texture.GetPixel(0, 0, r, g, b, a);
    EXPECT_EQ((std::array<float, 4>{r, g, b, a}), (std::array<float, 4>{0, 1, 1, 1}));
  }

  BinaryCollectionArray collection;
};

// Empty is a state of its own and not a failure: it is stored as a marker without bytes, and
// reading it gives size 0 and no name in place of the cyan placeholder.
TEST_F(NativeTextureTest, EmptyTextureStoresNoneAndReadsBackEmpty) {
  auto empty = Creator::Texture2D("");
  EXPECT_EQ(empty->GetEncode(), Encode::NONE);
  EXPECT_EQ(empty->Serialize(collection).dump(), R"({"none":""})");
  TestSupport::LogCapture log;
  auto read = Read(R"({"none":""})");
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.Texture2D.Deserialize: Loading null texture.",
                           Debug::LogType::Log));
  EXPECT_EQ(read->GetWidth(), 0);
  EXPECT_EQ(read->GetHeight(), 0);
  EXPECT_EQ(read->GetMipCount(), 0);
  EXPECT_EQ(read->GetName(), std::nullopt);
}

TEST_F(NativeTextureTest, PngTextureRoundTripsThroughItsEncodedBytes) {
  const auto pixels = MediaTest::Gradient(3, 2, 200);
  const auto png = MediaTest::Png(3, 2, pixels);
  auto texture = Creator::Texture2D(png);
  ASSERT_EQ(texture->GetEncode(), Encode::PNG);
  // The encoded bytes are stored as they are and the raw pixels left out, as either form is enough
  // to rebuild the texture.
  const Json stored = texture->Serialize(collection);
  EXPECT_FALSE(stored.contains("textureData"));
  ASSERT_TRUE(stored.contains("encodedTextureData"));
  std::vector<std::string> keys;
  for (const auto& [key, value] : stored.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"mipChain", "isReadable", "encodedTextureData", "name", "encode", "format",
                                            "width", "height"}));

  auto read = Read(stored.dump());
  EXPECT_EQ(read->GetWidth(), 3);
  EXPECT_EQ(read->GetHeight(), 2);
  EXPECT_EQ(read->GetEncode(), Encode::PNG);
  EXPECT_EQ(read->GetFormat(), Format::RGBA32);
  EXPECT_EQ(Shown(*read), pixels);
  EXPECT_EQ(read->GetName(), "Default");  // an unnamed texture reads back under the default name
  // A new collection starts at index 0 again. Writing into the old one would put the bytes behind
  // the first copy, and the index in the text would differ.
  BinaryCollectionArray again;
  Json restored = stored;
  restored["name"] = "Default";
  EXPECT_EQ(read->Serialize(again).dump(), restored.dump());
  EXPECT_EQ(again.GetBytes(), collection.GetBytes());
  texture->Destroy();
  read->Destroy();
}

TEST_F(NativeTextureTest, UnencodedTextureStoresItsRawPixels) {
  NativeTexture texture(MediaTest::Uploaded(2, 2, MediaTest::Gradient(2, 2)), false, Encode::NONE, Filter::POINT);
  const Json stored = texture.Serialize(collection);
  EXPECT_FALSE(stored.contains("encodedTextureData"));
  EXPECT_EQ(stored["textureData"]["length"], 16);
  EXPECT_EQ(stored["format"], static_cast<int>(Format::RGBA32));
  auto read = Read(stored.dump());
  EXPECT_EQ(Shown(*read), MediaTest::Gradient(2, 2));
  texture.Destroy();
  read->Destroy();
}

// A PNG is made off the main thread from the pixels the texture had when it
// was wrapped: the same bytes as an encoding at once, whatever is drawn into
// the texture after.
TEST_F(NativeTextureTest, PngBytesAreThePixelsAsTheyWereWhenWrapped) {
  const auto pixels = MediaTest::Gradient(16, 8);
  auto engine = MediaTest::Uploaded(16, 8, pixels);
  NativeTexture texture(engine, false, Encode::PNG, Filter::BILINEAR);
  // Drawn over after wrapping: an encoding made late from the live texture would hold 9, 9, 9 in
  // place of the gradient.
  engine->SetPixels32(std::vector<Color32>(pixels.size(), {9, 9, 9, 255}));
  engine->Apply();
  ASSERT_TRUE(texture.EncodedTextureData());
  EXPECT_EQ(*texture.EncodedTextureData(), Platform::Render::ImageCodec::EncodePng({16, 8, pixels}));
  const auto decoded = Platform::Render::ImageCodec::DecodePng(texture.EncodedTextureData()->data(),
                                                               texture.EncodedTextureData()->size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, pixels);

  // Let go of unread, the encoding is waited for by nobody.
  { NativeTexture dropped(MediaTest::Uploaded(16, 8, pixels), false, Encode::PNG, Filter::BILINEAR); }
  texture.Destroy();
}

// What is shown after encoding is what is stored: the decoded JPEG.
TEST_F(NativeTextureTest, Jpg100TextureRoundTripsWithinASmallError) {
  const auto pixels = MediaTest::Gradient(16, 8);
  NativeTexture texture(MediaTest::Uploaded(16, 8, pixels), false, Encode::JPG100, Filter::BILINEAR);
  ASSERT_TRUE(texture.EncodedTextureData());
  const auto& jpeg = *texture.EncodedTextureData();
  EXPECT_TRUE(Platform::Device::JpegCodec::IsJpeg(jpeg.data(), jpeg.size()));

  auto read = Read(texture.Serialize(collection).dump());
  const auto shown = Shown(*read);
  ASSERT_EQ(shown.size(), pixels.size());
  // Largest difference of a colour channel over all pixels. The channels are subtracted as int, so
  // a darker result gives a negative number for abs and does not wrap round. Alpha is left out,
  // since JPEG does not keep it.
  int worst = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    worst = std::max({worst, std::abs(shown[i].r - pixels[i].r), std::abs(shown[i].g - pixels[i].g),
                      std::abs(shown[i].b - pixels[i].b)});
  }
  EXPECT_LE(worst, 4);
  // The first texture must show the decoded JPEG too and not its original pixels, or the picture
  // would change after storing and loading.
  EXPECT_EQ(Shown(texture), shown);
  texture.Destroy();
  read->Destroy();
}

// A stored texture that cannot be loaded becomes the cyan default and the
// objects read after it still load.
// Pixels that do not load give the cyan placeholder, logged as information,
// and a built-in picture that is not there the same with a warning; the
// level goes on loading. A damaged texture object is refused.
TEST_F(NativeTextureTest, BrokenStoredTextureGivesTheCyanDefault) {
  collection.Append(std::vector<std::uint8_t>(8, 7));  // 8 bytes at 0
  const std::string tail = R"(,"name":"x","encode":0)";
  // Each text is well formed and points to bytes that exist, but the bytes make no picture of that
  // kind and size. 100000 by 100000 is 10000000000 pixels, more than 32 bits can count, and -1
  // times -8 is a positive 8, so a test of the product's sign alone would let it through. The last
  // calls the eight bytes encoded, though they begin like neither PNG nor JPEG.
  const std::string cases[] = {
      R"({"mipChain":false,"isReadable":true,"textureData":{"index":0,"length":8})" + tail +
          R"(,"format":1,"width":2,"height":2})",
      R"({"textureData":{"index":0,"length":8})" + tail + R"(,"format":1,"width":100000,"height":100000})",
      R"({"textureData":{"index":0,"length":8})" + tail + R"(,"format":1,"width":0,"height":2})",
      R"({"textureData":{"index":0,"length":8})" + tail + R"(,"format":1,"width":-1,"height":-8})",
      R"({"textureData":{"index":0,"length":8})" + tail + R"(,"format":3,"width":1,"height":1})",
      R"({"textureData":{"index":0,"length":8})" + tail + R"(,"format":99,"width":1,"height":1})",
      R"({"encodedTextureData":{"index":0,"length":8})" + tail + R"(,"format":1,"width":1,"height":1})",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    TestSupport::LogCapture log;
    auto read = Read(text);
    ExpectCyanDefault(*read);
    // The text in the brackets may differ from case to case, so only the start is compared,
    // together with the level.
    bool logged = false;
    for (const auto& entry : log.Entries()) {
      logged |= entry.message.starts_with(
                    "TambleEngine.DataType.Native.Texture2D.Deserialize: Unable to load raw texture data (") &&
                entry.type == Debug::LogType::Log;
    }
    EXPECT_TRUE(logged);
    read->Destroy();
  }
  for (const char* text : {R"({"resourcePath":"../../etc/passwd"})", R"({"resourcePath":"textures/unknown"})"}) {
    SCOPED_TRACE(text);
    TestSupport::LogCapture log;
    auto read = Read(text);
    ExpectCyanDefault(*read);
    EXPECT_EQ(log.Count(Debug::LogType::Warning), 1u);
    EXPECT_EQ(log.Count(Debug::LogType::Exception), 0u);
    read->Destroy();
  }
  // Loading goes on: a good texture after the broken ones reads as stored.
  NativeTexture good(MediaTest::Uploaded(1, 1, {{1, 2, 3, 4}}), false, Encode::NONE, Filter::BILINEAR);
  auto read = Read(good.Serialize(collection).dump());
  EXPECT_EQ(Shown(*read), (std::vector<Color32>{{1, 2, 3, 4}}));
  good.Destroy();
  read->Destroy();
}

// Here the object itself is broken: a reference outside the bytes, a member of the wrong type, or
// no source of pixels. Deserialize throws instead of falling back on the placeholder.
TEST_F(NativeTextureTest, DamagedStoredTextureIsRefused) {
  collection.Append(std::vector<std::uint8_t>(8, 7));
  const struct {
    std::string text;
    // A part of the exception's text, so that each case must fail for its own reason and not for
    // another.
    std::string reason;
  } cases[] = {
      {R"({"textureData":{"index":4,"length":900},"format":1,"width":1,"height":1})", "does not fit the binary part"},
      {R"({"textureData":{"index":0},"format":1,"width":1,"height":1})", "is not a binary reference"},
      {R"({"textureData":{"index":0,"length":8},"format":1,"width":"wide","height":1})",
       "member \"width\": type must be number, but is string"},
      {R"({"name":"x","format":1,"width":1,"height":1})", "neither a built-in path nor pixels"},
      {R"({"resourcePath":5})", "member \"resourcePath\": type must be string, but is number"},
      {R"({"encodedTextureData":[0, 8]})", "member \"encodedTextureData\": type must be object, but is array"},
      {"7", "type must be object, but is number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto texture = Creator::Texture2D("");
    try {
      texture->Deserialize(Json::parse(c.text), collection);
      ADD_FAILURE() << "read without a word";
    } catch (const std::exception& refused) {
      EXPECT_NE(std::string(refused.what()).find(c.reason), std::string::npos) << refused.what();
    }
    texture->Destroy();
  }
}

// The path is stored just as it was asked for, with capitals, although the file is
// textures/checker.png; the texture's own name is the file's without its ending. No pixels go into
// the collection.
TEST_F(NativeTextureTest, BuiltInTextureStoresItsNameAndIsShared) {
  MediaTest::ShippedAssets assets({{"textures/checker.png", MediaTest::Png(2, 2, MediaTest::Gradient(2, 2))}});
  auto first = Creator::Texture2D("Textures/Checker");
  ASSERT_EQ(first->GetWidth(), 2);
  const Json stored = first->Serialize(collection);
  EXPECT_EQ(stored.dump(),
            R"({"resourcePath":"Textures/Checker","name":"checker","encode":0,"format":1,"width":2,"height":2})");
  EXPECT_TRUE(collection.GetBytes().empty());

  auto second = Read(stored.dump());
  // Both objects must hold the very same engine texture. Destroying the first may therefore not
  // destroy it, as the second still shows it.
  const auto engine = dynamic_cast<NativeTexture&>(*second).GetTexture();
  EXPECT_EQ(engine, dynamic_cast<NativeTexture&>(*first).GetTexture());
  first->Destroy();
  EXPECT_FALSE(engine->IsDestroyed());
  EXPECT_EQ(Shown(*second), MediaTest::Gradient(2, 2));
  second->Destroy();
}

TEST_F(NativeTextureTest, AssetPathsFromDocumentsAreOnlyCatalogueNames) {
  MediaTest::ShippedAssets assets({{"textures/checker.png", MediaTest::Png(1, 1, {{9, 9, 9, 255}})}});
  // This file exists, so the path is refused for its form and not because nothing is there.
  const std::string absolute = (assets.Root() / "textures/checker.png").string();
  // The entries depart from the form of a catalogue name by being absolute, climbing with .., or
  // having a backslash, a file ending, a drive letter, a double slash or no text at all.
  const std::string paths[] = {absolute, "../textures/checker", "textures/../textures/checker", "textures\\checker",
                               "textures/checker.png", "C:/textures/checker", "textures//checker", ""};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    TestSupport::LogCapture log;
    NativeTexture texture(path);
    // The constructor, given such a path, is left without an engine texture and does not take the
    // placeholder that Deserialize gives.
    EXPECT_EQ(texture.GetTexture(), nullptr);
    bool refused = false;
    for (const auto& entry : log.Entries()) {
      refused |= entry.message.starts_with("TambleEngine.DataType.Native.Texture2D.LoadDefault: Refused asset path (");
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.Texture2D.LoadDefault: Unable to find path (" + path + ").",
                             Debug::LogType::Error));
  }
}

TEST_F(NativeTextureTest, RawLoadWithMipGenerationBuildsAChain) {
  NativeTexture texture(nullptr, false, Encode::NONE, Filter::BILINEAR);
  std::vector<std::uint8_t> raw(8 * 4 * 3, 200);
  texture.LoadRawTextureData(raw, 8, 4, Format::RGB24, "mips", false, true, false);
  // The levels are 8x4, 4x2, 2x1 and 1x1. The raw data read below is again the 96 bytes given, so
  // it holds the first level only.
  EXPECT_EQ(texture.GetMipCount(), 4);
  EXPECT_EQ(texture.GetFormat(), Format::RGB24);
  EXPECT_FALSE(texture.GetTexture()->IsReadable());
  EXPECT_EQ(texture.GetRawTextureData(), raw);
  texture.Destroy();
}

TEST_F(NativeTextureTest, FinalizerReportsATextureThatWasNotDestroyed) {
  // The capture has to be open before the block, since the message comes from the destructor at
  // its closing brace.
  TestSupport::LogCapture log;
  { NativeTexture texture(MediaTest::Uploaded(1, 1, {{0, 0, 0, 255}}), false, Encode::NONE, Filter::BILINEAR); }
  EXPECT_EQ(log.Count(Debug::LogType::Log), 1u);
  EXPECT_TRUE(log.Entries().back().message.starts_with("TambleEngine.DataType.Native.Texture2D.~Finalizer: ("));
}

TEST(TextureFormats, CompressedKindsAndAlphaChannels) {
  EXPECT_FALSE(DataType::Texture2D::FormatCompressed(Format::RGB24));
  EXPECT_TRUE(DataType::Texture2D::FormatCompressed(Format::DXT1));
  EXPECT_TRUE(DataType::Texture2D::FormatCompressed(static_cast<Format>(42)));
  EXPECT_FALSE(DataType::Texture2D::AlphaChannelFormat(Format::ETC2_RGB));
  TestSupport::LogCapture log;
  // NONE is no real format: the answer is yes, and an error is logged along with it.
  EXPECT_TRUE(DataType::Texture2D::AlphaChannelFormat(Format::NONE));
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Texture2D.AlphaChannelFormat: Unsupported texture format (NONE).",
                           Debug::LogType::Error));
}

TEST(TextureFormats, ConvertCompressedFormatPerPlatform) {
  using Platform = TambleEngine::Utility::Device::Platform;
  struct Case {
    Format format;
    bool compress;
    Platform platform;
    Format expected;
  };
  // With compress set, plain formats become the platform's own, with or without alpha as before;
  // without it, compressed ones become plain. DXT5 stays as it is on ANDROID with compress set
  // because it is already compressed, and LINUX leaves RGBA32 alone.
  const Case cases[] = {
      {Format::RGBA32, true, Platform::ANDROID, Format::ETC2_RGBA8},
      {Format::RGB24, true, Platform::WINDOWS_EDITOR, Format::ETC2_RGB},
      {Format::RGBA32, true, Platform::IPHONE, Format::PVRTC_RGBA4},
      {Format::RGB24, true, Platform::IPHONE, Format::PVRTC_RGB4},
      {Format::RGBA32, true, Platform::LINUX, Format::RGBA32},
      {Format::ETC2_RGB, false, Platform::ANDROID, Format::RGB24},
      {Format::DXT5, false, Platform::ANDROID, Format::ARGB32},
      {Format::DXT5, true, Platform::ANDROID, Format::DXT5},
      {Format::RGBA32, false, Platform::ANDROID, Format::RGBA32},
      {Format::NONE, true, Platform::ANDROID, Format::NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DataType::Texture2D::FormatName(c.format));
    EXPECT_EQ(DataType::Texture2D::ConvertCompressedFormat(c.format, c.compress, c.platform), c.expected);
  }
  // Without a platform argument the function has to settle on one itself. The expected RGBA32
  // holds only where that platform does not compress, like LINUX in the table and unlike ANDROID
  // or IPHONE.
  EXPECT_EQ(DataType::Texture2D::ConvertCompressedFormat(Format::RGBA32, true), Format::RGBA32);
}

TEST_F(NativeTextureTest, RescaleKeepsTheAspectAndLeavesSmallTexturesAlone) {
  auto large = std::make_shared<Platform::Render::Texture2D>(4000, 3000, TextureFormat::RGB24);
  large->Apply(false, true);
  // The longer side becomes 1280 and the other follows: 3000 * 1280 / 4000 = 960.
  TextureUtility::Rescale(large, 1280);
  EXPECT_EQ(large->Width(), 1280);
  EXPECT_EQ(large->Height(), 960);
  auto small = std::make_shared<Platform::Render::Texture2D>(1000, 800, TextureFormat::RGB24);
  const auto before = small;
  TextureUtility::Rescale(small, 1280);
  EXPECT_EQ(small, before);
}

TEST_F(NativeTextureTest, ConvertKeepsATextureThatAlreadyFits) {
  auto texture = MediaTest::Uploaded(2, 2, MediaTest::Gradient(2, 2));
  // Keeps the old texture within reach, because ConvertTexture destroys it and changes the pointer
  // when it has to convert.
  const auto before = texture;
  TextureUtility::ConvertTexture(texture, {}, {}, false, true, TextureFormat::ARGB32);
  EXPECT_EQ(texture, before);
  TextureUtility::ConvertTexture(texture, {}, {}, false, false, TextureFormat::RGB24);
  ASSERT_NE(texture, before);
  EXPECT_TRUE(before->IsDestroyed());
  EXPECT_EQ(texture->Format(), TextureFormat::RGB24);
  EXPECT_FALSE(texture->IsReadable());
  auto expected = MediaTest::Gradient(2, 2);
  EXPECT_EQ(texture->ReadBackPixels(), expected);
}

// Readable textures answer from memory, the others through the pixel pass;
// both clamp the block to the texture the same way.
TEST_F(NativeTextureTest, GetPixelsClampsTheBlockToTheTexture) {
  const auto pixels = MediaTest::Gradient(4, 3);
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 4 + x].ToColor(); };
  struct Case {
    const char* name;
    int x, y, w, h;
    std::vector<Platform::Render::Color> expected;
  };
  // The start is clamped first, then the size is cut to what is left. (3, 2) with 5 by 5 leaves 1
  // by 1; x = 9 becomes 3; (-2, -2) becomes (0, 0) and keeps its full 1 by 2, with nothing taken
  // off for the part outside.
  const Case cases[] = {
      {"inside", 1, 1, 2, 2, {at(1, 1), at(2, 1), at(1, 2), at(2, 2)}},
      {"past the edge", 3, 2, 5, 5, {at(3, 2)}},
      {"beyond the edge", 9, 1, 1, 1, {at(3, 1)}},
      {"below the start", -2, -2, 1, 2, {at(0, 0), at(0, 1)}},
  };
  for (const bool readable : {true, false}) {
    auto texture = MediaTest::Uploaded(4, 3, pixels, readable);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (readable ? " (readable)" : " (on the graphics card)"));
      EXPECT_EQ(TextureUtility::GetPixels(texture, c.x, c.y, c.w, c.h), c.expected);
    }
    EXPECT_EQ(texture->GetFilterMode(), Platform::Render::FilterMode::Point);
  }
}

TEST_F(NativeTextureTest, RawDataOfAnUnreadableTextureComesFromACopy) {
  const auto pixels = MediaTest::Gradient(3, 3);
  auto texture = MediaTest::Uploaded(3, 3, pixels, false);
  TestSupport::LogCapture log;
  // Memory holds no pixels to hand out, so a readable copy is made and one warning logged; the
  // bytes must match those of the same pixels uploaded as readable.
  const auto raw = TextureUtility::GetRawTextureData(texture);
  EXPECT_EQ(log.Count(Debug::LogType::Warning), 1u);
  ASSERT_TRUE(raw);
  auto readable = MediaTest::Uploaded(3, 3, pixels);
  EXPECT_EQ(*raw, readable->GetRawTextureData());
  // HasAlpha looks for an alpha below the limit: 254 / 255 is about 0.996 and under 1.0, a full
  // 255 is not.
  EXPECT_FALSE(TextureUtility::HasAlpha(texture, 1.0f));
  EXPECT_TRUE(TextureUtility::HasAlpha(MediaTest::Uploaded(1, 1, {{0, 0, 0, 254}}, false), 1.0f));
}

TEST_F(NativeTextureTest, LayerToColorMarksEmptyLayerPixelsWhite) {
  // Red decides: 0 becomes white, while 1 and 255 become black. Green and blue do not count, and
  // alpha goes through unchanged as 10, 255 and 0.
  auto layer = MediaTest::Uploaded(3, 1, {{0, 9, 9, 10}, {1, 0, 0, 255}, {255, 0, 0, 0}}, false);
  const auto colour = TextureUtility::LayerToColor(layer);
  EXPECT_TRUE(colour->IsReadable());
  EXPECT_EQ(colour->GetPixels32(),
            (std::vector<Color32>{{255, 255, 255, 10}, {0, 0, 0, 255}, {0, 0, 0, 0}}));
}

TEST_F(NativeTextureTest, RenderTextureIsStoredWithoutItsSize) {
  auto target = Creator::RenderTexture();
  EXPECT_EQ(target->GetWidth(), RenderTest::kScreenWidth);
  const std::string text = target->Serialize(collection).dump();
  EXPECT_EQ(text, R"({"name":"Default","format":0,"filterMode":1,"depth":0})");
  auto read = Creator::RenderTexture();
  // The text names no size, so the size comes from the screen.
  read->Deserialize(Json::parse(R"({"name":"Shot","format":0,"filterMode":0,"depth":24})"), collection);
  EXPECT_EQ(read->GetWidth(), RenderTest::kScreenWidth);
  EXPECT_EQ(read->GetHeight(), RenderTest::kScreenHeight);
  EXPECT_EQ(read->GetFormat(), DataType::RenderTexture::Format::ARGB32);
  EXPECT_EQ(read->Serialize(collection).dump(), R"({"name":"Shot","format":0,"filterMode":0,"depth":24})");
  TestSupport::LogCapture log;
  // The marker for an empty texture overrides what was read before, and the object is stored as
  // empty again.
  read->Deserialize(Json::parse(R"({"none":""})"), collection);
  EXPECT_EQ(read->GetWidth(), 0);
  EXPECT_EQ(read->Serialize(collection).dump(), R"({"none":""})");
  target->Destroy();
}

}  // namespace
