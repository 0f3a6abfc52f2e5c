#include "platform/desktop/sdl_painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

namespace halka::platform::desktop {
namespace {

// No picture is rasterised larger than this on a side: a huge rectangle (a bad layout, a
// gigantic window) must not exhaust memory.
constexpr int kMaxSide = 8192;
// The cache keeps everything until it holds this many textures, then drops what the last frame
// did not draw. A board frame uses a few dozen.
constexpr std::size_t kMaxTextures = 600;
// The largest text size; larger requests are drawn at this size.
constexpr int kMaxTextSize = 1000;

int toPixel(float v) {
  constexpr float kLimit = 1e7f;
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -kLimit, kLimit)));
}

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Both edges rounded to whole pixels, so that neighbouring rectangles neither overlap nor leave
// a gap and a picture rasterised at w × h lands on the pixel grid.
PixelRect snap(Rect r) {
  const int x0 = toPixel(r.x), y0 = toPixel(r.y);
  const int x1 = toPixel(r.x + r.w), y1 = toPixel(r.y + r.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Uint8 channel(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// The root element's opening tag, empty when the document has none.
std::string_view rootTag(std::string_view svg) {
  const std::size_t root = svg.find("<svg");
  if (root == std::string_view::npos) return {};
  const std::size_t end = svg.find('>', root);
  if (end == std::string_view::npos) return {};
  return svg.substr(root, end - root);
}

// The value of an attribute of a tag, empty when it has none.
std::string_view attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    const std::size_t eq = at + name.size();
    if (!starts || eq + 1 >= tag.size() || tag[eq] != '=') continue;
    const char quote = tag[eq + 1];
    if (quote != '"' && quote != '\'') continue;
    const std::size_t close = tag.find(quote, eq + 2);
    if (close == std::string_view::npos) return {};
    return tag.substr(eq + 2, close - eq - 2);
  }
  return {};
}

// The leading numbers of a text ("192px" is 192; "0 0 16 16" four numbers).
std::vector<double> numbers(std::string_view text) {
  std::vector<double> found;
  const std::string copy(text);
  const char* p = copy.c_str();
  for (;;) {
    while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n') ++p;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) break;
    found.push_back(v);
    p = end;
    while (std::isalpha(static_cast<unsigned char>(*p))) ++p;
  }
  return found;
}

// A document the rasteriser can draw has a root element with a size of its own: a viewBox, or a
// width and a height. SDL2_image fails on (and leaks) one that has neither, so it never sees it.
bool hasSize(std::string_view tag) {
  const std::vector<double> box = numbers(attribute(tag, "viewBox"));
  if (box.size() == 4 && box[2] > 0 && box[3] > 0) return true;
  const std::vector<double> w = numbers(attribute(tag, "width"));
  const std::vector<double> h = numbers(attribute(tag, "height"));
  return !w.empty() && !h.empty() && w[0] > 0 && h[0] > 0;
}

// The document with its root element's width and height replaced by these.
std::string resized(const std::string& svg, int width, int height) {
  const std::size_t root = svg.find("<svg");
  const std::size_t end = root == std::string::npos ? root : svg.find('>', root);
  if (end == std::string::npos) return svg;
  std::string tag = svg.substr(root + 4, end - root - 4);
  for (const std::string_view name : {"width", "height"}) {
    const std::string_view value = attribute(tag, name);
    if (value.empty()) continue;
    // The attribute runs from its name to the closing quote after the value.
    const std::size_t valueAt = static_cast<std::size_t>(value.data() - tag.data());
    const std::size_t nameAt = valueAt - 2 - name.size();
    tag.erase(nameAt, valueAt + value.size() + 1 - nameAt);
  }
  return svg.substr(0, root) + "<svg width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\"" + tag + svg.substr(end);
}

// Whether every pixel is fully opaque: such a picture is copied without blending, which on the
// software renderer is several times faster for a full-screen background.
bool opaque(SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  if (format.BytesPerPixel != 4) return false;
  if (format.Amask == 0) return true;
  if (SDL_LockSurface(&surface) != 0) return false;
  bool all = true;
  for (int y = 0; y < surface.h && all; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                      y * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] & format.Amask) != format.Amask) {
        all = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(&surface);
  return all;
}

// The picture with its colours multiplied by `tint`, as a 32-bit ARGB surface; takes `surface`.
SDL_Surface* tinted(SDL_Surface* surface, Color tint) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb || SDL_LockSurface(argb) != 0) return argb;
  const Uint32 r = channel(tint.r), g = channel(tint.g), b = channel(tint.b);
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const Uint32 p = row[x];
      row[x] = (p & 0xff000000u) | (((p >> 16 & 0xff) * r / 255) << 16) |
               (((p >> 8 & 0xff) * g / 255) << 8) | ((p & 0xff) * b / 255);
    }
  }
  SDL_UnlockSurface(argb);
  return argb;
}

// SDL2_image rasterises an SVG at the largest size that fits the box, proportions kept.
SDL_Surface* rasteriseSvg(const std::string& bytes, int width, int height) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return surface;
}

}  // namespace

FontFiles FontFiles::system() {
  const std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
  return {dir / "DejaVuSans.ttf", dir / "DejaVuSans-Bold.ttf"};
}

void SdlPainter::TextureDeleter::operator()(SDL_Texture* texture) const {
  SDL_DestroyTexture(texture);
}

void SdlPainter::FontDeleter::operator()(TTF_Font* font) const {
  TTF_CloseFont(font);
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, const Resources& resources, FontFiles fonts,
                       WarningHandler warn)
    : renderer_(renderer),
      resources_(&resources),
      fonts_(std::move(fonts)),
      warn_(std::move(warn)) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() = default;

void SdlPainter::beginFrame() {
  ++frame_;
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlPainter::endFrame() {
  if (textures_.size() <= kMaxTextures) return;
  std::erase_if(textures_,
                [this](const auto& entry) { return entry.second.usedInFrame != frame_; });
}

void SdlPainter::forgetTextures() {
  textures_.clear();
}

void SdlPainter::warnOnce(const std::string& message) {
  if (warned_.insert(message).second && warn_) warn_(message);
}

SdlPainter::Cached* SdlPainter::lookup(const Key& key) {
  const auto it = textures_.find(key);
  if (it == textures_.end()) return nullptr;
  it->second.usedInFrame = frame_;
  return &it->second;
}

SdlPainter::Cached& SdlPainter::store(const Key& key, Cached entry) {
  entry.usedInFrame = frame_;
  if (entry.texture) SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
  return textures_.insert_or_assign(key, std::move(entry)).first->second;
}

const SdlPainter::SvgSource& SdlPainter::svgSource(const std::filesystem::path& file) {
  const auto it = sources_.find(file);
  if (it != sources_.end()) return it->second;
  SvgSource source;
  std::ifstream in(file, std::ios::binary);
  if (in) {
    source.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::string_view tag = rootTag(source.bytes);
    source.readable = !in.bad() && hasSize(tag);
    source.stretch = attribute(tag, "preserveAspectRatio") == "none";
  }
  return sources_.emplace(file, std::move(source)).first->second;
}

SdlPainter::Cached* SdlPainter::picture(const std::filesystem::path& file, int width, int height,
                                        std::optional<Color> tint) {
  const bool svg = file.extension() == ".svg";
  // A raster picture has one size; it is scaled when drawn.
  if (!svg) width = height = 0;
  const int tintKey = tint ? static_cast<int>(0x1000000u | (Uint32{channel(tint->r)} << 16) |
                                              (Uint32{channel(tint->g)} << 8) | channel(tint->b))
                           : 0;
  const Key key{'p', file.string(), width, height, tintKey};
  if (Cached* cached = lookup(key)) return cached;

  Cached entry;
  SDL_Surface* surface = nullptr;
  std::string reason;
  if (svg) {
    const SvgSource& source = svgSource(file);
    entry.stretch = source.stretch;
    if (!source.readable) {
      reason = "not a readable SVG document with a size";
    } else {
      if (source.stretch) {
        // The document is given the rectangle's size, so the rasteriser maps its viewBox onto
        // exactly these pixels and the copy is one to one.
        surface = rasteriseSvg(resized(source.bytes, width, height), width, height);
      } else {
        surface = rasteriseSvg(source.bytes, width, height);
      }
    }
  } else {
    entry.stretch = true;
    surface = IMG_Load(file.string().c_str());
  }
  if (surface && tint) surface = tinted(surface, *tint);
  if (surface) {
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
    entry.width = surface->w;
    entry.height = surface->h;
    entry.opaque = opaque(*surface);
    SDL_FreeSurface(surface);
  }
  if (!entry.texture) {
    warnOnce("cannot draw the picture " + file.string() + ": " +
             (reason.empty() ? SDL_GetError() : reason));
  }
  return &store(key, std::move(entry));
}

SdlPainter::Cached* SdlPainter::disc(int width, int height) {
  const Key key{'e', {}, width, height, 0};
  if (Cached* cached = lookup(key)) return cached;
  // Drawn by the SVG rasteriser for its anti-aliased edge; white, tinted when copied.
  const std::string w = std::to_string(width), h = std::to_string(height);
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
                          "\" height=\"" + h + "\"><ellipse cx=\"" + std::to_string(width / 2.0) +
                          "\" cy=\"" + std::to_string(height / 2.0) + "\" rx=\"" +
                          std::to_string(width / 2.0) + "\" ry=\"" + std::to_string(height / 2.0) +
                          "\" fill=\"#ffffff\"/></svg>";
  Cached entry;
  entry.stretch = true;
  if (SDL_Surface* surface = rasteriseSvg(svg, width, height)) {
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
  }
  return &store(key, std::move(entry));
}

TTF_Font* SdlPainter::font(bool bold, int size) {
  const auto key = std::make_pair(bold, size);
  const auto it = openFonts_.find(key);
  if (it != openFonts_.end()) return it->second.get();
  const std::filesystem::path& file = bold ? fonts_.bold : fonts_.regular;
  TTF_Font* opened = TTF_OpenFont(file.string().c_str(), size);
  if (!opened) warnOnce("cannot open the font " + file.string() + ": " + TTF_GetError());
  return openFonts_.emplace(key, opened).first->second.get();
}

SdlPainter::Cached* SdlPainter::text(std::string_view run, int size, bool bold, int maxWidth) {
  const Key key{'t', std::string(run), size, maxWidth, bold ? 1 : 0};
  if (Cached* cached = lookup(key)) return cached;
  Cached entry;
  const std::string utf8(run);
  TTF_Font* f = font(bold, size);
  int width = 0, height = 0;
  if (f && maxWidth > 0 && TTF_SizeUTF8(f, utf8.c_str(), &width, &height) == 0 &&
      width > maxWidth) {
    // Rendered again at the size that fits rather than scaled down, so it stays sharp.
    const int fitted =
        std::max(1, static_cast<int>(static_cast<long long>(size) * maxWidth / width));
    f = font(bold, fitted);
  }
  if (f) {
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(f, utf8.c_str(), {255, 255, 255, 255})) {
      entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
      entry.width = surface->w;
      entry.height = surface->h;
      SDL_FreeSurface(surface);
    }
  }
  return &store(key, std::move(entry));
}

void SdlPainter::copy(const Cached& entry, int x, int y, int w, int h, Color color) {
  SDL_Texture* texture = entry.texture.get();
  SDL_SetTextureBlendMode(texture,
                          entry.opaque && color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, channel(color.r), channel(color.g), channel(color.b));
  SDL_SetTextureAlphaMod(texture, channel(color.a));
  const SDL_Rect target{x, y, w, h};
  SDL_RenderCopy(renderer_, texture, nullptr, &target);
}

void SdlPainter::fillRect(Rect rect, Color color) {
  const PixelRect p = snap(rect);
  if (p.w == 0 || p.h == 0 || color.a <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b),
                         channel(color.a));
  const SDL_Rect target{p.x, p.y, p.w, p.h};
  SDL_RenderFillRect(renderer_, &target);
}

void SdlPainter::fillEllipse(Rect bounds, Color color) {
  const PixelRect p = snap(bounds);
  if (p.w == 0 || p.h == 0 || color.a <= 0 || p.w > kMaxSide || p.h > kMaxSide) return;
  const Cached* entry = disc(p.w, p.h);
  if (entry->texture) copy(*entry, p.x, p.y, p.w, p.h, color);
}

bool SdlPainter::drawSprite(const Sprite& sprite, Rect rect, float alpha, Color tint) {
  const std::optional<std::filesystem::path> file = resources_->fileOf(sprite);
  if (!file) return false;
  const PixelRect p = snap(rect);
  if (p.w == 0 || p.h == 0) return true;
  if (p.w > kMaxSide || p.h > kMaxSide) return false;
  Color color{tint.r, tint.g, tint.b, tint.a * alpha};
  if (color.a <= 0) return true;
  const Cached* entry = nullptr;
  // A picture in a colour gets a texture of its own in that colour, so that copying it is a plain
  // copy or blend, not a per-pixel multiplication of the colour: an opaque picture drawn opaque (a
  // panel's background), and a picture the theme colours at any alpha (a dimmed button's icon),
  // whose colour changes only with the theme. Any other (a spark, whose size changes every frame)
  // is multiplied as it is copied; its entry stays, empty, as a reminder.
  const bool white = channel(tint.r) == 255 && channel(tint.g) == 255 && channel(tint.b) == 255;
  const bool themed = sprite.look().tint != nullptr;
  if (!white && (channel(color.a) == 255 || themed)) {
    Cached* own = picture(*file, p.w, p.h, tint);
    if (own->texture && (themed || own->opaque)) {
      entry = own;
      color = {1, 1, 1, color.a};
    } else {
      own->texture.reset();
    }
  }
  if (!entry) entry = picture(*file, p.w, p.h);
  if (!entry->texture) return false;
  if (entry->stretch) {
    copy(*entry, p.x, p.y, p.w, p.h, color);
  } else {
    copy(*entry, p.x + (p.w - entry->width) / 2, p.y + (p.h - entry->height) / 2, entry->width,
         entry->height, color);
  }
  return true;
}

void SdlPainter::drawText(std::string_view run, Rect rect, const render::TextLook& look) {
  if (run.empty() || look.color.a <= 0) return;
  const int size = std::clamp(toPixel(look.size), 1, kMaxTextSize);
  const PixelRect p = snap(rect);
  const Cached* entry = text(run, size, look.bold, p.w);
  if (!entry->texture) return;
  int x = p.x + (p.w - entry->width) / 2;
  if (look.align == TextAlign::Left) x = p.x;
  if (look.align == TextAlign::Right) x = p.x + p.w - entry->width;
  copy(*entry, x, p.y + (p.h - entry->height) / 2, entry->width, entry->height, look.color);
}

std::optional<float> SdlPainter::textWidth(std::string_view run, const render::TextLook& look) {
  TTF_Font* f = font(look.bold, std::clamp(toPixel(look.size), 1, kMaxTextSize));
  int width = 0, height = 0;
  if (!f || TTF_SizeUTF8(f, std::string(run).c_str(), &width, &height) != 0) return std::nullopt;
  return static_cast<float>(width);
}

void SdlPainter::pushClip(Rect rect) {
  const PixelRect p = snap(rect);
  ClipRect clip{p.x, p.y, p.w, p.h};
  if (!clips_.empty()) {
    const ClipRect& outer = clips_.back();
    const int x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
    const int x1 = std::min(clip.x + clip.w, outer.x + outer.w);
    const int y1 = std::min(clip.y + clip.h, outer.y + outer.h);
    clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  clips_.push_back(clip);
  const SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlPainter::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    const ClipRect& c = clips_.back();
    const SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &r);
  }
}

}  // namespace halka::platform::desktop
