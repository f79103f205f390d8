/*
 * Holds one engine texture together with the form it is stored in: a built-in path, encoded image
 * bytes or raw pixels. The loaders prepare a texture first and end in UpdateTexture, which encodes
 * if asked, converts the format, sets filter and wrap mode and then swaps the texture in. PNG
 * bytes come from a worker and are collected by EncodedTextureData when needed. Loaders must set
 * or clear resourcePath before UpdateTexture, because it decides whether encoding is allowed,
 * which form Serialize writes and whether Destroy destroys the engine texture.
 */
#include "engine_objects/Native/Texture2D.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "engine_objects/Native/AssetCatalogue.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "foundation/FUtility.h"
#include "foundation/JUtility.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Image.h"

namespace TambleEngine::DataType::Native {
namespace {

using JUtility = TambleEngine::Utility::JUtility;

const char* EngineFormatName(Platform::Render::TextureFormat format) {
  switch (format) {
    case Platform::Render::TextureFormat::RGBA32: return "RGBA32";
    case Platform::Render::TextureFormat::ARGB32: return "ARGB32";
    case Platform::Render::TextureFormat::RGB24: return "RGB24";
  }
  return "Unknown";
}

// Built-in textures are shared by every object that loads them and live for
// the run (per graphics context).
struct BuiltIn {
  std::shared_ptr<Platform::Render::Texture2D> texture;
  // The generation of the graphics context the texture was made in, or 0 when there was none.
  std::uint64_t generation = 0;
};

std::map<std::string, BuiltIn, std::less<>>& BuiltIns() {
  static std::map<std::string, BuiltIn, std::less<>> textures;
  return textures;
}

std::uint64_t ContextGeneration() {
  const auto* context = Platform::Render::GraphicsContext::Current();
  return context ? context->Generation() : 0;
}

// Gives the cached texture as long as the context generation is the one it was made in; after a
// change the file is read and decoded again. A file that cannot be read or decoded leaves an empty
// entry, so the next call tries again.
std::shared_ptr<Platform::Render::Texture2D> LoadBuiltIn(const std::filesystem::path& file) {
  const std::string key = file.string();
  BuiltIn& entry = BuiltIns()[key];
  if (entry.texture && entry.generation == ContextGeneration()) return entry.texture;
  // Emptied before reading, so a failed reload does not keep a texture of an earlier context in
  // the cache.
  entry = {};
  const auto bytes = TambleEngine::Utility::FUtility::ReadBinary(key);
  if (!bytes) return nullptr;
  auto texture = Texture2D::Utility::DecodeImage(*bytes, false, false);
  if (!texture) return nullptr;
  texture->SetName(file.stem().string());
  entry = {texture, ContextGeneration()};
  return texture;
}

// Checks a stored size before anything is made for it.
void CheckSize(int width, int height) {
  // The sides are checked first, then the area. The product is taken in 64 bits because 50000 x
  // 50000 is already 2.5 billion, more than a 32-bit int holds.
  if (width < 1 || height < 1 || width > Platform::Render::Texture2D::kMaxSize ||
      height > Platform::Render::Texture2D::kMaxSize ||
      std::int64_t{width} * height > Platform::Render::ImageCodec::kMaxPixels) {
    throw std::invalid_argument("invalid size " + std::to_string(width) + " x " + std::to_string(height));
  }
}

}  // namespace

Texture2D::Texture2D(std::shared_ptr<EngineTexture> newTexture, bool generateMipChain, Encode encodeAs,
                     FilterMode filterMode) {
  if (!newTexture) return;
  // UpdateTexture reads encode, so it has to be set before the call.
  encode = encodeAs;
  // Mipmaps the texture already has are kept even when none are asked for: three levels with
  // generateMipChain false still give true.
  const bool mips = generateMipChain || newTexture->MipmapCount() > 1;
  UpdateTexture(std::move(newTexture), mips, encode != Encode::NONE, filterMode);
}

Texture2D::Texture2D(const std::string& path) { LoadDefault(path); }

// Drops a PNG still in the making before it stores the new bytes; otherwise EncodedTextureData
// would later overwrite them with the result for an earlier picture.
void Texture2D::SetEncoded(std::optional<std::vector<std::uint8_t>> bytes) {
  pendingPng.reset();
  encodedTextureData = std::move(bytes);
}

// Although const, this may wait for the worker and change the stored bytes. The exchange empties
// pendingPng, so each result is taken once and a failed encode is warned about once; Serialize
// then finds no bytes and writes raw pixels instead.
const std::optional<std::vector<std::uint8_t>>& Texture2D::EncodedTextureData() const {
  if (pendingPng) {
    encodedTextureData = std::exchange(pendingPng, nullptr)->Take();
    if (!encodedTextureData) Debug::LogWarning(Head() + ".UpdateTexture: Unable to encode texture.");
  }
  return encodedTextureData;
}

Texture2D::~Texture2D() {
  if (texture) {
    Debug::Log(Head() + ".~Finalizer: (" + texture->Name() +
               ") DataType was finalized without being destroyed. Call the Destroy method before losing reference to "
               "the object.");
  }
}

Texture2D::Format Texture2D::ConvertFormat(EngineFormat format, bool log) {
  switch (format) {
    case EngineFormat::RGBA32: return Format::RGBA32;
    case EngineFormat::ARGB32: return Format::ARGB32;
    case EngineFormat::RGB24: return Format::RGB24;
  }
  // FormatSupported asks with log off, since for it an unknown format is an answer and not an
  // event.
  if (log) {
    Debug::Log("TambleEngine.DataType.Native.Texture2D.ConvertFormat(" + std::string(EngineFormatName(format)) +
               ") is not a valid format. NONE set as default.");
  }
  return Format::NONE;
}

// NONE logs an error and becomes RGBA32, while a format without an engine counterpart here gives
// nullopt and leaves the choice to the caller: LoadRawTextureData throws, and TryLoadImage keeps
// the decoded format.
std::optional<Texture2D::EngineFormat> Texture2D::ConvertFormat(Format format) {
  switch (format) {
    case Format::RGBA32: return EngineFormat::RGBA32;
    case Format::ARGB32: return EngineFormat::ARGB32;
    case Format::RGB24: return EngineFormat::RGB24;
    case Format::NONE:
      Debug::LogError("TambleEngine.DataType.Native.Texture2D.ConvertFormat: NONE not a valid format");
      return EngineFormat::RGBA32;
    default:
      return std::nullopt;
  }
}

bool Texture2D::FormatSupported(EngineFormat format) { return ConvertFormat(format, false) != Format::NONE; }

Texture2D::FilterMode Texture2D::ConvertFilterMode(EngineFilterMode mode) {
  switch (mode) {
    case EngineFilterMode::Point: return FilterMode::POINT;
    case EngineFilterMode::Bilinear: return FilterMode::BILINEAR;
    case EngineFilterMode::Trilinear: return FilterMode::TRILINEAR;
  }
  Debug::Log("TambleEngine.DataType.Native.Texture2D.ConvertFilterMode: " +
             std::to_string(static_cast<int>(mode)) + " not a valid format");
  return FilterMode::BILINEAR;
}

// RenderTexture::Deserialize casts a stored number to this enum, so values outside it can arrive;
// they are logged and become bilinear.
Texture2D::EngineFilterMode Texture2D::ConvertFilterMode(FilterMode mode) {
  switch (mode) {
    case FilterMode::POINT: return EngineFilterMode::Point;
    case FilterMode::BILINEAR: return EngineFilterMode::Bilinear;
    case FilterMode::TRILINEAR: return EngineFilterMode::Trilinear;
  }
  Debug::Log("TambleEngine.DataType.Native.Texture2D.ConvertFilterMode " + std::to_string(static_cast<int>(mode)) +
             " not a valid format");
  return EngineFilterMode::Bilinear;
}

Texture2D::Format Texture2D::GetFormat() const {
  return texture ? ConvertFormat(texture->Format(), true) : Format::NONE;
}

Texture2D::FilterMode Texture2D::GetFilterMode() const {
  return texture ? ConvertFilterMode(texture->GetFilterMode()) : FilterMode::BILINEAR;
}

std::optional<std::string> Texture2D::GetName() const {
  if (!texture) return std::nullopt;
  return texture->Name();
}

void Texture2D::GetPixel(int x, int y, float& r, float& g, float& b, float& a) const {
  if (!texture) {
    // Without a texture the caller still gets defined values: transparent black.
    r = g = b = a = 0;
    return;
  }
  const auto colour = Utility::GetPixel(texture, x, y);
  r = colour.r, g = colour.g, b = colour.b, a = colour.a;
}

bool Texture2D::HasAlphaChannel() const {
  if (!texture) {
    Debug::Log(Head() + ".HasAlphaFormat: Texture is null!");
    return false;
  }
  return AlphaChannelFormat(GetFormat());
}

std::optional<std::vector<std::uint8_t>> Texture2D::GetRawTextureData() const {
  if (!texture) return std::nullopt;
  return Utility::GetRawTextureData(texture);
}

// A bad size, an unsupported format or too few bytes throws before any texture is made, so the one
// held so far stays in use.
void Texture2D::LoadRawTextureData(const std::vector<std::uint8_t>& data, int width, int height, Format format,
                                   const std::string& name, bool mipChain, bool generateMipChain, bool readable) {
  CheckSize(width, height);
  const auto engineFormat = ConvertFormat(format);
  if (!engineFormat) {
    throw std::invalid_argument("format " + FormatName(format) + " is not supported by the graphics layer");
  }
  // A 4 x 2 picture needs 32 bytes in RGBA32 (4 per pixel) and 24 in RGB24 (3 per pixel). Extra
  // bytes are accepted.
  const std::size_t needed =
      static_cast<std::size_t>(width) * height * Platform::Render::BytesPerPixel(*engineFormat);
  if (data.size() < needed) {
    throw std::invalid_argument(std::to_string(data.size()) + " bytes given, " + std::to_string(needed) + " needed");
  }
  auto loaded = std::make_shared<EngineTexture>(width, height, *engineFormat, mipChain);
  loaded->SetName(name);
  loaded->LoadRawTextureData(data);
  // One Apply is enough when the chain is already part of the texture or none is wanted. When it
  // has to be generated, the first Apply keeps the pixels readable through the conversion, and
  // only the last one gives them up if readable is false.
  if (mipChain || !generateMipChain) {
    loaded->Apply(mipChain, !readable);
  } else {
    loaded->Apply(false, false);
    Utility::ConvertTexture(loaded, {}, {}, true, true, *engineFormat);
    loaded->Apply(true, !readable);
  }
  // Cleared once the new pixels are loaded; a path left over from a built-in picture would make
  // Serialize write that name instead of the pixels.
  resourcePath.reset();
  UpdateTexture(std::move(loaded));
}

void Texture2D::LoadImage(const std::vector<std::uint8_t>& data, const std::string& name, bool mipChain,
                          bool readable, bool compress) {
  if (!TryLoadImage(data, name, mipChain, readable, compress)) {
    Debug::LogWarning(Head() + ".LoadImage: Unable to decode image (" + name + ").");
  }
}

// Returns false with nothing changed when the bytes do not decode. Otherwise the decoded texture
// is converted, to the compressed counterpart of its format if compress asks for one, before it
// replaces the held texture.
bool Texture2D::TryLoadImage(const std::vector<std::uint8_t>& data, const std::string& name, bool mipChain,
                             bool readable, bool compress) {
  auto decoded = Utility::DecodeImage(data, mipChain, readable);
  if (!decoded) return false;
  decoded->SetName(name);
  const Format wanted = ConvertCompressedFormat(ConvertFormat(decoded->Format(), true), compress);
  // A compressed format this graphics layer cannot hold keeps the decoded one.
  Utility::ConvertTexture(decoded, {}, {}, mipChain, readable, ConvertFormat(wanted).value_or(decoded->Format()));
  resourcePath.reset();
  UpdateTexture(std::move(decoded));
  return true;
}

void Texture2D::LoadDefault(const std::string& path) { TryLoadDefault(path); }

// On failure the error is logged and the held texture, its path and its encoded bytes stay as they
// were, so the caller decides on a replacement.
bool Texture2D::TryLoadDefault(const std::string& path) {
  const std::string operation = Head() + ".LoadDefault";
  std::shared_ptr<EngineTexture> builtIn;
  if (const auto file = AssetCatalogue::FindFile(AssetCatalogue::Kind::Texture, path, operation)) {
    builtIn = LoadBuiltIn(*file);
  }
  if (!builtIn) {
    Debug::LogError(operation + ": Unable to find path (" + path + ").");
    return false;
  }
  resourcePath = path;
  // A built-in picture is stored by its path alone, so bytes of an earlier picture must not stay
  // with it.
  SetEncoded(std::nullopt);
  UpdateTexture(std::move(builtIn));
  return true;
}

// A null texture is logged and changes nothing. Without a mipChain or filterMode the new texture's
// own settings are used; encoding happens only when encodeAsked is set, in the form that encode
// names.
void Texture2D::UpdateTexture(std::shared_ptr<EngineTexture> newTexture, std::optional<bool> mipChain,
                              bool encodeAsked, std::optional<FilterMode> filterMode) {
  if (!newTexture) {
    Debug::Log(Head() + ".UpdateTexture: Texture not found.");
    return;
  }
  // Mips, filter and format are settled from the texture as it was given, before the JPEG branch
  // can put another in its place. That one is decoded without mipmaps, so a wanted chain has to be
  // asked for again in ConvertTexture below.
  const bool mips = mipChain.value_or(newTexture->MipmapCount() > 1);
  const FilterMode filter = filterMode.value_or(ConvertFilterMode(newTexture->GetFilterMode()));
  const Format format = ConvertFormat(newTexture->Format(), true);
  if (encodeAsked) {
    // A built-in picture is stored by path, and a compressed one is not handed to the encoder. The
    // warning does not stop the update: the texture is still taken over, just without new encoded
    // bytes.
    if (resourcePath || encode == Encode::NONE || FormatCompressed(format)) {
      Debug::LogWarning(Head() + ".UpdateTexture: Unable to encode texture.");
    } else if (encode == Encode::PNG) {
      // Lossless, so the texture stays as it is: its bytes are made on a
      // worker and only waited for when they are stored.
      SetEncoded(std::nullopt);
      // Set after SetEncoded, which would otherwise discard this new job along with the old one.
      pendingPng = Utility::EncodePngInBackground(newTexture);
    } else if (auto bytes = Utility::Encode(newTexture, encode)) {
      if (encode == Encode::JPG100) {
        // Show what is stored: the texture becomes the decoded JPEG.
        auto reloaded = Utility::DecodeImage(*bytes, false, !newTexture->IsReadable());
        // The decoded picture takes over the name and modes of the texture it replaces. If the
        // JPEG does not decode, the given texture stays in use and the bytes are stored all the
        // same.
        if (reloaded) {
          reloaded->SetName(newTexture->Name());
          reloaded->SetFilterMode(newTexture->GetFilterMode());
          reloaded->SetWrapMode(newTexture->GetWrapMode());
          newTexture = std::move(reloaded);
        }
      }
      // Moved only now, because the JPEG branch still had to decode the bytes.
      SetEncoded(std::move(bytes));
    } else {
      Debug::LogWarning(Head() + ".UpdateTexture: Unable to encode texture.");
    }
  }
  Utility::ConvertTexture(newTexture, {}, {}, mips, {}, ConvertFormat(format));
  // An unsupported format is only logged here; the texture is used regardless.
  if (!FormatSupported(newTexture->Format())) {
    Debug::Log(Head() + ".UpdateTexture: Texture (" + newTexture->Name() + ") format (" +
               EngineFormatName(newTexture->Format()) + ") is not supported.");
  }
  newTexture->SetFilterMode(ConvertFilterMode(filter));
  // Textures taken over here end up with mirrored edges, whatever wrap mode they came with,
  // including the one copied to a reloaded JPEG.
  newTexture->SetWrapMode(Platform::Render::WrapMode::Mirror);
  // Swapped in last, so the getters answer from the old texture until the new one is set up. Only
  // this object's reference to the old one is dropped; other holders keep theirs.
  texture = std::move(newTexture);
}

// Makes the placeholder, a single opaque cyan pixel. Path and encoded bytes are cleared first, so
// that nothing of an earlier picture is stored along with it.
void Texture2D::LoadDefaultTexture() {
  auto cyan = std::make_shared<EngineTexture>(1, 1, EngineFormat::RGBA32, false);
  cyan->SetName("Default");
  cyan->SetPixels32({{0, 255, 255, 255}});
  cyan->Apply(false, true);
  resourcePath.reset();
  SetEncoded(std::nullopt);
  UpdateTexture(std::move(cyan));
}

// Writes one of three forms: the path of a built-in picture, else the encoded bytes, else the raw
// pixels. Asking for the encoded bytes may wait for a PNG still in the making. Name, encode,
// format and size are written with each form.
Json Texture2D::Serialize(BinaryCollection& collection) {
  Json object = Json::object();
  if (!texture) {
    object["none"] = "";
    return object;
  }
  if (!resourcePath) {
    object["mipChain"] = texture->MipmapCount() > 1;
    object["isReadable"] = texture->IsReadable();
    if (const auto& encoded = EncodedTextureData()) {
      object["encodedTextureData"] = JUtility::BinaryToJson(*encoded, collection);
    } else {
      const auto raw = Utility::GetRawTextureData(texture).value_or(std::vector<std::uint8_t>{});
      object["textureData"] = JUtility::BinaryToJson(raw, collection);
    }
  } else {
    object["resourcePath"] = *resourcePath;
  }
  object["name"] = texture->Name();
  object["encode"] = static_cast<std::int32_t>(encode);
  object["format"] = static_cast<std::int32_t>(GetFormat());
  object["width"] = texture->Width();
  object["height"] = texture->Height();
  return object;
}

void Texture2D::Deserialize(const Json& token, BinaryCollection& collection) {
  if (!JUtility::Member(token, "none").is_null()) {
    Debug::Log(Head() + ".Deserialize: Loading null texture.");
    Clear();
    return;
  }
  // A damaged document (members of the wrong kind, a blob reference that
  // is none or points outside the binary part) throws; only pixels that do
  // not load, and a built-in picture that is not there, fall back to the
  // placeholder picture.
  if (!token.is_object()) {
    throw Json::type_error::create(302, std::string("type must be object, but is ") + token.type_name(), &token);
  }
  int width = 0, height = 0;
  std::int32_t format = 0, encodeValue = 0;
  std::string name;
  JUtility::Get(token, "width", width);
  JUtility::Get(token, "height", height);
  JUtility::Get(token, "format", format);
  JUtility::Get(token, "encode", encodeValue);
  JUtility::Get(token, "name", name);
  encode = static_cast<Encode>(encodeValue);
  if (name.empty()) name = "Default";
  std::string path;
  // Having a resourcePath settles the form: pixel members are then not looked at, and the
  // missing-pixels check below does not apply.
  const bool builtIn = JUtility::Get(token, "resourcePath", path);
  bool mipChain = false, isReadable = true;
  std::vector<std::uint8_t> bytes;
  const Json* encoded = nullptr;
  if (!builtIn) {
    JUtility::Get(token, "mipChain", mipChain);
    JUtility::Get(token, "isReadable", isReadable);
    encoded = JUtility::OptionalObject(token, "encodedTextureData");
    // Encoded bytes win over raw ones when both are stored.
    const Json* pixels = encoded != nullptr ? encoded : JUtility::OptionalObject(token, "textureData");
    if (pixels == nullptr) {
      throw std::invalid_argument(Head() + ".Deserialize: The texture has neither a built-in path nor pixels.");
    }
    // Done before the try, so that a broken blob reference reaches the caller instead of turning
    // into the placeholder.
    JUtility::RequireBinary(*pixels, collection, bytes);
  }
  try {
    if (builtIn) {
      // The refused or missing path is logged there.
      if (!TryLoadDefault(path)) LoadDefaultTexture();
      return;
    }
    if (encoded != nullptr) {
      // The throw leads into the catch below, so bytes that do not decode end in the same log line
      // and placeholder as raw pixels that do not fit.
      if (!TryLoadImage(bytes, name, mipChain, isReadable, false)) {
        throw std::invalid_argument("the encoded bytes do not decode");
      }
      // The stored bytes are kept as they were read, so saving again writes them without another
      // encode, which for JPEG would lose quality each time.
      SetEncoded(std::move(bytes));
      return;
    }
    // Width, height and format matter only for this form; an encoded picture brings its own. Too
    // few bytes for the stored size throw and end in the placeholder.
    LoadRawTextureData(bytes, width, height, static_cast<Format>(format), name, mipChain, false, isReadable);
  } catch (const std::exception& failure) {
    Debug::Log(Head() + ".Deserialize: Unable to load raw texture data (" + token.dump() + ").\nException: " +
               failure.what());
    LoadDefaultTexture();
  }
}

void Texture2D::Destroy() {
  // Built-in textures are shared through the cache in BuiltIns, so destroying one here would take
  // it from the other objects that loaded it.
  if (texture && !resourcePath) texture->Destroy();
  Clear();
}

}  // namespace TambleEngine::DataType::Native
