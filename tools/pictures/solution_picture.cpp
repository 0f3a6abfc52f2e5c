// Draws the solution picture of a catalogue puzzle as SVG text; the layout and the element
// structure that tests read back are described in solution_picture.h.
#include "tools/pictures/solution_picture.h"

#include <cassert>
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/model/geometry.h"

namespace halka::pictures {
namespace {

// The board's own proportions: loop bars 0.16 of a cell thick, dots 0.14 across.
constexpr int kLoopWidth = 16;
constexpr int kDotRadius = 7;
// Digit glyphs: half width and half height of the strokes' skeleton, and their stroke.
constexpr int kDigitHalfWidth = 12;
constexpr int kDigitHalfHeight = 22;
constexpr int kDigitStroke = 7;

struct Point {
  int x, y;
};

Point gridPoint(const GridPoint& p) {
  return {kMargin + (p.digit - 1) * kCell, kMargin + p.letter * kCell};
}

// The seven-segment skeleton of a digit around the cell centre (cx, cy), as an SVG path. The 1 is
// a single centred upright, since a right-hand one would look misplaced in a cell.
std::string digitPath(int digit, int cx, int cy) {
  const int l = cx - kDigitHalfWidth;
  const int r = cx + kDigitHalfWidth;
  const int t = cy - kDigitHalfHeight;
  const int b = cy + kDigitHalfHeight;
  auto p = [](int x, int y) { return std::to_string(x) + ' ' + std::to_string(y); };
  switch (digit) {
    case 0:
      return "M" + p(l, t) + "L" + p(r, t) + "L" + p(r, b) + "L" + p(l, b) + "Z";
    case 1:
      return "M" + p(cx, t) + "L" + p(cx, b);
    case 2:
      return "M" + p(l, t) + "L" + p(r, t) + "L" + p(r, cy) + "L" + p(l, cy) + "L" + p(l, b) + "L" +
             p(r, b);
    case 3:
      return "M" + p(l, t) + "L" + p(r, t) + "L" + p(r, b) + "L" + p(l, b) + "M" + p(l, cy) + "L" +
             p(r, cy);
    default:
      assert(false && "clue digits are 0 to 3");
      return {};
  }
}

}  // namespace

std::string solutionPicture(Level level, int index, const platform::Theme& theme) {
  const BoardGeometry& g = geometry(level);
  const LevelCatalogues& c = catalogues(level);
  assert(index >= 0 && index < c.clues.rows());
  const std::string side = std::to_string(g.cellsPerSide() * kCell + 2 * kMargin);
  const std::string size = std::to_string(kPictureSize);

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + size +
         "\" height=\"" + size + "\" viewBox=\"0 0 " + side + ' ' + side + "\">\n";
  svg += "<rect class=\"paper\" width=\"" + side + "\" height=\"" + side + "\" fill=\"" +
         platform::hexRgb(theme.paper) + "\"/>\n";

  svg += "<g fill=\"none\" stroke=\"" + platform::hexRgb(theme.accent) + "\" stroke-width=\"" +
         std::to_string(kDigitStroke) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    const std::string_view text = c.clues.at(index, cell).value_or("");
    if (text.size() != 1 || text[0] < '0' || text[0] > '3') continue;
    const Point corner = gridPoint({g.cellLetter(cell), g.cellDigit(cell)});
    svg += "<path class=\"clue\" id=\"clue-" + g.cellName(cell) + "\" d=\"" +
           digitPath(text[0] - '0', corner.x + kCell / 2, corner.y + kCell / 2) + "\"/>\n";
  }
  svg += "</g>\n";

  svg += "<g stroke=\"" + platform::hexRgb(theme.line) + "\" stroke-width=\"" +
         std::to_string(kLoopWidth) + "\" stroke-linecap=\"round\">\n";
  for (int slot = 0; slot < c.solutions.columns(); ++slot) {
    const std::string_view name = c.solutions.at(index, slot).value_or("");
    if (name.empty()) continue;
    const std::optional<EdgeIndex> e = g.findEdge(name);
    assert(e && "solution entries name edges of their board");
    const EdgeEnds ends = g.edgeEnds(*e);
    const Point a = gridPoint(g.point(ends.first));
    const Point b = gridPoint(g.point(ends.second));
    svg += "<line class=\"loop\" id=\"edge-" + std::string(name) + "\" x1=\"" +
           std::to_string(a.x) + "\" y1=\"" + std::to_string(a.y) + "\" x2=\"" +
           std::to_string(b.x) + "\" y2=\"" + std::to_string(b.y) + "\"/>\n";
  }
  svg += "</g>\n";

  svg += "<g fill=\"" + platform::hexRgb(theme.dot) + "\">\n";
  for (int i = 0; i < g.pointCount(); ++i) {
    const Point p = gridPoint(g.point(i));
    svg += "<circle class=\"dot\" cx=\"" + std::to_string(p.x) + "\" cy=\"" + std::to_string(p.y) +
           "\" r=\"" + std::to_string(kDotRadius) + "\"/>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

std::string picturePath(Level level, int index) {
  return std::string(levelTable(level).picturePrefix) + std::to_string(index) + ".svg";
}

}  // namespace halka::pictures
