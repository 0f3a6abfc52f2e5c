// Snapshots: the application's current frame drawn by the scene renderer on SDL's software
// renderer, with no display, into a surface or a PNG file. The headless driver's `snapshot`
// command and the renderer's pixel tests use them.
//
// Each call is self-contained: it creates the surface, the software renderer and an SdlPainter,
// draws one frame and releases them, so it may run where no video subsystem is initialised. Call
// it on the application's main thread, between frames.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/application.h"
#include "platform/render/scene_renderer.h"

struct SDL_Surface;

namespace halka::platform::desktop {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The frame at `screen` pixels, as a surface of 8-bit RGBA pixels (SDL_PIXELFORMAT_RGBA32), or
// null with the reason in `error`.
SurfacePtr drawSnapshot(const Application& app, const render::AdOverlay& overlay, ScreenSize screen,
                        std::string& error);

// Writes the frame at `screen` pixels as a PNG, through a temporary file in the same folder that
// is renamed over `file`, so a reader never sees half a picture. Returns the error, empty on
// success.
std::string writeSnapshot(const Application& app, const render::AdOverlay& overlay,
                          const std::filesystem::path& file, ScreenSize screen);
// The same, for a surface already drawn.
std::string writePng(SDL_Surface& surface, const std::filesystem::path& file);

}  // namespace halka::platform::desktop
