/*
 * Wraps an engine render target and stores its settings, but neither its pixels nor its size.
 * Construction without a target and reading a stored one both go through MakeScreenTarget, which
 * takes the size from the current graphics context and makes nothing when there is none. The
 * wrapper can therefore be empty, and the getters and Serialize answer for that case.
 */
#include "engine_objects/Native/RenderTexture.h"

#include "engine_objects/Native/Texture2D.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"

namespace TambleEngine::DataType::Native {
namespace {

using JUtility = TambleEngine::Utility::JUtility;

std::string FormatName(DataType::RenderTexture::Format format) {
  switch (format) {
    case DataType::RenderTexture::Format::ARGB32: return "ARGB32";
    case DataType::RenderTexture::Format::NONE: return "NONE";
  }
  // Deserialize casts a stored number to Format, so a value that no case names can arrive here; it
  // is logged as digits.
  return std::to_string(static_cast<std::int32_t>(format));
}

}  // namespace

RenderTexture::RenderTexture(std::shared_ptr<Platform::Render::RenderTexture> target, int depth)
    : renderTexture(std::move(target)) {
  if (!renderTexture) MakeScreenTarget(depth, "Default");
}

RenderTexture::~RenderTexture() {
  if (renderTexture) {
    Debug::Log(std::string(FullClassName()) +
               ".~Finalizer: DataType was finalized without being destroyed. Call the Destroy method before losing "
               "reference to the object.");
  }
}

void RenderTexture::MakeScreenTarget(int depth, const std::string& name) {
  const auto* context = Platform::Render::GraphicsContext::Current();
  if (!context) {
    Debug::LogError(std::string(FullClassName()) + ": No graphics context to make a render target in.");
    return;
  }
  renderTexture = std::make_shared<Platform::Render::RenderTexture>(context->ScreenWidth(), context->ScreenHeight(),
                                                                    depth);
  renderTexture->SetName(name);
}

DataType::RenderTexture::Format RenderTexture::GetFormat() const {
  if (renderTexture && renderTexture->Format() == Platform::Render::RenderTextureFormat::ARGB32) return Format::ARGB32;
  return Format::NONE;
}

int RenderTexture::GetWidth() const { return renderTexture ? renderTexture->Width() : 0; }

int RenderTexture::GetHeight() const { return renderTexture ? renderTexture->Height() : 0; }

Json RenderTexture::Serialize(BinaryCollection&) {
  Json object = Json::object();
  if (!renderTexture) {
    object["none"] = "";
    return object;
  }
  object["name"] = renderTexture->Name();
  object["format"] = static_cast<std::int32_t>(GetFormat());
  object["filterMode"] = static_cast<std::int32_t>(renderTexture->GetFilterMode());
  object["depth"] = renderTexture->Depth();
  return object;
}

void RenderTexture::Deserialize(const Json& token, BinaryCollection&) {
  if (!JUtility::Member(token, "none").is_null()) {
    Debug::Log(std::string(FullClassName()) + ".Deserialize: Loading null texture.");
    Destroy();
    return;
  }
  int depth = 0;
  // These starting values stand in for members the document leaves out.
  std::int32_t filterMode = 1, format = 1;
  std::string name = "Default";
  // The reads share one try, so a member of the wrong kind ends the reading there: earlier members
  // keep their stored values and later ones their defaults. A filterMode that is a text, for
  // example, keeps the stored depth but gives the name "Default".
  try {
    JUtility::Get(token, "depth", depth);
    JUtility::Get(token, "filterMode", filterMode);
    JUtility::Get(token, "format", format);
    JUtility::Get(token, "name", name);
  } catch (const std::exception& failure) {
    Debug::Log(std::string(FullClassName()) + ".Deserialize: " + failure.what());
  }
  // This only logs; the stored format is not passed on when the target is made.
  if (static_cast<Format>(format) != Format::ARGB32) {
    Debug::Log(std::string(FullClassName()) + ".ConvertFormat(RenderTextureFormat): " +
               FormatName(static_cast<Format>(format)) + " not a valid format");
  }
  // The old target has to go first: MakeScreenTarget replaces the pointer without calling Release,
  // and without a graphics context it would leave the old target in place.
  Destroy();
  MakeScreenTarget(depth, name);
  if (renderTexture) renderTexture->SetFilterMode(Texture2D::ConvertFilterMode(static_cast<Texture2D::FilterMode>(filterMode)));
}

void RenderTexture::Destroy() {
  if (renderTexture) renderTexture->Release();
  Clear();
}

}  // namespace TambleEngine::DataType::Native
