#include "platform/desktop/snapshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <system_error>

#include "platform/desktop/sdl_painter.h"

namespace halka::platform::desktop {

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
  SDL_FreeSurface(surface);
}

SurfacePtr drawSnapshot(const Application& app, const render::AdOverlay& overlay, ScreenSize screen,
                        std::string& error) {
  if (screen.width < 1 || screen.height < 1) {
    error = "empty screen size";
    return nullptr;
  }
  // Drawn in the format of the painter's textures, which SDL copies fastest, and converted once.
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    error = std::string("cannot create the surface: ") + SDL_GetError();
    return nullptr;
  }
  // Text needs the font library; without it the frame is still drawn, only without text.
  const bool ttf = TTF_Init() == 0;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  if (!renderer) {
    error = std::string("cannot create the software renderer: ") + SDL_GetError();
    if (ttf) TTF_Quit();
    return nullptr;
  }
  {
    SdlPainter painter(renderer, app.resources());
    painter.beginFrame();
    render::drawFrame(app, screen, painter, overlay);
    painter.endFrame();
  }
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  if (ttf) TTF_Quit();
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) error = std::string("cannot convert the frame: ") + SDL_GetError();
  return rgba;
}

std::string writePng(SDL_Surface& surface, const std::filesystem::path& file) {
  std::filesystem::path temporary = file;
  temporary += ".tmp." + std::to_string(::getpid());
  if (IMG_SavePNG(&surface, temporary.string().c_str()) != 0) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return "cannot write " + file.string() + ": " + IMG_GetError();
  }
  std::error_code failed;
  std::filesystem::rename(temporary, file, failed);
  if (failed) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return "cannot write " + file.string() + ": " + failed.message();
  }
  return {};
}

std::string writeSnapshot(const Application& app, const render::AdOverlay& overlay,
                          const std::filesystem::path& file, ScreenSize screen) {
  std::string error;
  const SurfacePtr surface = drawSnapshot(app, overlay, screen, error);
  if (!surface) return error;
  return writePng(*surface, file);
}

}  // namespace halka::platform::desktop
