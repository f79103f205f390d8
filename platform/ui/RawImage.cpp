/*
 * Resizes the rectangle to the part of the texture that its uv rectangle shows.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UI {

void RawImage::SetNativeSize() {
  if (!texture_) return;
  RectTransform& rect = GetRectTransform();
  // Equal anchors span nothing, so the size delta is the whole size.
  rect.SetAnchorMax(rect.AnchorMin());
  rect.SetSizeDelta({texture_->Width() * uvRect_.width, texture_->Height() * uvRect_.height});
}

}  // namespace Platform::UI
