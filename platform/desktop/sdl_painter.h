// SdlPainter: the Painter of the desktop front end and of the PNG snapshots, on an SDL_Renderer.
//
// Pictures are SVG files (or PNG) found through the application's Resources. An SVG is
// rasterised by SDL2_image at the exact pixel size it is drawn at, so it is crisp at every window
// size; a file whose root element says preserveAspectRatio="none" is stretched over its
// rectangle, any other keeps its proportions and is centred in it, as SVG itself would draw it.
// Text is drawn with SDL2_ttf from the DejaVu fonts, one texture per distinct run. Rasterised
// pictures, discs and text runs are cached; the cache forgets what a frame did not use once it
// has grown large (a resize makes every picture a new size, a running clock a new text each
// second).
//
// Whoever owns the renderer owns the painter and keeps the renderer alive longer; TTF_Init must
// have been called. Everything runs on the thread that draws. A missing or unreadable picture
// makes drawSprite return false (the scene renderer draws its stand-in) and a missing font makes
// text invisible; each is reported once through the warning handler.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/painter.h"
#include "platform/resources/resources.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace halka::platform::desktop {

struct FontFiles {
  std::filesystem::path regular;
  std::filesystem::path bold;
  // DejaVu Sans from fonts-dejavu-core.
  static FontFiles system();
};

class SdlPainter final : public render::Painter {
 public:
  using WarningHandler = std::function<void(const std::string&)>;

  SdlPainter(SDL_Renderer* renderer, const Resources& resources,
             FontFiles fonts = FontFiles::system(), WarningHandler warn = {});
  ~SdlPainter() override;
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  // Bracket every frame: the cache counts frames to know what is still in use.
  void beginFrame() override;
  void endFrame() override;
  // The renderer lost its textures (a device reset): everything is rasterised again.
  void forgetTextures();

  void fillRect(Rect rect, Color color) override;
  void fillEllipse(Rect bounds, Color color) override;
  bool drawSprite(const Sprite& sprite, Rect rect, float alpha, Color tint) override;
  void drawText(std::string_view text, Rect rect, const render::TextLook& look) override;
  std::optional<float> textWidth(std::string_view text, const render::TextLook& look) override;
  void pushClip(Rect rect) override;
  void popClip() override;

  std::size_t cachedTextures() const { return textures_.size(); }

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* texture) const;
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
  struct FontDeleter {
    void operator()(TTF_Font* font) const;
  };

  // A cached texture; a null texture remembers that the file could not be drawn.
  struct Cached {
    TexturePtr texture;
    int width = 0, height = 0;
    bool stretch = false;
    bool opaque = false;
    std::uint64_t usedInFrame = 0;
  };
  // (kind, name, width, height, flags): kind 'p' picture, 'e' disc, 't' text.
  using Key = std::tuple<char, std::string, int, int, int>;

  struct SvgSource {
    bool readable = false;
    std::string bytes;
    bool stretch = false;
  };

  Cached* lookup(const Key& key);
  Cached& store(const Key& key, Cached entry);
  Cached* picture(const std::filesystem::path& file, int width, int height,
                  std::optional<Color> tint = std::nullopt);
  Cached* disc(int width, int height);
  Cached* text(std::string_view run, int size, bool bold, int maxWidth);
  const SvgSource& svgSource(const std::filesystem::path& file);
  TTF_Font* font(bool bold, int size);
  void warnOnce(const std::string& message);
  void copy(const Cached& entry, int x, int y, int w, int h, Color color);

  SDL_Renderer* renderer_;
  const Resources* resources_;
  FontFiles fonts_;
  WarningHandler warn_;
  std::map<Key, Cached> textures_;
  std::map<std::filesystem::path, SvgSource> sources_;
  std::map<std::pair<bool, int>, std::unique_ptr<TTF_Font, FontDeleter>> openFonts_;
  std::set<std::string> warned_;
  struct ClipRect {
    int x, y, w, h;
  };
  std::vector<ClipRect> clips_;
  std::uint64_t frame_ = 1;
};

}  // namespace halka::platform::desktop
