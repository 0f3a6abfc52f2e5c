/*
 * Takes one board from its puzzle to its end: Start fills the clue row, the solution row and the
 * solution's edge bits, shows the clues and only then resets the Board with them. From there the
 * marks live in the Board alone, and the tiles are repainted from it through markChanged and
 * replaced. Tamammi compares those marks with the solution's edges and ends in BravoGoster, while
 * SonucGoster ends the play by showing the answer; both stop the clock and tell the Board. Whether
 * table_ is null decides between a level's board and a board of a single puzzle throughout.
 */
#include "gameplay/board/board_controller.h"

#include <algorithm>
#include <string>

#include "shell/ana_ekran.h"
#include "shell/reklam.h"
#include "shell/zaman_goster.h"

namespace halka {
namespace {

// The easy board logs its running counts when this edge shows the line.
constexpr std::string_view kLoggedEdgeName = "B32KP";

// Out of line, so that the common answer, a board edge's bit, stays small enough to inline where
// the completion check asks it for every lined edge.
[[gnu::noinline]] bool inRow(std::span<const std::string_view> row, std::string_view text) {
  return std::find(row.begin(), row.end(), text) != row.end();
}

}  // namespace

// The level table gives every size here. A level that logs nothing, or an edge name the geometry
// does not find, leaves kNoEdge, so the check in Tamammi never logs.
BoardControllerBase::BoardControllerBase(Level level)
    : kenarlar(levelTable(level).edges()),
      ipuclari(levelTable(level).clueWidth()),
      table_(&levelTable(level)),
      dizilerim(&catalogues(level).clues),
      dizilerimFinal(&catalogues(level).solutions),
      dizi(levelTable(level).clueWidth()),
      diziFinal(levelTable(level).solutionWidth()),
      loggedEdge_(levelTable(level).logsCompletionCheck
                      ? geometry(level).findEdge(kLoggedEdgeName).value_or(kNoEdge)
                      : kNoEdge),
      board_(levelTable(level).cellsPerSide) {
  board_.subscribe(*this);
}

// The puzzle is kept by pointer and the scene name as a view, so both must outlive the controller:
// Start reads the first and YenidenAc the second. diziFinal has one slot per grid point, which is
// enough for a closed loop, since a loop that visits no point twice has as many edges as points.
BoardControllerBase::BoardControllerBase(const Puzzle& puzzle, std::string_view scene)
    : kenarlar(geometryOf(puzzle.cellsPerSide).edgeCount()),
      ipuclari(geometryOf(puzzle.cellsPerSide).cellCount()),
      solutionLines(geometryOf(puzzle.cellsPerSide).edgeCount()),
      table_(nullptr),
      dizilerim(nullptr),
      dizilerimFinal(nullptr),
      puzzle_(&puzzle),
      scene_(scene),
      dizi(geometryOf(puzzle.cellsPerSide).cellCount()),
      diziFinal(geometryOf(puzzle.cellsPerSide).pointCount()),
      loggedEdge_(kNoEdge),
      board_(puzzle.cellsPerSide) {
  board_.subscribe(*this);
}

void BoardControllerBase::Start() {
  toplamSiyah = 0;
  varSiyahKenar = 0;
  if (!table_) {
    copyPuzzle();
    return;
  }
  platform::SettingsStore& settings = app().settings();
  bool fresh = true;
  if (settings.getInt(kReplayKey) == kReplayMarker) {
    // The marker is cleared as soon as it is read, so one press of replay repeats the puzzle once
    // and the next ordinary start draws a new one.
    settings.setInt(kReplayKey, 0);
    rastgeleSayi = settings.getInt(kPuzzleKey);
    // A stored index that is not a puzzle of this level (left by the other level, or a damaged
    // store) would give an empty board: play a fresh puzzle instead.
    fresh = rastgeleSayi < 0 || rastgeleSayi >= table_->puzzles;
  }
  if (fresh) {
    rastgeleSayi = app().random().below(table_->puzzles);
    // Stored at once, because YenidenAc writes only the marker and relies on the index already
    // being here.
    settings.setInt(kPuzzleKey, rastgeleSayi);
  }

  // The first missing entry ends the copy and leaves the later slots untouched.
  for (int i = 0; i < dizi.size(); ++i) {
    const std::optional<std::string_view> text = dizilerim->at(rastgeleSayi, i);
    if (!text) break;
    dizi[i] = *text;
  }
  doluSayisi = 0;
  for (int i = 0; i < diziFinal.size(); ++i) {
    const std::optional<std::string_view> text = dizilerimFinal->at(rastgeleSayi, i);
    if (!text) break;
    diziFinal[i] = *text;
    // Only slots with text count, so doluSayisi is the number of edges in the solution and not the
    // width of the row. Tamammi needs exactly this number.
    if (!text->empty()) ++doluSayisi;
  }
  solutionEdges_ = solutionEdges(level(), rastgeleSayi);
  if (table_->logsGameStart) app().log().warn(std::to_string(doluSayisi) + " :: ");
  EkranaGoster();
  // The fields show the clue texts, but the Board works with numbers, so the row is converted once
  // here.
  CellRow<std::int8_t> clues(dizi.size());
  for (int k = 0; k < dizi.size(); ++k) clues[k] = clueNumber(dizi[k]);
  board_.reset(table_->cellsPerSide, clues.span(), solutionEdges_);
}

// Packs the names of the solution's edges at the front of diziFinal, with doluSayisi as both the
// next free slot and the final count: edges 0, 1 and 5 fill slots 0 to 2 and leave it at 3. The
// solution must not have more edges than the board has grid points.
void BoardControllerBase::copyPuzzle() {
  const BoardGeometry& g = geometryOf(puzzle_->cellsPerSide);
  for (int k = 0; k < dizi.size(); ++k) dizi[k] = clueText(puzzle_->clues[k]);
  doluSayisi = 0;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (puzzle_->solution[static_cast<std::size_t>(e)]) diziFinal[doluSayisi++] = g.edgeName(e);
  }
  solutionEdges_ = puzzle_->solution;
  EkranaGoster();
  board_.reset(puzzle_->cellsPerSide, puzzle_->clues.span(), solutionEdges_);
}

// Compares sprite pointers, not contents. The null test comes first so that a missing picture does
// not match a mark sprite that is itself null.
Mark BoardControllerBase::markOf(const platform::Sprite* picture) const {
  if (picture && picture == siyah) return Mark::Line;
  if (picture && picture == kirmizi) return Mark::Cross;
  return Mark::Blank;
}

const platform::Sprite* BoardControllerBase::pictureOf(Mark mark) const {
  switch (mark) {
    case Mark::Line:
      return siyah;
    case Mark::Cross:
      return kirmizi;
    case Mark::Blank:
      break;
  }
  return blank;
}

// Reads the present mark from the Board and ignores the earlier one, which is why replaced can
// pass a dummy value for every edge.
void BoardControllerBase::markChanged(EdgeIndex edge, Mark) {
  if (platform::GameObject* tile = kenarlar[edge]; tile && tile->image()) {
    tile->image()->setSprite(pictureOf(board_.mark(edge)));
  }
}

void BoardControllerBase::replaced() {
  for (EdgeIndex e = 0; e < board_.edgeCount(); ++e) markChanged(e, Mark::Blank);
}

void BoardControllerBase::EkranaGoster() {
  for (int k = 0; k < dizi.size(); ++k) {
    if (ipuclari[k]) ipuclari[k]->setText(std::string(dizi[k]));
  }
  // The clues are shown in text fields, which the player must not be able to edit.
  for (platform::TextField* field : ipuclari) {
    if (field) field->setInteractable(false);
  }
}

bool BoardControllerBase::IsimdenAra(std::string_view deger) const {
  // A board edge's name has exactly one spelling, so its bit answers the search of the row.
  if (const auto edge = board_.geometry().findEdge(deger)) return solutionEdges_[*edge];
  return inRow(diziFinal.span(), deger);
}

// Crosses play no part. Both comparisons at the end are needed: with a solution of 10 edges, 9
// correct lines give 9 = 9 but not 10, and 10 correct lines plus a wrong one give 10 against 11.
// Only 10 lines that are all in the solution pass.
void BoardControllerBase::Tamammi() {
  // Counted in locals and stored once: a store to a member could change the geometry's data as
  // far as the compiler knows, and the loop reads the geometry for every lined edge.
  const BoardGeometry& g = board_.geometry();
  const int edges = board_.edgeCount();
  // Starts from the stored answer, so a board without lines leaves isimVar as it was; otherwise it
  // ends as the answer for the last lined edge.
  bool found = isimVar;
  std::int32_t lined = 0, inSolution = 0;
  for (EdgeIndex e = 0; e < edges; ++e) {
    if (board_.mark(e) != Mark::Line) continue;
    ++lined;
    found = IsimdenAra(g.edgeName(e));
    if (found) ++inSolution;
    if (e == loggedEdge_) {
      app().log().warn(std::string(found ? "True" : "False") + " " + std::to_string(inSolution) +
                       " " + std::to_string(lined));
    }
  }
  isimVar = found;
  varSiyahKenar = inSolution;
  toplamSiyah = lined;
  if (varSiyahKenar == toplamSiyah && varSiyahKenar == doluSayisi) BravoGoster();
}

void BoardControllerBase::stopClock() {
  if (clock) clock->finished = true;
}

void BoardControllerBase::requestInterstitial() {
  if (auto* ads = FindSingle<ReklamSc>()) ads->ReklamZamani();
}

void BoardControllerBase::burst() {
  if (!m_particle || !m_particle->particleTemplate()) return;
  for (int i = 0; i < 2; ++i) {
    app().instantiateParticles(*m_particle->particleTemplate(), {0, 0, 0}, {0, 0, 0});
  }
}

void BoardControllerBase::BravoGoster() {
  stopClock();
  if (bravoPanel) bravoPanel->show();
  burst();
  for (int i = 0; i < 6; ++i) startTask(BeklePatlat(0.1f));
  burst();
  for (int i = 0; i < 5; ++i) startTask(BeklePatlat(0.1f));
  startTask(BekleKapat(2));
  requestInterstitial();
  board_.markSolved();
}

// Each call is its own task and waits without holding up the frame.
platform::FrameTask BoardControllerBase::BeklePatlat(float zaman) {
  co_await platform::WaitSeconds{zaman};
  burst();
}

platform::FrameTask BoardControllerBase::BekleKapat(float zaman) {
  co_await platform::WaitSeconds{zaman};
  if (bravoPanel) bravoPanel->hide();
}

// The clock stops for good here: SonucGosterKapat brings the panels back but does not start it
// again.
void BoardControllerBase::SonucGoster() {
  stopClock();
  if (topPanel) topPanel->hide();
  if (ustPanel) ustPanel->hide();
  if (cozumPanel) cozumPanel->show();
  if (table_) {
    // The picture's number is the zero-based puzzle index, so puzzle 7 loads the prefix followed
    // by 7.
    const std::string path = std::string(table_->picturePrefix) + std::to_string(rastgeleSayi);
    if (cozumPanelim && cozumPanelim->image()) {
      cozumPanelim->image()->setSprite(app().resources().load(path));
    }
  } else {
    // Sets every line picture on or off, so the result does not depend on what was shown before.
    for (EdgeIndex e = 0; e < solutionLines.size(); ++e) {
      if (solutionLines[e])
        solutionLines[e]->setActive(solutionEdges_[static_cast<std::size_t>(e)]);
    }
  }
  board_.showSolution();
}

void BoardControllerBase::SonucGosterKapat() {
  if (cozumPanel) cozumPanel->hide();
  if (topPanel) topPanel->show();
  if (ustPanel) ustPanel->show();
}

// The marker must be written before the scene loads, because the new controller's Start reads it.
void BoardControllerBase::YenidenAc() {
  // A board of no level plays its puzzle again from where it came (the scene's builder keeps it).
  if (table_) app().settings().setInt(kReplayKey, kReplayMarker);
  requestInterstitial();
  app().loadScene(table_ ? table_->boardScene : scene_);
}

// Leaves no replay marker, so the next level board opened from the menu draws a new puzzle.
void BoardControllerBase::LoadTheGame() {
  requestInterstitial();
  app().loadScene(kMenuScene);
}

void BoardControllerBase::QuitFromApp() {
  app().quit();
}

}  // namespace halka
