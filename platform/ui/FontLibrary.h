// The UI's fonts on SDL2_ttf: finds the font files at run time, keeps one
// opened font per face and pixel size, measures text and draws it into a
// TextBitmap. Main thread only (SDL2_ttf is not thread-safe).
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/TextBitmap.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

enum class FontFace { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3, Monospace = 4 };

struct FontMetrics {
  int ascent = 0;    // pixels above the baseline
  int descent = 0;   // pixels below the baseline (positive)
  int lineSkip = 0;  // recommended distance between baselines
};

class FontLibrary {
public:
  // Folders searched in order for each face's file.
  explicit FontLibrary(std::vector<std::filesystem::path> searchFolders = DefaultSearchFolders());
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The shipped assets' "fonts" folder, then Debian's DejaVu folder.
  static std::vector<std::filesystem::path> DefaultSearchFolders();
  // File names looked for, per face.
  static std::string_view FileName(FontFace face);

  // False when no regular font was found: nothing is measured or drawn.
  bool Available() const;
  // What was missing and which stand-in is used (synthetic bold or italic
  // from the regular font); empty when every face was found.
  const std::vector<std::string>& Problems() const;

  FontMetrics Metrics(FontFace face, int pixelSize);
  int MeasureWidth(FontFace face, int pixelSize, std::string_view utf8);
  // Draws the text in the colour with its baseline at `baseline` and its
  // left edge at `x`, blending over what the bitmap holds; clipped to it.
  void Draw(FontFace face, int pixelSize, std::string_view utf8, Color color, TextBitmap& target, int x,
            int baseline);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::UI
