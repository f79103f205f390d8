/*
 * Gives graphics their default mesh, one quad with the whole texture across the rectangle, and
 * looks up their rectangle and canvas anew on each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UI {

RectTransform& Graphic::GetRectTransform() { return RectTransform::Of(GetSceneObject()); }

Canvas* Graphic::GetCanvas() const { return GetSceneObject().GetComponentInParent<Canvas>(true); }

void Graphic::PopulateMesh(MeshBuilder& mesh, const PopulateContext& context) const {
  mesh.AddQuad(context.rect, {0, 0, 1, 1}, color_);
}

}  // namespace Platform::UI
