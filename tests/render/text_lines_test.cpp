// Text that wraps: where a run breaks, when it stays one line a little smaller, how the lines sit
// in the rectangle and when the block is drawn smaller; and that the display list plays a wrapping
// run line by line through a painter that measures, and whole through one that cannot.
#include "platform/render/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/display_list.h"
#include "platform/render/recording_painter.h"

namespace halka::platform::render {
namespace {

// Every character ten pixels wide.
float tenEach(std::string_view text) {
  return 10.0f * static_cast<float>(text.size());
}

struct BreakCase {
  const char* text;
  float width;
  std::vector<std::string> lines;
};

TEST(TextLines, BreakAtBlanksAsLateAsTheWidthAllows) {
  const BreakCase cases[] = {
      {"", 100, {}},
      {"   ", 100, {}},
      {"one", 100, {"one"}},
      {"one two three", 130, {"one two three"}},
      {"one two three", 129, {"one two", "three"}},
      {"one two three", 70, {"one two", "three"}},
      {"one two three", 69, {"one", "two", "three"}},
      // A word wider than the line is a line of its own.
      {"a enormousword b", 50, {"a", "enormousword", "b"}},
      // Blanks: several between words stay inside a line, none at a break or the ends.
      {"  one  two  ", 80, {"one  two"}},
      {"one  two", 40, {"one", "two"}},
  };
  for (const BreakCase& c : cases) {
    const std::vector<std::string_view> got = breakLines(c.text, c.width, tenEach);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.lines)
        << '"' << c.text << "\" in " << c.width;
  }
}

TEST(TextLines, ALittleTooWideStaysOneLineAndLongerWrapsCentredAtItsSize) {
  // 20 pixels a character at size 20: "aaaa bbbb" is 180 wide.
  const auto twentyEach = [](std::string_view t) { return 20.0f * static_cast<float>(t.size()); };
  const Rect rect{0, 0, 165, 100};
  const Wrapped near = wrapText("aaaa bbbb", rect, 20, twentyEach);
  ASSERT_EQ(near.lines.size(), 1u) << "165 / 180 is more than kLeastFit";
  EXPECT_EQ(near.lines[0].rect, rect);
  const Wrapped wrapped = wrapText("aaaa bbbb", {0, 0, 140, 100}, 20, twentyEach);
  EXPECT_EQ(wrapped.size, 20);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_EQ(wrapped.lines[0].text, "aaaa");
  EXPECT_EQ(wrapped.lines[1].text, "bbbb");
  const float pitch = 20 * kLinePitch;
  EXPECT_FLOAT_EQ(wrapped.lines[0].rect.y, 50 - pitch);
  EXPECT_FLOAT_EQ(wrapped.lines[1].rect.y, 50);
  EXPECT_FLOAT_EQ(wrapped.lines[0].rect.h, pitch);
  EXPECT_FLOAT_EQ(wrapped.lines[1].rect.w, 140);
}

TEST(TextLines, ABlockTallerThanItsRectangleIsDrawnSmallerUntilItFits) {
  const Rect rect{0, 0, 60, 30};
  const Wrapped w = wrapText("aa bb cc dd ee ff", rect, 20, tenEach);
  ASSERT_GT(w.lines.size(), 1u);
  EXPECT_LT(w.size, 20);
  EXPECT_LE(static_cast<float>(w.lines.size()) * w.size * kLinePitch, rect.h + 1e-3f);
  EXPECT_GE(w.lines.front().rect.y, rect.y - 1e-3f);
}

// A recording painter that measures as tenEach does at size 10, in proportion at other sizes.
class MeasuringPainter final : public Painter {
 public:
  RecordingPainter recorded;
  void fillRect(Rect r, Color c) override { recorded.fillRect(r, c); }
  void fillEllipse(Rect r, Color c) override { recorded.fillEllipse(r, c); }
  bool drawSprite(const Sprite& s, Rect r, float a, Color t) override {
    return recorded.drawSprite(s, r, a, t);
  }
  void drawText(std::string_view t, Rect r, const TextLook& l) override {
    recorded.drawText(t, r, l);
  }
  std::optional<float> textWidth(std::string_view t, const TextLook& l) override {
    return tenEach(t) * l.size / 10;
  }
  void pushClip(Rect r) override { recorded.pushClip(r); }
  void popClip() override { recorded.popClip(); }
};

TEST(TextLines, TheDisplayListPlaysAWrappingRunLineByLine) {
  DisplayList list;
  list.clear({400, 400}, {0, 0, 400, 400});
  list.begin(&list, false);
  const TextLook look{.size = 10, .wrap = true};
  list.text("one two three", {0, 0, 70, 100}, look);
  MeasuringPainter measuring;
  paint(list, measuring);
  std::vector<std::string> lines;
  for (const auto& call : measuring.recorded.calls()) {
    if (call.kind != RecordingPainter::Kind::Text) continue;
    lines.push_back(call.name);
    EXPECT_FALSE(call.look.wrap);
    EXPECT_EQ(call.look.size, 10);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three"}));
  // A painter that cannot measure gets the run whole.
  RecordingPainter plain;
  paint(list, plain);
  ASSERT_EQ(plain.calls().size(), 1u);
  EXPECT_EQ(plain.calls()[0].name, "one two three");
}

}  // namespace
}  // namespace halka::platform::render
