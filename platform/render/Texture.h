// What every texture has, whether filled from pixels (Texture2D) or drawn
// into (RenderTexture): a size, sampling modes and a name.
#pragma once

#include <cstdint>
#include <string>

namespace Platform::Render {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class WrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture {
public:
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  FilterMode GetFilterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode);
  WrapMode GetWrapMode() const { return wrap_; }
  void SetWrapMode(WrapMode mode);
  virtual int MipmapCount() const { return 1; }

  // Frees the GPU side at once; a destroyed texture samples as the
  // shader's default (white or black).
  virtual void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  // A GL texture made in the context that is live now.
  bool OwnsLiveHandle() const;

  // GL texture name, 0 when there is none in the live context (drawing
  // code only).
  unsigned NativeHandle() const { return OwnsLiveHandle() ? handle_ : 0; }

  // Counts the changes to what the texture shows: uploads, draws into it,
  // sampling changes, Destroy. Equal revisions of one texture sample alike,
  // so a picture drawn from it need not be drawn again.
  std::uint64_t Revision() const { return revision_; }
  void MarkChanged() { ++revision_; }

protected:
  Texture(int width, int height);
  // Makes the GL texture if there is none and binds it to unit 0.
  void BindForUpdate();
  void ApplySampling() const;
  void DeleteHandle();
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

private:
  void Resample();

  int width_;
  int height_;
  std::string name_;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Repeat;
  bool destroyed_ = false;
  unsigned handle_ = 0;
  std::uint64_t generation_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace Platform::Render
