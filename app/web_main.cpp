// The browser program, halka-web: the game's scenes on the web front end (platform/web). The page
// has sized its canvas before this script runs; from here on the page's events drive the run.
#include <emscripten/emscripten.h>

#include "platform/web/web_front_end.h"
#include "scenes/scenes.h"

namespace {

// clang-format off
EM_JS(int, canvasWidth, (), { return document.getElementById("halka").width; });
EM_JS(int, canvasHeight, (), { return document.getElementById("halka").height; });
EM_JS(void, attachCanvas, (), { halkaCanvas.attach(document.getElementById("halka")); });
EM_JS(void, attachMirror, (), {
  halkaAccess.attach(document.getElementById("mirror"), document.getElementById("said"));
});
// clang-format on

}  // namespace

int main() {
  attachCanvas();
  attachMirror();
  halka::platform::web::startWeb(halka::scenes::theGame(), {canvasWidth(), canvasHeight()});
  return 0;
}
