// Font files, opened sizes and glyph drawing on SDL2_ttf.
#include "platform/ui/FontLibrary.h"

#include "platform/engine/Application.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace Platform::UI {
namespace {

// Counts face and size pairs, not faces. The request that would open a 49th font first closes all
// 48, so a pointer returned by Impl::Get is good only until the next Get.
constexpr std::size_t kMaxOpenFonts = 48;
// Widths remembered; past this many the memory starts over, so that texts
// that change every frame (counters, clocks) do not grow it for ever.
constexpr std::size_t kMaxMeasuredWidths = 8192;

struct FaceSource {
  std::filesystem::path file;  // empty: not available
  int syntheticStyle = TTF_STYLE_NORMAL;
};

// The first folder that has the file wins. The error_code overload does not throw, so a folder
// that is missing or unreadable counts as not having it.
std::optional<std::filesystem::path> FindFile(const std::vector<std::filesystem::path>& folders,
                                              std::string_view name) {
  for (const auto& folder : folders) {
    std::error_code error;
    const auto candidate = folder / name;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

std::string FolderList(const std::vector<std::filesystem::path>& folders) {
  std::string list;
  for (const auto& folder : folders) {
    if (!list.empty()) list += ", ";
    list += folder.string();
  }
  return list.empty() ? "no folders" : list;
}

}  // namespace

struct FontLibrary::Impl {
  bool ttfReady = false;
  std::array<FaceSource, 5> faces;
  std::vector<std::string> problems;
  // Owns the opened fonts, keyed by face and pixel size after the size is raised to at least 1.
  // Only CloseAll frees them.
  std::map<std::pair<int, int>, TTF_Font*> open;
  // Fitting a label to its box measures the same words at size after size,
  // frame after frame: each answer is kept, by face, size and text.
  std::unordered_map<std::string, int> widths;

  // Fonts must be closed while SDL2_ttf is still running, hence before TTF_Quit, which in turn
  // answers only a TTF_Init that succeeded.
  ~Impl() {
    CloseAll();
    if (ttfReady) TTF_Quit();
  }

  void CloseAll() {
    for (auto& [key, font] : open) TTF_CloseFont(font);
    open.clear();
  }

  // Returns the opened font or opens it on first use. Null means SDL2_ttf did not start, the face
  // has no file or the file would not open; a failed open is not remembered and is tried again on
  // the next call.
  TTF_Font* Get(FontFace face, int pixelSize) {
    const FaceSource& source = faces[static_cast<int>(face)];
    if (!ttfReady || source.file.empty()) return nullptr;
    pixelSize = std::max(1, pixelSize);
    const auto key = std::make_pair(static_cast<int>(face), pixelSize);
    if (const auto found = open.find(key); found != open.end()) return found->second;
    if (open.size() >= kMaxOpenFonts) CloseAll();
    TTF_Font* font = TTF_OpenFont(source.file.c_str(), pixelSize);
    if (!font) return nullptr;
    // Setting the style once is enough: two faces that share a file still get separate TTF_Font
    // objects, as the face is part of the key.
    TTF_SetFontStyle(font, source.syntheticStyle);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open.emplace(key, font);
    return font;
  }
};

FontLibrary::FontLibrary(std::vector<std::filesystem::path> searchFolders) : impl_(std::make_unique<Impl>()) {
  if (TTF_Init() != 0) {
    impl_->problems.push_back(std::string("Platform.UI.FontLibrary.Open: SDL2_ttf could not start (") + TTF_GetError() +
                              "); no text is drawn.");
    return;
  }
  impl_->ttfReady = true;

  const std::string where = FolderList(searchFolders);
  // Regular comes first because the other faces can fall back on its file; without it even a bold
  // font that is present goes unused.
  const auto regular = FindFile(searchFolders, FileName(FontFace::Regular));
  if (!regular) {
    impl_->problems.push_back("Platform.UI.FontLibrary.Open: " + std::string(FileName(FontFace::Regular)) +
                              " was not found in " + where + "; no text is drawn (install fonts-dejavu-core).");
    return;
  }
  auto& faces = impl_->faces;
  faces[static_cast<int>(FontFace::Regular)] = {*regular, TTF_STYLE_NORMAL};

  // A missing face falls back to a nearer one with the style drawn by SDL2_ttf.
  auto resolve = [&](FontFace face, FaceSource fallback, std::string_view standIn) {
    if (const auto file = FindFile(searchFolders, FileName(face))) {
      faces[static_cast<int>(face)] = {*file, TTF_STYLE_NORMAL};
      return;
    }
    faces[static_cast<int>(face)] = fallback;
    impl_->problems.push_back("Platform.UI.FontLibrary.Open: " + std::string(FileName(face)) + " was not found in " +
                              where + "; " + std::string(standIn) + ".");
  };
  resolve(FontFace::Bold, {*regular, TTF_STYLE_BOLD}, "bold text is emboldened from the regular font");
  resolve(FontFace::Italic, {*regular, TTF_STYLE_ITALIC}, "italic text is slanted from the regular font");
  // Bold must be resolved by now, since bold italic builds on its outcome: with a real bold file
  // the fallback is that file slanted, without one it is the regular file with both style bits.
  const FaceSource& bold = faces[static_cast<int>(FontFace::Bold)];
  resolve(FontFace::BoldItalic, {bold.file, bold.syntheticStyle | TTF_STYLE_ITALIC},
          "bold italic text is slanted from the bold font");
  resolve(FontFace::Monospace, {*regular, TTF_STYLE_NORMAL}, "monospace text is drawn in the regular font");
}

FontLibrary::~FontLibrary() = default;

std::vector<std::filesystem::path> FontLibrary::DefaultSearchFolders() {
  return {Engine::Application::StreamingAssetsPath() / "fonts", "/usr/share/fonts/truetype/dejavu"};
}

std::string_view FontLibrary::FileName(FontFace face) {
  switch (face) {
    case FontFace::Regular: return "DejaVuSans.ttf";
    case FontFace::Bold: return "DejaVuSans-Bold.ttf";
    case FontFace::Italic: return "DejaVuSans-Oblique.ttf";
    case FontFace::BoldItalic: return "DejaVuSans-BoldOblique.ttf";
    case FontFace::Monospace: return "DejaVuSansMono.ttf";
  }
  return "DejaVuSans.ttf";
}

bool FontLibrary::Available() const { return !impl_->faces[0].file.empty(); }

const std::vector<std::string>& FontLibrary::Problems() const { return impl_->problems; }

FontMetrics FontLibrary::Metrics(FontFace face, int pixelSize) {
  TTF_Font* font = impl_->Get(face, pixelSize);
  if (!font) return {};
  // TTF_FontDescent is negative below the baseline, while FontMetrics wants it positive: -5
  // becomes 5.
  return {TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

// Looks up the remembered width before touching the font, so a known text opens nothing. A 0 from
// a missing font or a failed measurement is not stored.
int FontLibrary::MeasureWidth(FontFace face, int pixelSize, std::string_view utf8) {
  if (utf8.empty()) return 0;
  // The key is the face as one byte, the size, a colon and the text. The colon keeps size 2 with
  // text "4x" (2:4x) apart from size 24 with text "x" (24:x).
  std::string key;
  key.reserve(utf8.size() + 8);
  key += static_cast<char>(face);
  key += std::to_string(std::max(1, pixelSize));
  key += ':';
  key += utf8;
  if (const auto known = impl_->widths.find(key); known != impl_->widths.end()) return known->second;
  TTF_Font* font = impl_->Get(face, pixelSize);
  if (!font) return 0;
  const std::string text(utf8);
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
  if (impl_->widths.size() >= kMaxMeasuredWidths) impl_->widths.clear();
  impl_->widths.emplace(std::move(key), width);
  return width;
}

void FontLibrary::Draw(FontFace face, int pixelSize, std::string_view utf8, Color color, TextBitmap& target, int x,
                       int baseline) {
  TTF_Font* font = impl_->Get(face, pixelSize);
  if (!font || utf8.empty()) return;
  const std::string text(utf8);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return;
  // Blended output is 32-bit ARGB; only its alpha (the coverage) is used.
  const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  // The surface's first row lies one ascent above the baseline: baseline 30 and ascent 22 put it
  // at row 8.
  const int top = baseline - TTF_FontAscent(font);
  const auto* rows = static_cast<const std::uint8_t*>(surface->pixels);
  for (int sy = 0; sy < surface->h; ++sy) {
    // Rows are pitch bytes apart, which can be more than the width times four, so the step is
    // taken in bytes before reading pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(sy) * surface->pitch);
    for (int sx = 0; sx < surface->w; ++sx) {
      // Coverage runs from 0 to 255 and is scaled to 0 to 1, so 128 blends at about half.
      const std::uint32_t alpha = (row[sx] & surface->format->Amask) >> surface->format->Ashift;
      if (alpha != 0) target.Blend(x + sx, top + sy, color, alpha / 255.0f);
    }
  }
  if (locked) SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
}

}  // namespace Platform::UI
