/*
 * Finds font files, rasterises glyphs on demand into shared atlas pages and answers questions
 * about metrics and kerning. All state sits in one Library, and the fonts are loaded by the first
 * query that needs them. A generation number ties glyphs to the atlas: once it moves on, cached
 * glyphs are stale and texture coordinates taken earlier must be fetched again. BeginFrame has to
 * run once a frame, because a full atlas may start over just once per frame count. There is no
 * locking, so calls must not overlap between threads.
 */
#include "platform/ui/Fonts.h"
#include "platform/ui/SystemFonts.h"

#include "platform/core/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace platform::ui {

namespace {

// info keeps pointers into bytes, so the buffer must stay unchanged for as long as the face is
// used.
struct Face {
  std::string path;
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

// Filled in rows from the top left. The cursor is the next free corner, and rowHeight is the
// tallest box in the current row.
struct Page {
  core::ImagePtr image;
  int cursorX = 1, cursorY = 1, rowHeight = 0;
};

struct Library {
  bool loaded = false;
  bool warned = false;
  std::string overridePath;
  std::vector<std::unique_ptr<Face>> faces;
  std::vector<Page> pages;
  // Entries of an earlier atlas generation are stale and rasterised again
  // on lookup (in place, so a reference a caller holds never dangles).
  struct Entry {
    GlyphInfo info;
    uint64_t generation = 0;
  };
  std::unordered_map<uint64_t, Entry> glyphs;
  // Starts at 1 so that an entry marked 0 is never current.
  uint64_t generation = 1;
  bool atlasFullWarned = false;
  uint64_t frame = 0;             // counts BeginFrame calls
  uint64_t restartFrame = ~0ull;  // the frame the atlas last started over in
  bool retryNextFrame = false;    // glyphs were left out: labels lay out again next frame
  bool customCandidates = false;
  std::vector<std::string> candidates;
};

Library& Lib() {
  static Library lib;
  return lib;
}

const char* const kCjkCandidates[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
};
const char* const kLatinCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

std::unique_ptr<Face> LoadFace(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto face = std::make_unique<Face>();
  face->path = path;
  face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // stb_truetype is not told the buffer's length, so a file too short for a font header is turned
  // away before parsing.
  if (face->bytes.size() < 12) return nullptr;
  // Index 0 picks the first font of a .ttc collection.
  int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) return nullptr;
  return face;
}

// The order of adding is the order of preference when a glyph is looked up. A path already loaded
// or not readable is skipped.
void AddFace(Library& lib, const std::string& path) {
  for (auto& f : lib.faces)
    if (f->path == path) return;
  if (auto face = LoadFace(path)) lib.faces.push_back(std::move(face));
}

void EnsureLoaded() {
  Library& lib = Lib();
  if (lib.loaded) return;
  // Set before the search, so a search that finds nothing is not repeated on each query, only
  // after Reload.
  lib.loaded = true;
  std::string chosen = lib.overridePath;
  if (chosen.empty())
    if (const char* env = std::getenv("CITYGAME_FONT")) chosen = env;
  if (!chosen.empty()) {
    AddFace(lib, chosen);
    if (lib.faces.empty()) core::Log::Line("UI font '" + chosen + "' could not be read; searching the system fonts");
  }
  // Added behind the chosen font, these supply the glyphs it lacks.
  for (const auto& path : Fonts::SearchCandidates()) AddFace(lib, path);
  if (lib.faces.empty() && !lib.warned) {
    lib.warned = true;
    core::Log::Line("No UI font found (install fonts-wqy-microhei or set a font path); labels are not drawn");
  }
}

// Erases the entries themselves, where RestartFullAtlas only makes them stale. References returned
// by Glyph end here.
void ResetAtlas(Library& lib) {
  lib.pages.clear();
  lib.glyphs.clear();
  ++lib.generation;
}

// A full atlas starts over once a frame: its pages are dropped, every glyph
// is stale, and the generation moves on so labels lay their text out again
// (drawing only what they show now). Glyphs that do not fit even then are
// left out for this frame only and tried again on the next one.
bool RestartFullAtlas(Library& lib) {
  if (lib.restartFrame == lib.frame) {
    lib.retryNextFrame = true;
    if (!lib.atlasFullWarned) {
      lib.atlasFullWarned = true;
      core::Log::Line("UI glyph atlas is full; some glyphs are not drawn this frame");
    }
    return false;
  }
  lib.restartFrame = lib.frame;
  lib.pages.clear();
  ++lib.generation;
  return true;
}

float EmScale(const Face& f, int pixelSize) {
  return stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(pixelSize));
}

// GlyphInfo::page of a glyph that did not fit a full atlas (internal).
constexpr int kLeftOut = -2;

// The face that has the glyph (the first face otherwise) and its index.
std::pair<Face*, int> Find(Library& lib, char32_t cp) {
  // Index 0 means the face lacks the character. If no face has it, index 0 of the first face is
  // used, its missing-glyph shape. At least one face must be loaded.
  for (auto& f : lib.faces)
    if (int g = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp))) return {f.get(), g};
  return {lib.faces.front().get(), 0};
}

// Finds room for a w x h box; false when the atlas may not grow further.
bool Allocate(Library& lib, int w, int h, int& page, int& x, int& y) {
  constexpr int kMaxPages = 16;
  // The extra 2 is a one-pixel gap on each side, which keeps linear filtering from picking up a
  // neighbour.
  if (w + 2 > Fonts::kPageSize || h + 2 > Fonts::kPageSize) return false;
  // The first round tries the last page, the second a fresh one. Earlier pages are not searched
  // again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!lib.pages.empty()) {
      Page& p = lib.pages.back();
      // A 10x12 box placed at (1,1) moves the cursor to x 12. If nothing taller joins the row, the
      // next row starts at y 1 + 12 + 1 = 14.
      if (p.cursorX + w + 1 > Fonts::kPageSize) {
        p.cursorX = 1;
        p.cursorY += p.rowHeight + 1;
        p.rowHeight = 0;
      }
      if (p.cursorY + h + 1 <= Fonts::kPageSize) {
        page = static_cast<int>(lib.pages.size()) - 1;
        x = p.cursorX;
        y = p.cursorY;
        p.cursorX += w + 1;
        p.rowHeight = std::max(p.rowHeight, h);
        return true;
      }
    }
    if (static_cast<int>(lib.pages.size()) >= kMaxPages) return false;
    Page fresh;
    fresh.image =
        core::Image::Make("ui-glyphs-" + std::to_string(lib.pages.size()), Fonts::kPageSize, Fonts::kPageSize);
    // Clears the alpha bytes, so gaps and unused room are transparent.
    for (size_t i = 3; i < fresh.image->rgba.size(); i += 4) fresh.image->rgba[i] = 0;
    lib.pages.push_back(std::move(fresh));
  }
  return false;
}

GlyphInfo Rasterise(Library& lib, char32_t cp, int px, bool bold) {
  GlyphInfo g;
  auto [face, index] = Find(lib, cp);
  float scale = EmScale(*face, px);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
  // Bold is made by smearing the glyph to the right: 1 pixel at size 12, 2 at size 36. The advance
  // grows by the same amount so letters do not touch.
  int grow = bold ? std::max(1, px / 18) : 0;
  g.advance = advance * scale + static_cast<float>(grow);
  // Blank characters need just their advance and take no atlas room.
  if (cp == U' ' || cp == U'\t' || cp == U'\n') return g;
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return g;
  std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
  stbtt_MakeGlyphBitmap(&face->info, bitmap.data(), w, h, w, scale, scale, index);
  int outW = w + grow;
  std::vector<unsigned char> out(static_cast<size_t>(outW) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < outW; ++x) {
      unsigned char v = 0;
      // Takes the strongest of the pixel and its left neighbours; adding them could overflow a
      // byte. With grow 1 the row 0, 200, 0 becomes 0, 200, 200, 0.
      for (int k = 0; k <= grow; ++k) {
        int sx = x - k;
        if (sx >= 0 && sx < w) v = std::max(v, bitmap[static_cast<size_t>(y) * w + sx]);
      }
      out[static_cast<size_t>(y) * outW + x] = v;
    }
  int page, px0, py0;
  if (!Allocate(lib, outW, h, page, px0, py0)) {
    // Starts the atlas over and tries once more. A second restart in the same frame is refused, as
    // it would drop glyphs already placed for this frame.
    if (!RestartFullAtlas(lib) || !Allocate(lib, outW, h, page, px0, py0)) {
      g.hasBitmap = false;
      g.page = kLeftOut;
      return g;
    }
  }
  core::Image& img = *lib.pages[page].image;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < outW; ++x) {
      uint8_t* p = img.pixel(px0 + x, py0 + y);
      // White with the coverage in alpha lets a vertex colour tint the glyph.
      p[0] = p[1] = p[2] = 255;
      p[3] = out[static_cast<size_t>(y) * outW + x];
    }
  img.Touch();
  float inv = 1.0f / static_cast<float>(Fonts::kPageSize);
  g.hasBitmap = true;
  g.page = page;
  g.uvMin = Vec2(px0, py0) * inv;
  g.uvMax = Vec2(px0 + outW, py0 + h) * inv;
  // Offset from the pen position on the baseline with y down, so the part above the baseline has a
  // negative y.
  g.offset = Vec2(x0, y0);
  g.size = Vec2(outW, h);
  return g;
}

}  // namespace

std::vector<std::string> Fonts::SearchCandidates() {
  // A custom list replaces the system search entirely, even when it is empty.
  if (Lib().customCandidates) return Lib().candidates;
  std::vector<std::string> out = SystemFontMatches();
  for (const char* p : kCjkCandidates) out.emplace_back(p);
  for (const char* p : kLatinCandidates) out.emplace_back(p);
  return out;
}

namespace {
// The atlas goes too, since its pixels came from the old faces. Loading waits for the next query.
void Reload(Library& lib) {
  lib.faces.clear();
  lib.loaded = false;
  lib.warned = false;
  ResetAtlas(lib);
}
}  // namespace

void Fonts::SetSearchCandidates(std::vector<std::string> paths) {
  Library& lib = Lib();
  lib.customCandidates = true;
  lib.candidates = std::move(paths);
  Reload(lib);
}

void Fonts::ResetSearchCandidates() {
  Library& lib = Lib();
  lib.customCandidates = false;
  lib.candidates.clear();
  Reload(lib);
}

// An empty path hands the choice back to the environment variable and then the candidates.
void Fonts::SetFontPath(std::string path) {
  Library& lib = Lib();
  lib.overridePath = std::move(path);
  Reload(lib);
}

// The face in first place, which is a fallback when the chosen font could not be read.
std::string Fonts::fontPath() {
  EnsureLoaded();
  return Lib().faces.empty() ? std::string() : Lib().faces.front()->path;
}

bool Fonts::available() {
  EnsureLoaded();
  return !Lib().faces.empty();
}

bool Fonts::HasGlyph(char32_t codepoint) {
  EnsureLoaded();
  for (auto& f : Lib().faces)
    if (stbtt_FindGlyphIndex(&f->info, static_cast<int>(codepoint))) return true;
  return false;
}

FontMetrics Fonts::Metrics(int pixelSize) {
  EnsureLoaded();
  FontMetrics m;
  if (Lib().faces.empty()) return m;
  // Line metrics come from the first face alone, so line height does not change when a glyph is
  // borrowed from another face.
  const Face& f = *Lib().faces.front();
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
  float s = EmScale(f, std::clamp(pixelSize, 1, kMaxPixelSize));
  m.ascent = ascent * s;
  m.descent = descent * s;
  m.lineGap = gap * s;
  return m;
}

const GlyphInfo& Fonts::Glyph(char32_t codepoint, int pixelSize, bool bold) {
  static const GlyphInfo kNone;
  EnsureLoaded();
  Library& lib = Lib();
  if (lib.faces.empty()) return kNone;
  int px = std::clamp(pixelSize, 1, kMaxPixelSize);
  // Packs character, size and weight: A (65) at 20 pixels in bold gives 66560 + 40 + 1 = 66601.
  // The size has nine bits, so kMaxPixelSize must not exceed 511 or keys would collide.
  uint64_t key = (static_cast<uint64_t>(codepoint) << 10) | (static_cast<uint64_t>(px) << 1) | (bold ? 1u : 0u);
  auto it = lib.glyphs.find(key);
  if (it != lib.glyphs.end() && it->second.generation == lib.generation) return it->second.info;
  // This may restart the atlas and move the generation on, so the generation to store is read
  // afterwards.
  GlyphInfo info = Rasterise(lib, codepoint, px, bold);
  // A glyph left out of a full atlas is not remembered: it is tried again.
  const uint64_t generation = info.page == kLeftOut ? 0 : lib.generation;
  // Callers see -1; the internal marker does not leave this file.
  if (info.page == kLeftOut) info.page = -1;
  Library::Entry& entry = lib.glyphs[key];
  entry.info = info;
  entry.generation = generation;
  return entry.info;
}

void Fonts::BeginFrame() {
  Library& lib = Lib();
  ++lib.frame;
  if (lib.retryNextFrame) {
    lib.retryNextFrame = false;
    // Makes all cached glyphs stale but keeps the pages. Lookups then rasterise into the room
    // left, and the atlas may restart again because the frame count has changed.
    ++lib.generation;
  }
}

float Fonts::Kerning(char32_t left, char32_t right, int pixelSize) {
  EnsureLoaded();
  Library& lib = Lib();
  if (lib.faces.empty()) return 0.0f;
  auto [fa, ga] = Find(lib, left);
  auto [fb, gb] = Find(lib, right);
  // Kerning pairs exist only within one face, and a missing glyph has none.
  if (fa != fb || !ga || !gb) return 0.0f;
  return stbtt_GetGlyphKernAdvance(&fa->info, ga, gb) * EmScale(*fa, std::clamp(pixelSize, 1, kMaxPixelSize));
}

// Null when out of range. A page number is valid only for the generation it came from, since a
// restart numbers pages from 0 again.
core::ImagePtr Fonts::Page(int index) {
  Library& lib = Lib();
  if (index < 0 || index >= static_cast<int>(lib.pages.size())) return nullptr;
  return lib.pages[index].image;
}

int Fonts::pageCount() {
  return static_cast<int>(Lib().pages.size());
}

uint64_t Fonts::generation() {
  return Lib().generation;
}

}  // namespace platform::ui
