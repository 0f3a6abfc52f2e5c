// Tests of the build's asset folder: the solution pictures that halka-solution-pictures wrote for
// every catalogue puzzle, read back as a board (dots, loop, clue digits) and compared with the
// catalogue; and the hand-drawn pictures of assets/, checked as SVG that small rasterisers draw
// and as the full set of pictures the scenes ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/model/geometry.h"
#include "shell/ana_ekran.h"
#include "tests/game_fixture.h"
#include "tests/tools/xml_reader.h"
#include "tools/pictures/solution_picture.h"

namespace halka {
namespace {

using testing::allElements;
using testing::parseXml;
using testing::XmlDocument;
using testing::XmlElement;

const std::filesystem::path kAssetDir = HALKA_ASSET_DIR;
const std::filesystem::path kSourceAssets = HALKA_SOURCE_ASSETS;

std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool hasClass(const XmlElement& e, std::string_view c) {
  const std::string* v = e.attribute("class");
  return v && *v == c;
}

std::optional<double> number(const XmlElement& e, std::string_view key) {
  const std::string* v = e.attribute(key);
  if (!v || v->empty()) return std::nullopt;
  char* end = nullptr;
  const double d = std::strtod(v->c_str(), &end);
  if (end != v->c_str() + v->size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::vector<double> numbers(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), ',', ' ');
  std::istringstream in(s);
  std::vector<double> out;
  double d;
  while (in >> d) out.push_back(d);
  if (!in.eof()) out.push_back(NAN);
  return out;
}

bool near(double a, double b) {
  return std::abs(a - b) < 1e-6;
}

struct Vec {
  double x, y;
};

// What a solution picture shows, read from its geometry alone: its dots give the lattice of grid
// points, against which the loop lines give edges and the clue glyphs give cells and digits.
struct Board {
  std::set<EdgeIndex> loop;
  std::map<int, int> clues;  // cell → digit
  std::vector<std::string> errors;
};

// The polylines of a path of absolute M, L and Z commands; empty when it has anything else.
std::vector<std::vector<Vec>> polylines(const std::string& d, std::vector<std::string>& errors) {
  std::vector<std::vector<Vec>> lines;
  std::size_t i = 0;
  char command = 0;
  while (i < d.size()) {
    const char c = d[i];
    if (c == ' ' || c == ',') {
      ++i;
    } else if (c == 'M' || c == 'L') {
      command = c;
      ++i;
    } else if (c == 'Z') {
      if (lines.empty() || lines.back().empty()) {
        errors.push_back("Z before any point");
        return {};
      }
      lines.back().push_back(lines.back().front());
      command = 0;
      ++i;
    } else {
      if (command != 'M' && command != 'L') {
        errors.push_back("path command other than M, L, Z in \"" + d + "\"");
        return {};
      }
      char* end = nullptr;
      const double x = std::strtod(d.c_str() + i, &end);
      if (end == d.c_str() + i) {
        errors.push_back("bad number in \"" + d + "\"");
        return {};
      }
      i = static_cast<std::size_t>(end - d.c_str());
      while (i < d.size() && (d[i] == ' ' || d[i] == ',')) ++i;
      const double y = std::strtod(d.c_str() + i, &end);
      if (end == d.c_str() + i) {
        errors.push_back("odd coordinate count in \"" + d + "\"");
        return {};
      }
      i = static_cast<std::size_t>(end - d.c_str());
      if (command == 'M') {
        lines.emplace_back();
        command = 'L';  // further pairs after M are lines
      }
      lines.back().push_back({x, y});
    }
  }
  return lines;
}

// The digit drawn by seven-segment strokes, read from which segments of the strokes' bounding box
// they cover. Segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left,
// g middle. A stroke picture of zero width is an upright: segments b and c.
std::optional<int> readDigit(const std::vector<std::vector<Vec>>& lines, Vec& centre,
                             std::vector<std::string>& errors) {
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (const auto& line : lines) {
    for (const Vec& p : line) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  if (!(maxY > minY)) {
    errors.push_back("a clue glyph without height");
    return std::nullopt;
  }
  centre = {(minX + maxX) / 2, (minY + maxY) / 2};
  const double midY = centre.y;
  std::set<char> lit;
  for (const auto& line : lines) {
    for (std::size_t k = 1; k < line.size(); ++k) {
      Vec p = line[k - 1];
      Vec q = line[k];
      if (near(p.y, q.y)) {
        if (!near(std::min(p.x, q.x), minX) || !near(std::max(p.x, q.x), maxX)) {
          errors.push_back("a horizontal stroke not across the glyph");
          return std::nullopt;
        }
        if (near(p.y, minY)) {
          lit.insert('a');
        } else if (near(p.y, midY)) {
          lit.insert('g');
        } else if (near(p.y, maxY)) {
          lit.insert('d');
        } else {
          errors.push_back("a horizontal stroke off the segment rows");
          return std::nullopt;
        }
      } else if (near(p.x, q.x)) {
        const bool right = near(p.x, maxX);
        if (!right && !near(p.x, minX)) {
          errors.push_back("an upright stroke off the glyph's sides");
          return std::nullopt;
        }
        const double top = std::min(p.y, q.y);
        const double bottom = std::max(p.y, q.y);
        const bool upper = near(top, minY) && (near(bottom, midY) || near(bottom, maxY));
        const bool lower = near(bottom, maxY) && (near(top, midY) || near(top, minY));
        if (!upper && !lower) {
          errors.push_back("an upright stroke not along whole segments");
          return std::nullopt;
        }
        if (upper) lit.insert(right ? 'b' : 'f');
        if (lower) lit.insert(right ? 'c' : 'e');
      } else {
        errors.push_back("a slanted stroke in a clue glyph");
        return std::nullopt;
      }
    }
  }
  const std::string segments(lit.begin(), lit.end());
  static const std::map<std::string, int> kDigits{
      {"abcdef", 0}, {"bc", 1}, {"abdeg", 2}, {"abcdg", 3}};
  const auto it = kDigits.find(segments);
  if (it == kDigits.end()) {
    errors.push_back("segments \"" + segments + "\" are no clue digit");
    return std::nullopt;
  }
  return it->second;
}

Board readBoard(const BoardGeometry& g, const XmlElement& root) {
  Board board;
  auto& errors = board.errors;
  const std::vector<const XmlElement*> elements = allElements(root);

  std::vector<Vec> dots;
  for (const XmlElement* e : elements) {
    if (e->name != "circle" || !hasClass(*e, "dot")) continue;
    const auto cx = number(*e, "cx");
    const auto cy = number(*e, "cy");
    if (!cx || !cy || !number(*e, "r")) {
      errors.push_back("a dot without cx, cy or r");
      return board;
    }
    dots.push_back({*cx, *cy});
  }
  if (static_cast<int>(dots.size()) != g.pointCount()) {
    errors.push_back(std::to_string(dots.size()) + " dots, not " + std::to_string(g.pointCount()));
    return board;
  }
  // The lattice: the leftmost topmost dot and the spacing to its right-hand neighbour.
  double x0 = INFINITY, y0 = INFINITY, x1 = INFINITY;
  for (const Vec& d : dots) {
    x0 = std::min(x0, d.x);
    y0 = std::min(y0, d.y);
  }
  for (const Vec& d : dots) {
    if (d.x > x0 + 1e-6) x1 = std::min(x1, d.x);
  }
  const double step = x1 - x0;
  if (!(step > 0)) {
    errors.push_back("dots do not span a lattice");
    return board;
  }
  // The grid point at (x, y), or −1 when no lattice point of the board is there.
  auto pointAt = [&](double x, double y) {
    const double fd = (x - x0) / step;
    const double fl = (y - y0) / step;
    const int digit = static_cast<int>(std::lround(fd)) + 1;
    const int letter = static_cast<int>(std::lround(fl));
    if (!near(fd, digit - 1) || !near(fl, letter)) return -1;
    const int n = g.cellsPerSide();
    if (letter < 0 || letter > n || digit < 1 || digit > n + 1) return -1;
    return g.pointIndex({letter, digit});
  };
  std::set<int> seen;
  for (const Vec& d : dots) {
    const int p = pointAt(d.x, d.y);
    if (p < 0 || !seen.insert(p).second) {
      errors.push_back("a dot off the lattice or doubled");
      return board;
    }
  }

  for (const XmlElement* e : elements) {
    if (e->name != "line" || !hasClass(*e, "loop")) continue;
    const auto ax = number(*e, "x1"), ay = number(*e, "y1");
    const auto bx = number(*e, "x2"), by = number(*e, "y2");
    if (!ax || !ay || !bx || !by) {
      errors.push_back("a loop line without its ends");
      continue;
    }
    const int a = pointAt(*ax, *ay);
    const int b = pointAt(*bx, *by);
    const EdgeIndex edge = a >= 0 && b >= 0 ? g.edgeBetween(a, b) : kNoEdge;
    if (edge == kNoEdge) {
      errors.push_back("a loop line that joins no two neighbouring dots");
      continue;
    }
    if (!board.loop.insert(edge).second) errors.push_back("a loop edge drawn twice");
    const std::string* id = e->attribute("id");
    if (!id || *id != "edge-" + std::string(g.edgeName(edge)))
      errors.push_back("loop line of " + std::string(g.edgeName(edge)) + " has another id");
  }

  for (const XmlElement* e : elements) {
    if (e->name != "path" || !hasClass(*e, "clue")) continue;
    const std::string* d = e->attribute("d");
    if (!d) {
      errors.push_back("a clue path without d");
      continue;
    }
    const auto lines = polylines(*d, errors);
    Vec centre{};
    const std::optional<int> digit =
        lines.empty() ? std::nullopt : readDigit(lines, centre, errors);
    if (!digit) continue;
    // The glyph's centre must be a cell's centre: half a step right of and below a grid point.
    const int corner = pointAt(centre.x - step / 2, centre.y - step / 2);
    const GridPoint p = corner >= 0 ? g.point(corner) : GridPoint{-1, -1};
    if (corner < 0 || p.letter >= g.cellsPerSide() || p.digit > g.cellsPerSide()) {
      errors.push_back("a clue glyph not centred in a cell");
      continue;
    }
    const int cell = g.cellIndex(p.letter, p.digit);
    if (!board.clues.emplace(cell, *digit).second) errors.push_back("two clues in one cell");
  }
  return board;
}

std::set<EdgeIndex> storedLoop(Level level, int k) {
  const std::vector<EdgeIndex> edges = testing::solutionEdgeList(level, k);
  return {edges.begin(), edges.end()};
}

std::map<int, int> storedClues(Level level, int k) {
  std::map<int, int> clues;
  const auto codes = catalogues(level).clues.codes(k);
  for (std::size_t cell = 0; cell < codes.size(); ++cell) {
    if (codes[cell] >= kClueDigit0) clues[static_cast<int>(cell)] = codes[cell] - kClueDigit0;
  }
  return clues;
}

// The root's width, height and viewBox, when all are present and positive.
struct Frame {
  double width, height, boxWidth, boxHeight;
};
std::optional<Frame> frameOf(const XmlElement& svg, std::string& why) {
  const auto w = number(svg, "width");
  const auto h = number(svg, "height");
  const std::string* box = svg.attribute("viewBox");
  if (!w || !h || *w <= 0 || *h <= 0) {
    why = "width or height missing, not a plain number, or not positive";
    return std::nullopt;
  }
  const std::vector<double> v = box ? numbers(*box) : std::vector<double>{};
  if (v.size() != 4 || !std::isfinite(v[2]) || !std::isfinite(v[3]) || v[2] <= 0 || v[3] <= 0) {
    why = "viewBox missing or not four numbers with a positive size";
    return std::nullopt;
  }
  return Frame{*w, *h, v[2], v[3]};
}

std::string levelName(Level level) {
  return level == Level::Easy ? "easy" : "hard";
}

TEST(SolutionPictures, EveryPuzzleHasACurrentPicture) {
  for (const LevelTable* table : {&kEasyLevel, &kHardLevel}) {
    for (int k = 0; k < table->puzzles; ++k) {
      const std::filesystem::path file = kAssetDir / pictures::picturePath(table->level, k);
      const std::optional<std::string> content = readFile(file);
      ASSERT_TRUE(content) << "missing " << file;
      EXPECT_EQ(*content, pictures::solutionPicture(table->level, k))
          << file << " is stale: the build did not rewrite it";
    }
  }
}

TEST(SolutionPictures, PathsFollowTheLevelPrefixAndTheResourcesFindThem) {
  EXPECT_EQ(pictures::picturePath(Level::Easy, 0), "Sprites/aa/resim0.svg");
  EXPECT_EQ(pictures::picturePath(Level::Hard, 56), "Sprites/bb/resim56.svg");
  platform::Resources resources(kAssetDir);
  EXPECT_NE(resources.load("Sprites/aa/resim69"), nullptr);
  EXPECT_NE(resources.load("Sprites/bb/resim0"), nullptr);
  EXPECT_EQ(resources.load("Sprites/aa/resim70"), nullptr);
  EXPECT_EQ(resources.load("Sprites/bb/resim57"), nullptr);
}

TEST(SolutionPictures, EachShowsTheStoredLoopAndClues) {
  for (const LevelTable* table : {&kEasyLevel, &kHardLevel}) {
    const BoardGeometry& g = geometry(table->level);
    for (int k = 0; k < table->puzzles; ++k) {
      SCOPED_TRACE(levelName(table->level) + " puzzle " + std::to_string(k));
      const auto content = readFile(kAssetDir / pictures::picturePath(table->level, k));
      ASSERT_TRUE(content);
      const XmlDocument doc = parseXml(*content);
      ASSERT_TRUE(doc.root) << doc.error;
      ASSERT_EQ(doc.root->name, "svg");
      std::string why;
      const auto frame = frameOf(*doc.root, why);
      ASSERT_TRUE(frame) << why;
      EXPECT_EQ(frame->width, frame->height);
      EXPECT_EQ(frame->boxWidth, frame->boxHeight);
      for (const XmlElement* e : allElements(*doc.root)) EXPECT_NE(e->name, "text");

      const Board board = readBoard(g, *doc.root);
      EXPECT_TRUE(board.errors.empty()) << board.errors.front();
      EXPECT_EQ(board.loop, storedLoop(table->level, k));
      EXPECT_EQ(board.clues, storedClues(table->level, k));
    }
  }
}

// The reader above is what makes the previous test mean anything: a picture with one loop line
// moved, or one digit redrawn, must read as a different board.
TEST(SolutionPictures, ReaderSeesAMovedLineAndAChangedDigit) {
  const BoardGeometry& g = geometry(Level::Easy);
  const std::string picture = pictures::solutionPicture(Level::Easy, 0);
  const Board original = readBoard(g, *parseXml(picture).root);
  ASSERT_TRUE(original.errors.empty());
  ASSERT_FALSE(original.loop.empty());

  // Shift the first loop line one cell to the right: the same id, a different edge.
  std::string moved = picture;
  const std::size_t line = moved.find("<line class=\"loop\"");
  ASSERT_NE(line, std::string::npos);
  for (const char* key : {"x1=\"", "x2=\""}) {
    const std::size_t at = moved.find(key, line) + 4;
    const std::size_t end = moved.find('"', at);
    const int x = std::stoi(moved.substr(at, end - at));
    moved.replace(at, end - at, std::to_string(x + pictures::kCell));
  }
  const Board shifted = readBoard(g, *parseXml(moved).root);
  EXPECT_NE(shifted.loop, original.loop);

  // Redraw the first clue around the same centre as another digit: a 1 (one upright) or, when it
  // is a 1 already, a 0 (a closed box).
  std::string redrawn = picture;
  const std::size_t path = redrawn.find("<path class=\"clue\"");
  ASSERT_NE(path, std::string::npos);
  const std::size_t d = redrawn.find(" d=\"", path) + 4;
  const std::size_t end = redrawn.find('"', d);
  std::vector<std::string> errors;
  Vec centre{};
  const std::optional<int> digit =
      readDigit(polylines(redrawn.substr(d, end - d), errors), centre, errors);
  ASSERT_TRUE(digit);
  const int x = static_cast<int>(centre.x);
  const int y = static_cast<int>(centre.y);
  auto at = [](int px, int py) { return std::to_string(px) + " " + std::to_string(py); };
  const std::string other = *digit == 1
                                ? "M" + at(x - 12, y - 22) + "L" + at(x + 12, y - 22) + "L" +
                                      at(x + 12, y + 22) + "L" + at(x - 12, y + 22) + "Z"
                                : "M" + at(x, y - 22) + "L" + at(x, y + 22);
  redrawn.replace(d, end - d, other);
  const Board changed = readBoard(g, *parseXml(redrawn).root);
  EXPECT_TRUE(changed.errors.empty());
  EXPECT_EQ(changed.clues.size(), original.clues.size());
  EXPECT_NE(changed.clues, original.clues);
}

// The paint the picture gives its parts: the paper's fill, and the group paint of the clues, the
// loop and the dots, as "#rrggbb".
std::map<std::string, std::string> paintsOf(const XmlElement& root) {
  std::map<std::string, std::string> paints;
  for (const XmlElement& e : root.children) {
    if (hasClass(e, "paper") && e.attribute("fill")) paints["paper"] = *e.attribute("fill");
    if (e.name != "g" || e.children.empty()) continue;
    const std::string* part = e.children.front().attribute("class");
    const std::string* paint = e.attribute(e.children.front().name == "circle" ? "fill" : "stroke");
    if (part && paint) paints[*part] = *paint;
  }
  return paints;
}

TEST(SolutionPictures, TakeTheirColoursFromTheTheme) {
  for (const platform::Theme& theme : {platform::kLightTheme, testing::otherTheme()}) {
    const XmlDocument doc = parseXml(pictures::solutionPicture(Level::Hard, 3, theme));
    ASSERT_TRUE(doc.root) << doc.error;
    const std::map<std::string, std::string> expected{
        {"paper", platform::hexRgb(theme.paper)},
        {"clue", platform::hexRgb(theme.accent)},
        {"loop", platform::hexRgb(theme.line)},
        {"dot", platform::hexRgb(theme.dot)},
    };
    EXPECT_EQ(paintsOf(*doc.root), expected);
  }
  // The light theme's are the colours the pictures always had.
  EXPECT_EQ(platform::hexRgb(platform::kLightTheme.paper), "#f7f5ed");
  EXPECT_EQ(platform::hexRgb(platform::kLightTheme.accent), "#296bbf");
  EXPECT_EQ(platform::hexRgb(platform::kLightTheme.line), "#21242e");
  EXPECT_EQ(platform::hexRgb(platform::kLightTheme.dot), "#21242e");
}

// Every picture drawn from a file: assets/ui/ (the game's pictures by name) and assets/icons/.
std::vector<std::filesystem::path> handDrawnPictures() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"ui", "icons"}) {
    for (const auto& entry : std::filesystem::directory_iterator(kSourceAssets / folder)) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(HandDrawnPictures, AreSmallPlainSvgWithSizeAndViewBox) {
  const auto files = handDrawnPictures();
  ASSERT_FALSE(files.empty());
  // What nanosvg and librsvg draw alike; text needs fonts the desktop rasteriser lacks.
  const std::set<std::string> drawable{"svg",  "g",        "rect",    "circle", "ellipse",
                                       "line", "polyline", "polygon", "path"};
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(file.extension(), ".svg");
    const auto content = readFile(file);
    ASSERT_TRUE(content);
    EXPECT_LE(content->size(), 1024u) << "hand-drawn pictures stay a few hundred bytes";
    const XmlDocument doc = parseXml(*content);
    ASSERT_TRUE(doc.root) << doc.error;
    EXPECT_EQ(doc.root->name, "svg");
    const std::string* ns = doc.root->attribute("xmlns");
    EXPECT_TRUE(ns && *ns == "http://www.w3.org/2000/svg");
    std::string why;
    EXPECT_TRUE(frameOf(*doc.root, why)) << why;
    for (const XmlElement* e : allElements(*doc.root)) {
      EXPECT_TRUE(drawable.count(e->name)) << "<" << e->name << "> is not a plain shape";
      EXPECT_FALSE(e->attribute("style")) << "<" << e->name << "> is styled with CSS";
      EXPECT_FALSE(e->attribute("filter") || e->attribute("mask") || e->attribute("clip-path"))
          << "<" << e->name << "> uses a filter, mask or clip";
    }
  }
}

TEST(HandDrawnPictures, AreCopiedIntoTheAssetFolder) {
  for (const auto& file : handDrawnPictures()) {
    const bool ui = file.parent_path().filename() == "ui";
    const std::filesystem::path copy =
        ui ? kAssetDir / file.filename() : kAssetDir / "icons" / file.filename();
    EXPECT_EQ(readFile(copy), readFile(file)) << copy << " is missing or differs from " << file;
  }
}

// The desktop painter stretches a picture whose root says preserveAspectRatio="none" and fits any
// other into its box with its proportions kept. Bars and backgrounds fill boxes of every shape (an
// edge bar lies either way); marks and icons keep their shape, so a cross in a thin bar stays a
// square ×.
TEST(HandDrawnPictures, StretchOnlyWhereTheBoxShapeVaries) {
  auto stretches = [](const char* name) {
    const auto content = readFile(kSourceAssets / "ui" / (std::string(name) + ".svg"));
    if (!content) {
      ADD_FAILURE() << "no assets/ui/" << name << ".svg";
      return false;
    }
    const XmlDocument doc = parseXml(*content);
    if (!doc.root) {
      ADD_FAILURE() << name << ": " << doc.error;
      return false;
    }
    const std::string* aspect = doc.root->attribute("preserveAspectRatio");
    return aspect && *aspect == "none";
  };
  for (const char* name : {"blank", "line", "panel", "button", "button-face", "tile-solved"}) {
    EXPECT_TRUE(stretches(name)) << name;
  }
  for (const char* name : {"cross", "dot", "spark", "icon-face", "icon-back", "icon-replay",
                           "icon-solution", "icon-quit", "icon-undo", "icon-redo"}) {
    EXPECT_FALSE(stretches(name)) << name;
  }
}

// Every picture the scenes use by name has its file: those their objects show with the pictures
// drawn beneath them, the cross that edge tiles and the pen hold for the cross pen, and the spark
// the renderer draws particles with.
TEST(HandDrawnPictures, CoverEveryPictureTheScenesUse) {
  // A solved puzzle, for the list's solved tile.
  testing::Game game(1, kAssetDir, {"easy 0 1 9\n", {}});
  std::set<std::string> shown;
  for (std::string_view scene : {kMenuScene, kInfoScene, kEasyLevel.boardScene,
                                 kHardLevel.boardScene, std::string_view("Puzzles")}) {
    game.load(scene);
    ASSERT_NE(game.app.scene(), nullptr);
    for (const auto& object : game.app.scene()->objects()) {
      const platform::Image* image = object->image();
      if (!image || !image->sprite()) continue;
      shown.insert(image->sprite()->name());
      if (const platform::Sprite* under = image->sprite()->look().under) {
        shown.insert(under->name());
      }
    }
  }
  for (const char* name :
       {"blank", "line", "dot", "panel", "button", "button-face", "icon-face", "icon-back",
        "icon-replay", "icon-solution", "icon-quit", "icon-undo", "icon-redo", "tile-solved"}) {
    EXPECT_TRUE(shown.count(name)) << name << " is not shown by any scene";
  }
  std::set<std::string> used = shown;
  used.insert({"cross", "spark"});
  for (const std::string& name : used) {
    const platform::Sprite& sprite = game.resources.sprite(name);
    EXPECT_EQ(game.resources.fileOf(sprite), kAssetDir / (name + ".svg"))
        << "no picture file for \"" << name << "\"";
  }
}

TEST(XmlReader, AcceptsAWellFormedDocument) {
  const XmlDocument doc = parseXml(
      "<?xml version=\"1.0\"?>\n<!-- c --><svg a='1' b=\"x &amp; &#65;\"><g><rect/></g>text"
      "</svg >\n");
  ASSERT_TRUE(doc.root) << doc.error;
  EXPECT_EQ(doc.root->name, "svg");
  EXPECT_EQ(*doc.root->attribute("b"), "x & A");
  ASSERT_EQ(doc.root->children.size(), 1u);
  EXPECT_EQ(doc.root->children[0].children[0].name, "rect");
  EXPECT_EQ(allElements(*doc.root).size(), 3u);
}

TEST(XmlReader, RejectsMalformedDocuments) {
  for (const char* bad : {
           "<svg><g></svg>",          // end tag of the wrong element
           "<svg a=1/>",              // unquoted attribute
           "<svg a=\"1\" a=\"2\"/>",  // repeated attribute
           "<svg/><svg/>",            // two roots
           "<svg>",                   // never closed
           "<svg a=\"&nbsp;\"/>",     // entity XML does not define
           "<svg a=\"1\"b=\"2\"/>",   // attributes run together
           "<!-- a -- b --><svg/>",   // double hyphen inside a comment
           "",                        // no root
       }) {
    EXPECT_FALSE(parseXml(bad).root) << bad;
  }
}

}  // namespace
}  // namespace halka
