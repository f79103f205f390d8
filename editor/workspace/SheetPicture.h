// The picture of a resource's drawn sheet, as the editor's pages show it:
// a blueprint's own sheet, or the resource itself when it is a sheet, in a
// raw image whose aspect-ratio fitter takes the colour texture's width over
// its height. Main thread only.
#pragma once

namespace Platform::UI {
class RawImage;
}  // namespace Platform::UI
namespace TambleEngine::DataType {
class Texture2D;
}  // namespace TambleEngine::DataType
namespace TambleEngine::Play {
class Resource;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor::SheetPicture {

// The colour texture of the resource's sheet; none without a sheet or texture.
const DataType::Texture2D* ColourTextureOf(const Play::Resource* resource);

// Shows the picture in the image (and its fitter on the same object) and
// gives true; without one the image's object is hidden and the result false.
bool Show(Platform::UI::RawImage* image, const Play::Resource* resource);

}  // namespace TambleEngine::GraphicalInterface::Editor::SheetPicture
