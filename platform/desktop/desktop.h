// The desktop front end: the game in a window, on SDL2 (`halka` without --headless).
//
// runDesktop is a thin adapter over the host (platform/host/host.h): it owns the window and its
// renderer, gives the host a FileSettingsStore (normally at defaultSettingsPath()), the records and
// the unfinished board in files of their own (defaultRecordsPath(), defaultBoardPath(): the same
// atomic write-through), what the desktop says of the player's preferences (preferences.h: the
// language, dark or light, less motion) and a warning sink on the error stream, and runs the game
// on the calling thread, which becomes the application's main thread. The host brings the rest (the
// local advertising service, the clock, the Application).
//
// The loop sleeps in SDL_WaitEventTimeout until the next input or until the next frame is due
// (host::Host::secondsToNextFrame, at most half a second, for the signals that only set a flag),
// and the host draws only when the picture changed, so an idle board costs a frame when its
// clock's text changes. The frame is kept in a texture the size of the
// window's pixels: the host redraws the regions that changed into it, and the texture is copied
// to the window and presented; a renderer without target textures has every frame drawn whole. A
// left mouse button press or a finger touching the screen is one tap (the mouse events SDL makes up
// from touches are ignored, so a touch counts once). While an interstitial covers the game, taps go
// to its overlay: its close button closes it, anything else is lost. The window's close button,
// SIGINT, SIGTERM and SIGHUP (unless ignored, as under nohup) end the run like the board's quit
// button: the settings file already holds every value. With a screenshot file, SIGUSR1 writes the
// next presented frame to it as a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/host.h"
#include "platform/host/options.h"
#include "platform/ui/types.h"

namespace halka::platform::desktop {

// --settings, --records, --board: empty means the default path, and when that is empty too, the
// file's content lives in memory. --seed: empty means a fresh seed each run, so each run deals new
// puzzles. --theme, --lang: empty means the kept theme and the system's language.
struct DesktopOptions : host::CommonOptions {
  // The window's size in screen coordinates; empty: upright, most of the display's height.
  std::optional<ScreenSize> window;
  // Where SIGUSR1 writes the presented frame.
  std::optional<std::filesystem::path> screenshotFile;
  // Prints "first frame presented" and "quit" lines on the error stream, for timing and tests.
  bool trace = false;
};

// The program's arguments after its name; empty on a malformed command line, with the reason in
// `error`. --help wins over everything else.
std::optional<DesktopOptions> parseCommandLine(std::span<const std::string_view> args,
                                               const std::filesystem::path& defaultAssetRoot,
                                               std::string& error);
void writeUsage(std::ostream& out, const std::filesystem::path& defaultAssetRoot);

// Returns the exit status: 0 after a quit, 1 when the window cannot be opened.
int runDesktop(const host::Game& game, const DesktopOptions& options, std::ostream& err);

}  // namespace halka::platform::desktop
