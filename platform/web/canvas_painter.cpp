#include "platform/web/canvas_painter.h"

#include <emscripten/emscripten.h>

#include <string>

namespace halka::platform::web {
namespace {

// clang-format off
EM_JS(void, canvasBegin, (), { halkaCanvas.begin(); });
EM_JS(void, canvasEnd, (), { halkaCanvas.end(); });
EM_JS(void, canvasFillRect,
      (float x, float y, float w, float h, float r, float g, float b, float a),
      { halkaCanvas.fillRect(x, y, w, h, r, g, b, a); });
EM_JS(void, canvasFillEllipse,
      (float x, float y, float w, float h, float r, float g, float b, float a),
      { halkaCanvas.fillEllipse(x, y, w, h, r, g, b, a); });
EM_JS(int, canvasDrawImage,
      (const char* url, float x, float y, float w, float h, float alpha, float r, float g, float b,
       float a),
      { return halkaCanvas.drawImage(UTF8ToString(url), x, y, w, h, alpha, r, g, b, a); });
EM_JS(void, canvasDrawText,
      (const char* text, float x, float y, float w, float h, float size, float r, float g, float b,
       float a, int align, int bold),
      { halkaCanvas.drawText(UTF8ToString(text), x, y, w, h, size, r, g, b, a, align, bold); });
EM_JS(float, canvasTextWidth, (const char* text, float size, int bold),
      { return halkaCanvas.textWidth(UTF8ToString(text), size, bold); });
EM_JS(void, canvasPushClip, (float x, float y, float w, float h),
      { halkaCanvas.pushClip(x, y, w, h); });
EM_JS(void, canvasPopClip, (), { halkaCanvas.popClip(); });
// clang-format on

}  // namespace

void CanvasPainter::beginFrame() {
  clips_ = 0;
  canvasBegin();
}

void CanvasPainter::endFrame() {
  while (clips_ > 0) popClip();
  canvasEnd();
}

void CanvasPainter::fillRect(Rect r, Color c) {
  canvasFillRect(r.x, r.y, r.w, r.h, c.r, c.g, c.b, c.a);
}

void CanvasPainter::fillEllipse(Rect r, Color c) {
  canvasFillEllipse(r.x, r.y, r.w, r.h, c.r, c.g, c.b, c.a);
}

bool CanvasPainter::drawSprite(const Sprite& sprite, Rect r, float alpha, Color tint) {
  const auto file = resources_->fileOf(sprite);
  if (!file) return false;
  return canvasDrawImage(file->string().c_str(), r.x, r.y, r.w, r.h, alpha, tint.r, tint.g, tint.b,
                         tint.a) != 0;
}

void CanvasPainter::drawText(std::string_view text, Rect r, const render::TextLook& look) {
  const std::string run(text);
  const Color c = look.color;
  canvasDrawText(run.c_str(), r.x, r.y, r.w, r.h, look.size, c.r, c.g, c.b, c.a,
                 static_cast<int>(look.align), look.bold ? 1 : 0);
}

std::optional<float> CanvasPainter::textWidth(std::string_view text, const render::TextLook& look) {
  const std::string run(text);
  return canvasTextWidth(run.c_str(), look.size, look.bold ? 1 : 0);
}

void CanvasPainter::pushClip(Rect r) {
  ++clips_;
  canvasPushClip(r.x, r.y, r.w, r.h);
}

void CanvasPainter::popClip() {
  if (clips_ == 0) return;
  --clips_;
  canvasPopClip();
}

}  // namespace halka::platform::web
