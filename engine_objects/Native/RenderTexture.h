// The engine-backed render target. It is stored without its size and comes
// back at the size of the screen.
#pragma once

#include <memory>

#include "engine_objects/RenderTexture.h"

namespace Platform::Render {
class RenderTexture;
}

namespace TambleEngine::DataType::Native {

class RenderTexture : public DataType::RenderTexture {
public:
  using DataType::RenderTexture::Deserialize;
  using DataType::RenderTexture::Serialize;

  // Without a target it makes one of the screen's size with that many depth
  // bits, named "Default" (none when no graphics context is live).
  RenderTexture(std::shared_ptr<Platform::Render::RenderTexture> renderTexture, int depth);
  ~RenderTexture() override;
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  Format GetFormat() const override;
  int GetWidth() const override;
  int GetHeight() const override;
  const std::shared_ptr<Platform::Render::RenderTexture>& GetRenderTexture() const { return renderTexture; }

  // {"none": ""}, or {"name", "format", "filterMode", "depth"}.
  Json Serialize(BinaryCollection& collection) override;
  // A new screen-sized target replaces (and releases) the held one.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void Destroy() override;
  void Clear() override { renderTexture.reset(); }

  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.RenderTexture"; }

private:
  void MakeScreenTarget(int depth, const std::string& name);

  std::shared_ptr<Platform::Render::RenderTexture> renderTexture;
};

}  // namespace TambleEngine::DataType::Native
