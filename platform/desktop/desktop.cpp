#include "platform/desktop/desktop.h"

#include "platform/core/command_line.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <ostream>
#include <utility>

#include "platform/core/file_settings_store.h"
#include "platform/core/user_files.h"
#include "platform/desktop/preferences.h"
#include "platform/desktop/sdl_painter.h"
#include "platform/desktop/snapshot.h"
#include "platform/host/host.h"
#include "platform/host/options.h"

namespace halka::platform::desktop {
namespace {

volatile std::sig_atomic_t screenshotRequested = 0;

extern "C" void requestScreenshot(int) {
  screenshotRequested = 1;
}

extern "C" void hangUpAsTerminate(int) {
  std::raise(SIGTERM);
}

// The game's key for an SDL key press; nothing for keys the game does not read, and for keys held
// with Alt, which belong to the window manager.
std::optional<Key> keyOf(const SDL_Keysym& sym) {
  if (sym.mod & KMOD_ALT) return std::nullopt;
  const bool ctrl = (sym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  const bool shift = (sym.mod & KMOD_SHIFT) != 0;
  const SDL_Keycode code = sym.sym;
  if (code >= SDLK_a && code <= SDLK_z) {
    return Key::letter(static_cast<char>('A' + (code - SDLK_a)), ctrl, shift);
  }
  if (code >= SDLK_0 && code <= SDLK_9) {
    return Key::letter(static_cast<char>('0' + (code - SDLK_0)), ctrl, shift);
  }
  constexpr std::pair<SDL_Keycode, KeyCode> kNamed[] = {
      {SDLK_LEFT, KeyCode::Left},      {SDLK_RIGHT, KeyCode::Right},
      {SDLK_UP, KeyCode::Up},          {SDLK_DOWN, KeyCode::Down},
      {SDLK_TAB, KeyCode::Tab},        {SDLK_RETURN, KeyCode::Enter},
      {SDLK_KP_ENTER, KeyCode::Enter}, {SDLK_SPACE, KeyCode::Space},
      {SDLK_ESCAPE, KeyCode::Escape},  {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_DELETE, KeyCode::Delete},
  };
  for (const auto& [sdl, ours] : kNamed) {
    if (sdl == code) return Key::named(ours, ctrl, shift);
  }
  return std::nullopt;
}

// Upright, like a phone, and most of the display's height.
ScreenSize defaultWindow() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h < 400) return {540, 960};
  const int height = usable.h * 85 / 100;
  return {height * 9 / 16, height};
}

void setIcon(SDL_Window* window, const std::filesystem::path& assetRoot) {
  SDL_RWops* rw = SDL_RWFromFile((assetRoot / "icons" / "halka.svg").string().c_str(), "rb");
  if (!rw) return;
  if (SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 128, 128)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  SDL_RWclose(rw);
}

// SDL's subsystems for the run; each is shut down only if it was started.
struct SdlSession {
  bool video = SDL_Init(SDL_INIT_VIDEO) == 0;
  bool ttf = video && TTF_Init() == 0;
  ~SdlSession() {
    if (ttf) TTF_Quit();
    if (video) SDL_Quit();
  }
};

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

host::Setup setupOf(const DesktopOptions& options, std::ostream& err) {
  host::Setup setup;
  setup.settings = host::openSettings(options.settingsFile.value_or(defaultSettingsPath()));
  setup.records = host::openDocument(options.recordsFile.value_or(defaultRecordsPath()), "records");
  setup.board = host::openDocument(options.boardFile.value_or(defaultBoardPath()), "board");
  const DesktopPreferences system = readDesktopPreferences();
  setup.theme = options.theme;
  setup.systemPrefersDark = system.prefersDark;
  setup.language = system.language;
  setup.runLanguage = options.language;
  setup.reducedMotion = system.reducedMotion;
  setup.assetRoot = options.assetRoot;
  setup.seed = options.seed;
  setup.puzzleLink = options.puzzleLink;
  setup.logSink = [&err](const std::string& line) { err << "halka: " << line << '\n'; };
  return setup;
}

// The window's adapter over the host: SDL events in, SdlPainter frames out.
// The host's number for the mouse; fingers are numbered by SDL's finger id.
constexpr int kMouse = -1;
constexpr float kSignalPoll = 0.5f;

class DesktopRun {
 public:
  DesktopRun(const DesktopOptions& options, std::ostream& err, SDL_Window* window,
             SDL_Renderer* renderer)
      : options_(options),
        err_(&err),
        window_(window),
        renderer_(renderer),
        host_(setupOf(options, err)),
        painter_(renderer, host_.resources(), FontFiles::system(),
                 [this](const std::string& message) { host_.app().log().warn(message); }) {
    updateScreen();
    // A shared address goes on the clipboard, and the game shows it as a text to copy too.
    host_.app().setShareHandler([](const std::string& text) {
      SDL_SetClipboardText(text.c_str());
      return Application::Shared::Shown;
    });
  }

  int run(const host::Game& game) {
    if (const std::string error = host_.start(game); !error.empty()) {
      *err_ << "halka: " << error << '\n';
      return 1;
    }
    Uint64 nextFrame = 0;
    while (true) {
      const Uint64 now = SDL_GetTicks64();
      const int timeout = nextFrame > now ? static_cast<int>(nextFrame - now) : 0;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, timeout)) handle(event);
      while (SDL_PollEvent(&event)) handle(event);
      if (quit_) break;
      if (!due_ && !screenshotRequested && SDL_GetTicks64() < nextFrame) continue;
      due_ = false;
      host_.frame();
      if (host_.quitRequested()) break;
      present();
      // Signals that only set a flag (a screenshot) are seen at the latest kSignalPoll later.
      const float wait = std::min(host_.secondsToNextFrame(), kSignalPoll);
      nextFrame = SDL_GetTicks64() + static_cast<Uint64>(std::lround(wait * 1000));
    }
    // Closed, quit or signalled (SIGINT, SIGTERM, SIGHUP arrive as SDL's quit): what the game
    // keeps is written and on disk before the window goes, its failures still in the log.
    host_.app().suspend();
    if (options_.trace) *err_ << "halka: quit\n" << std::flush;
    return 0;
  }

 private:
  void updateScreen() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w < 1 || h < 1) return;
    host_.setScreen({w, h});
  }

  // Window coordinates to renderer pixels: on a high-density display the renderer has more
  // pixels than the window has coordinates.
  Vec2 toPixels(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const ScreenSize screen = host_.screen();
    const float sx = w > 0 ? static_cast<float>(screen.width) / static_cast<float>(w) : 1;
    const float sy = h > 0 ? static_cast<float>(screen.height) / static_cast<float>(h) : 1;
    return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy};
  }

  // Motion is only wanted while a button or finger is down: otherwise it would only wake the
  // loop. The mouse is captured meanwhile, so its release comes even outside the window.
  void pressed(int pointer, Vec2 pixel) {
    due_ = true;
    if (down_++ == 0) {
      SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
      SDL_EventState(SDL_FINGERMOTION, SDL_ENABLE);
    }
    if (pointer == kMouse) SDL_CaptureMouse(SDL_TRUE);
    host_.press(pointer, pixel);
  }
  void moved(int pointer, Vec2 pixel) {
    due_ = true;
    host_.move(pointer, pixel);
  }
  void released(int pointer, Vec2 pixel) {
    due_ = true;
    if (pointer == kMouse) SDL_CaptureMouse(SDL_FALSE);
    if (down_ > 0 && --down_ == 0) {
      SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
      SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
    }
    host_.release(pointer, pixel);
  }

  Vec2 fingerPixel(const SDL_TouchFingerEvent& finger) const {
    const ScreenSize screen = host_.screen();
    return {finger.x * static_cast<float>(screen.width),
            finger.y * static_cast<float>(screen.height)};
  }
  static int fingerPointer(const SDL_TouchFingerEvent& finger) {
    return static_cast<int>(finger.fingerId & 0x7fffffff);
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          updateScreen();
          due_ = true;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
          host_.invalidate();
          due_ = true;
        }
        break;
      case SDL_RENDER_DEVICE_RESET:
        frame_.reset();
        [[fallthrough]];
      case SDL_RENDER_TARGETS_RESET:
        painter_.forgetTextures();
        host_.invalidate();
        due_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
          const Vec2 pixel = toPixels(event.button.x, event.button.y);
          if (event.type == SDL_MOUSEBUTTONDOWN) {
            pressed(kMouse, pixel);
          } else {
            released(kMouse, pixel);
          }
        }
        break;
      case SDL_KEYDOWN:
        if (const std::optional<Key> key = keyOf(event.key.keysym)) {
          due_ = true;
          host_.key(*key, event.key.repeat != 0);
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK)) {
          moved(kMouse, toPixels(event.motion.x, event.motion.y));
        }
        break;
      case SDL_FINGERDOWN:
        pressed(fingerPointer(event.tfinger), fingerPixel(event.tfinger));
        break;
      case SDL_FINGERMOTION:
        moved(fingerPointer(event.tfinger), fingerPixel(event.tfinger));
        break;
      case SDL_FINGERUP:
        released(fingerPointer(event.tfinger), fingerPixel(event.tfinger));
        break;
      default:
        break;
    }
  }

  // The kept frame, made anew (and so drawn whole) when the screen's size changed.
  SDL_Texture* keptFrame() {
    const ScreenSize screen = host_.screen();
    if (frame_ && frameSize_ == screen) return frame_.get();
    frame_.reset();
    host_.invalidate();
    if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
    frame_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   screen.width, screen.height));
    frameSize_ = screen;
    if (frame_) SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
    return frame_.get();
  }

  void present() {
    const bool screenshot = screenshotRequested != 0;
    SDL_Texture* kept = keptFrame();
    // Without a kept frame the window's buffer is all there is, and it is undefined after a
    // present: a frame is drawn whole or not at all.
    if (!kept && host_.needsDraw()) host_.invalidate();
    if (kept) SDL_SetRenderTarget(renderer_, kept);
    const bool drew = host_.draw(painter_, screenshot && !kept);
    // The kept frame is the frame on screen, whether or not anything was drawn into it now.
    if (screenshot && (drew || kept)) {
      screenshotRequested = 0;
      writeScreenshot();
    }
    if (kept) {
      SDL_SetRenderTarget(renderer_, nullptr);
      if (drew) SDL_RenderCopy(renderer_, kept, nullptr, nullptr);
    }
    if (!drew) return;
    SDL_RenderPresent(renderer_);
    if (!presented_ && options_.trace) *err_ << "halka: first frame presented\n" << std::flush;
    presented_ = true;
  }

  // Read from the kept frame while it is the target, or from the back buffer before presenting:
  // after a present its content is undefined.
  void writeScreenshot() {
    if (!options_.screenshotFile) return;
    const ScreenSize screen = host_.screen();
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_RGBA32));
    std::string error;
    if (!surface || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                         surface->pixels, surface->pitch) != 0) {
      error = std::string("cannot read the frame back: ") + SDL_GetError();
    } else {
      error = writePng(*surface, *options_.screenshotFile);
    }
    if (!error.empty()) {
      host_.app().log().warn(error);
    } else if (options_.trace) {
      *err_ << "halka: screenshot " << options_.screenshotFile->string() << '\n' << std::flush;
    }
  }

  const DesktopOptions& options_;
  std::ostream* err_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  host::Host host_;
  SdlPainter painter_;
  std::unique_ptr<SDL_Texture, TextureDeleter> frame_;
  ScreenSize frameSize_;
  bool quit_ = false;
  bool due_ = true;
  bool presented_ = false;
  // Buttons and fingers down now.
  int down_ = 0;
};

}  // namespace

std::optional<DesktopOptions> parseCommandLine(std::span<const std::string_view> args,
                                               const std::filesystem::path& defaultAssetRoot,
                                               std::string& error) {
  DesktopOptions options;
  constexpr int kMaxSide = 16384;
  const host::FrontEndOption own[] = {
      host::flagOption("--trace", options.trace),
      host::pathOption("--screenshot", options.screenshotFile),
      host::sizeOption("--window", options.window, kMaxSide, "window size",
                       "WIDTHxHEIGHT, e.g. 540x960"),
  };
  if (!host::parseOptions(args, defaultAssetRoot, own, options, error)) return std::nullopt;
  return options;
}

void writeUsage(std::ostream& out, const std::filesystem::path& defaultAssetRoot) {
  out << "usage: halka [--settings FILE] [--records FILE] [--board FILE] [--seed N]\n"
         "             [--window WxH] [--assets DIR] [--theme THEME] [--lang LANG]\n"
         "             [--screenshot FILE] [--trace]\n"
         "\n"
         "Without --headless halka opens the game's window.\n";
  const auto where = [](const std::filesystem::path& path) {
    return path.empty() ? std::string("default: in memory, for this run only")
                        : "default: " + path.string();
  };
  host::writeCommonUsage(out, 21,
                         {.settings = where(defaultSettingsPath()),
                          .records = where(defaultRecordsPath()),
                          .board = where(defaultBoardPath()),
                          .seed = "default: a fresh one each run",
                          .theme = "default: the kept one, else system: GTK_THEME or GTK's "
                                   "settings, else light",
                          .language = "default: from LC_ALL, LC_MESSAGES or LANG"},
                         defaultAssetRoot);
  out << "  --window WxH       window size (default: upright, most of the display's height)\n"
         "  --screenshot FILE  on SIGUSR1, write the next presented frame to FILE as a PNG\n"
         "  --trace            report the first presented frame and the quit on standard error\n"
         "Click or touch to play, or use the keys: the arrows move the cursor on the board's\n"
         "edges, Space or Enter marks the edge (or presses the button) under it, P switches the\n"
         "pen, Backspace clears the edge, Tab and Shift+Tab go through the buttons, Escape goes\n"
         "back, Ctrl+Z and Ctrl+Y undo and redo where the board has them. Closing the window,\n"
         "SIGINT, SIGTERM or SIGHUP quits; the settings, the records and the unfinished board are\n"
         "kept.\n";
}

int runDesktop(const host::Game& game, const DesktopOptions& options, std::ostream& err) {
  // A touch is one tap: SDL must not turn mouse clicks into touches as well.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  const SdlSession sdl;
  if (!sdl.video) {
    err << "halka: cannot open the window: " << SDL_GetError() << '\n';
    return 1;
  }
  // Without a display SDL falls back to drivers that draw nowhere; a window nobody sees would
  // run until killed. They stay available to whoever asks for them by name.
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current ? current : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    err << "halka: cannot open the window: no display (neither DISPLAY nor WAYLAND_DISPLAY "
           "leads to one); `halka --headless` runs without one\n";
    return 1;
  }
  if (!sdl.ttf) err << "halka: no text: cannot start the font library: " << TTF_GetError() << '\n';
  // Motion is followed only while a button or finger is down (DesktopRun::pressed); nothing reads
  // typed text or released keys: they would only wake the loop.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
  SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
  SDL_EventState(SDL_KEYUP, SDL_IGNORE);

  const ScreenSize size = options.window ? *options.window : defaultWindow();
  const std::unique_ptr<SDL_Window, WindowDeleter> window(
      SDL_CreateWindow("Halka", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                       size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) {
    err << "halka: cannot open the window: " << SDL_GetError() << '\n';
    return 1;
  }
  setIcon(window.get(), options.assetRoot);
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateRenderer(window.get(), -1, 0));
  if (!renderer) {
    renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer) {
    err << "halka: cannot draw in the window: " << SDL_GetError() << '\n';
    return 1;
  }

  struct sigaction action {};
  action.sa_handler = requestScreenshot;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  const bool screenshots = options.screenshotFile && sigaction(SIGUSR1, &action, &previous) == 0;

  // SDL turns SIGINT and SIGTERM into its quit event, but a hang-up (the terminal or the session
  // closing) would end the process without the quit path. Passed on as SIGTERM it takes the same
  // path. Only when SDL handles SIGTERM, and never when the hang-up is ignored (nohup).
  struct sigaction term {};
  struct sigaction hangUp {};
  hangUp.sa_handler = hangUpAsTerminate;
  sigemptyset(&hangUp.sa_mask);
  struct sigaction previousHangUp {};
  const bool sdlQuitsOnTerm = sigaction(SIGTERM, nullptr, &term) == 0 &&
                              (term.sa_flags & SA_SIGINFO) == 0 && term.sa_handler != SIG_DFL &&
                              term.sa_handler != SIG_IGN;
  const bool hangUps = sdlQuitsOnTerm && sigaction(SIGHUP, nullptr, &previousHangUp) == 0 &&
                       previousHangUp.sa_handler != SIG_IGN &&
                       sigaction(SIGHUP, &hangUp, nullptr) == 0;

  int status = 0;
  {
    DesktopRun run(options, err, window.get(), renderer.get());
    status = run.run(game);
  }
  if (hangUps) sigaction(SIGHUP, &previousHangUp, nullptr);
  if (screenshots) sigaction(SIGUSR1, &previous, nullptr);
  return status;
}

}  // namespace halka::platform::desktop
