#include "shell/texts.h"

#include <array>
#include <cstddef>

namespace halka {
namespace {

struct Entry {
  Text id;
  std::string_view english;
  std::string_view turkish;
};

// In the order of Text, which a static assertion below holds to.
constexpr Entry kTexts[] = {
    {Text::MenuTitle, "Halka", "Halka"},
    {Text::MenuSubtitle, "Draw one loop that fits every clue",
     "Her ipucuna uyan tek bir halka çiz"},
    {Text::Easy, "Easy 5×5", "Kolay 5×5"},
    {Text::Hard, "Hard 6×6", "Zor 6×6"},
    {Text::HowToPlay, "How to play", "Nasıl oynanır"},
    {Text::MenuQuit, "Quit", "Çıkış"},
    {Text::Continue, "Continue", "Devam et"},
    {Text::Puzzles, "Puzzles", "Bulmacalar"},
    {Text::ThemeSystem, "Theme: system", "Tema: sistem"},
    {Text::ThemeLight, "Theme: light", "Tema: açık"},
    {Text::ThemeDark, "Theme: dark", "Tema: koyu"},
    {Text::LanguageSystem, "Language: system", "Dil: sistem"},
    {Text::LanguageEnglish, "Language: English", "Dil: English"},
    {Text::LanguageTurkish, "Language: Türkçe", "Dil: Türkçe"},
    {Text::CannotSave, "Progress can't be saved on this device",
     "İlerleme bu cihazda kaydedilemiyor"},
    {Text::SolvedCount, "Solved {} / {}", "Çözülen {} / {}"},
    {Text::InfoTitle, "How to play", "Nasıl oynanır"},
    {Text::InfoLine1, "Tap an edge between two dots to draw a line on it.",
     "İki nokta arasındaki kenara dokun, çizgi çizilsin."},
    {Text::InfoLine2, "Switch the pen to the cross to rule an edge out.",
     "Bir kenarı elemek için kalemi çarpıya çevir."},
    {Text::InfoLine3, "Tap a mark again with the same pen to clear it.",
     "Bir işareti silmek için aynı kalemle yine dokun."},
    {Text::InfoLine4, "A number tells how many of its cell's four sides",
     "Bir sayı, hücresinin dört kenarından kaçının"},
    {Text::InfoLine5, "belong to the loop.", "halkada olduğunu söyler."},
    {Text::InfoLine6, "Draw one closed loop that fits every number.",
     "Her sayıya uyan tek bir kapalı halka çiz."},
    {Text::InfoDrag, "Drag along the edges to mark several at once.",
     "Birden çok kenarı işaretlemek için kenarlar boyunca sürükle."},
    {Text::Play, "Play", "Oyna"},
    {Text::Back, "Back", "Geri"},
    {Text::DimCluesOn, "Done clues: dimmed", "Biten ipuçları: soluk"},
    {Text::DimCluesOff, "Done clues: as they are", "Biten ipuçları: olduğu gibi"},
    {Text::Replay, "Replay", "Yeniden"},
    {Text::Solution, "Solution", "Çözüm"},
    {Text::BoardQuit, "Quit", "Çık"},
    {Text::Undo, "Undo", "Geri al"},
    {Text::Redo, "Redo", "Yinele"},
    {Text::PenLine, "Line", "Çizgi"},
    {Text::PenCross, "Cross", "Çarpı"},
    {Text::Close, "Close", "Kapat"},
    {Text::Solved, "Solved!", "Çözüldü!"},
    {Text::SolveTime, "Time {}", "Süre {}"},
    {Text::NewBest, "New best: {}", "Yeni rekor: {}"},
    {Text::PuzzleSolvedMark, "✓", "✓"},
    {Text::SpokenTileBest, "{} puzzle {}, {}, solved, best {}",
     "{} bulmaca {}, {}, çözüldü, en iyi {}"},
    {Text::SpokenTileSolved, "{} puzzle {}, {}, solved", "{} bulmaca {}, {}, çözüldü"},
    {Text::SpokenTileUnsolved, "{} puzzle {}, {}, not solved", "{} bulmaca {}, {}, çözülmedi"},
    {Text::MorePuzzles, "More puzzles", "Daha çok bulmaca"},
    {Text::Daily, "Daily puzzle", "Günün bulmacası"},
    {Text::Streak, "Streak: {} days", "Seri: {} gün"},
    {Text::OneDayStreak, "Streak: 1 day", "Seri: 1 gün"},
    {Text::SizeHeading, "Size", "Boyut"},
    {Text::DifficultyHeading, "Difficulty", "Zorluk"},
    {Text::DiffEasy, "Easy", "Kolay"},
    {Text::DiffNormal, "Normal", "Orta"},
    {Text::DiffHard, "Hard", "Zor"},
    {Text::DiffExpert, "Expert", "Uzman"},
    {Text::ChosenOption, "✓ {}", "✓ {}"},
    {Text::BoardTitleEasy, "Easy {}", "Kolay {}"},
    {Text::BoardTitleHard, "Hard {}", "Zor {}"},
    {Text::BoardTitleGenerated, "{} {}", "{} {}"},
    {Text::BoardTitleDaily, "Daily {}", "Günün bulmacası {}"},
    {Text::BoardTitleLink, "Shared {}", "Paylaşılan {}"},
    {Text::MonthJan, "Jan", "Oca"},
    {Text::MonthFeb, "Feb", "Şub"},
    {Text::MonthMar, "Mar", "Mar"},
    {Text::MonthApr, "Apr", "Nis"},
    {Text::MonthMay, "May", "May"},
    {Text::MonthJun, "Jun", "Haz"},
    {Text::MonthJul, "Jul", "Tem"},
    {Text::MonthAug, "Aug", "Ağu"},
    {Text::MonthSep, "Sep", "Eyl"},
    {Text::MonthOct, "Oct", "Eki"},
    {Text::MonthNov, "Nov", "Kas"},
    {Text::MonthDec, "Dec", "Ara"},
    {Text::Next, "Next", "Sonraki"},
    {Text::Share, "Share", "Paylaş"},
    {Text::SharedSheet, "Shared", "Paylaşıldı"},
    {Text::SharedClipboard, "Link copied", "Bağlantı kopyalandı"},
    {Text::MakingPuzzle, "Making a puzzle…", "Bulmaca hazırlanıyor…"},
    {Text::MakeFailed, "No puzzle could be made; try again", "Bulmaca hazırlanamadı; yeniden dene"},
    {Text::LinkUnreadable, "This link is not a puzzle Halka can play",
     "Bu bağlantı Halka'nın oynayabileceği bir bulmaca değil"},
    {Text::LinkNoSolution, "This puzzle has no solution", "Bu bulmacanın çözümü yok"},
    {Text::LinkManySolutions, "This puzzle has more than one solution",
     "Bu bulmacanın birden çok çözümü var"},
    {Text::Hint, "Hint", "İpucu"},
    {Text::HintAgainPut, "Tap Hint again to put it down", "Koymak için İpucu'na yine dokun"},
    {Text::HintAgainRemove, "Tap Hint again to remove it", "Kaldırmak için İpucu'na yine dokun"},
    {Text::SolvedWithHints, "Solved with {} hints", "{} ipucuyla çözüldü"},
    {Text::SolvedWithOneHint, "Solved with 1 hint", "1 ipucuyla çözüldü"},
    {Text::PatternsTitle, "Patterns", "Kalıplar"},
    {Text::Previous, "Previous", "Önceki"},
    {Text::HintClueZero, "A 0: none of its sides is on the loop, so all four are crosses",
     "0: hiçbir kenarı halkada değil, dördü de çarpı"},
    {Text::HintClueFull, "This clue has all its lines: its other sides are crosses",
     "Bu ipucunun çizgileri tamam: kalan kenarları çarpı"},
    {Text::HintClueNeedsAll, "This clue needs every side still open: they are all lines",
     "Bu ipucu açık kalan kenarların hepsini istiyor: hepsi çizgi"},
    {Text::HintThreeNextToZero,
     "A 3 next to a 0: the side they share is a cross, so the 3's other three sides are lines",
     "0'ın yanındaki 3: ortak kenar çarpı, öyleyse 3'ün öbür üç kenarı çizgi"},
    {Text::HintDotTwoLines, "Two lines meet at this dot: its other edges are crosses",
     "Bu noktada iki çizgi buluşuyor: öbür kenarları çarpı"},
    {Text::HintDotDeadEnd, "A line can't end at a dot: the one edge left open here is a cross",
     "Çizgi bir noktada bitemez: burada açık kalan tek kenar çarpı"},
    {Text::HintDotGoOn, "The line must go on through this dot: its one open edge is a line",
     "Çizgi bu noktadan devam etmeli: açık kalan tek kenarı çizgi"},
    {Text::HintEarlyLoop,
     "No early loop: this edge would close a loop that leaves clues or lines out, so it is a "
     "cross",
     "Erken halka olmaz: bu kenar ipuçlarını ya da çizgileri dışarıda bırakan bir halka "
     "kapatırdı, öyleyse çarpı"},
    {Text::HintCornerThree, "The 3 in the corner: its two outer sides are lines",
     "Köşedeki 3: iki dış kenarı çizgi"},
    {Text::HintCornerOne, "The 1 in the corner: its two outer sides are crosses",
     "Köşedeki 1: iki dış kenarı çarpı"},
    {Text::HintThreeDiagonalToZero,
     "A 3 diagonal to a 0: the line can't get past their shared corner, so the 3's two sides "
     "there are lines",
     "Çaprazında 0 olan 3: çizgi ortak köşeden geçemez, öyleyse 3'ün oradaki iki kenarı çizgi"},
    {Text::HintBlockedThree,
     "The line can't leave this corner of the 3: its two sides there are lines",
     "Çizgi 3'ün bu köşesinden dışarı çıkamaz: oradaki iki kenarı çizgi"},
    {Text::HintBlockedOne,
     "The line can't leave this corner of the 1: its two sides there are crosses",
     "Çizgi 1'in bu köşesinden dışarı çıkamaz: oradaki iki kenarı çarpı"},
    {Text::HintTwoThrees,
     "Two 3s side by side: the side between them and their far sides are lines",
     "Yan yana iki 3: aralarındaki kenar ve uzak kenarları çizgi"},
    {Text::HintDiagonalThrees,
     "Two 3s on a diagonal: the two sides at each one's far corner are lines",
     "Çapraz iki 3: her birinin uzak köşesindeki iki kenar çizgi"},
    {Text::HintLineIntoThree,
     "A line runs into a corner of a 3: the 3's two sides away from that corner are lines",
     "Bir çizgi 3'ün bir köşesine geliyor: 3'ün o köşeden uzak iki kenarı çizgi"},
    {Text::HintTwoInCorner,
     "A 2 in the corner: the line passes the corner one way or the other, so the border edges "
     "beside the 2 are lines",
     "Köşedeki 2: çizgi köşeden şu ya da bu yoldan geçer, öyleyse 2'nin yanındaki iki sınır "
     "kenarı çizgi"},
    {Text::HintPairsAtDot,
     "Follow the line through this dot: every way that fits what is known nearby marks these "
     "edges alike",
     "Çizgiyi bu noktadan geçir: yakında bilinenlere uyan her yol bu kenarları aynı işaretliyor"},
    {Text::HintPairsAtCell,
     "Follow the line round this cell: every way its corners allow marks these sides alike",
     "Çizgiyi bu hücrenin çevresinden geçir: köşelerinin izin verdiği her yol bu kenarları aynı "
     "işaretliyor"},
    {Text::HintParityLine,
     "Inside and outside: of the cells beside this edge one is inside the loop and one outside, "
     "so it is a line",
     "İç ve dış: bu kenarın yanındaki hücrelerden biri halkanın içinde, öbürü dışında, öyleyse "
     "çizgi"},
    {Text::HintParityCross,
     "Inside and outside: the cells beside this edge are on the same side of the loop, so it is "
     "a cross",
     "İç ve dış: bu kenarın yanındaki hücreler halkanın aynı yanında, öyleyse çarpı"},
    {Text::HintParityTied,
     "Inside and outside tie these edges together: with the clue or dot here only one way is left",
     "İç ve dış bu kenarları birbirine bağlıyor: buradaki ipucu ya da noktayla tek yol kalıyor"},
    {Text::HintTrialLine, "Try a cross here: the rules soon reach a contradiction, so it is a line",
     "Buraya çarpı koymayı dene: kurallar çok geçmeden çelişkiye varıyor, öyleyse çizgi"},
    {Text::HintTrialCross,
     "Try a line here: the rules soon reach a contradiction, so it is a cross",
     "Buraya çizgi koymayı dene: kurallar çok geçmeden çelişkiye varıyor, öyleyse çarpı"},
    {Text::HintWrongLine, "This line is not part of the loop", "Bu çizgi halkanın parçası değil"},
    {Text::HintWrongCross, "This edge is part of the loop: the cross is wrong",
     "Bu kenar halkanın parçası: çarpı yanlış"},
    {Text::HintFromSolution, "No rule finds the next step here: this edge is from the solution",
     "Burada sonraki adımı bulan bir kural yok: bu kenar çözümden"},
    {Text::HintSolved, "The loop is complete", "Halka tamam"},
    {Text::SpokenLevelEasy, "Easy", "Kolay"},
    {Text::SpokenLevelHard, "Hard", "Zor"},
    {Text::SpokenBoard, "{} puzzle {}, {} by {}", "{} bulmaca {}, {} × {}"},
    {Text::SpokenCell, "row {}, column {}", "{} satırı, {}. sütun"},
    {Text::SpokenTopOf, "top of {}", "{}, üst kenar"},
    {Text::SpokenBottomOf, "bottom of {}", "{}, alt kenar"},
    {Text::SpokenLeftOf, "left of {}", "{}, sol kenar"},
    {Text::SpokenRightOf, "right of {}", "{}, sağ kenar"},
    {Text::SpokenTopLeft, "the top left corner of {}", "{}, sol üst köşe"},
    {Text::SpokenTopRight, "the top right corner of {}", "{}, sağ üst köşe"},
    {Text::SpokenBottomLeft, "the bottom left corner of {}", "{}, sol alt köşe"},
    {Text::SpokenBottomRight, "the bottom right corner of {}", "{}, sağ alt köşe"},
    {Text::SpokenLine, "line", "çizgi"},
    {Text::SpokenCross, "cross", "çarpı"},
    {Text::SpokenBlank, "blank", "boş"},
    {Text::SpokenClue, "clue {}", "ipucu {}"},
    {Text::SpokenNoClue, "no clue", "ipucu yok"},
    {Text::SpokenLines, "{} lines", "{} çizgi"},
    {Text::SpokenOneLine, "{} line", "{} çizgi"},
    {Text::SpokenCrosses, "{} crosses", "{} çarpı"},
    {Text::SpokenOneCross, "{} cross", "{} çarpı"},
    {Text::SpokenPen, "Pen: {}", "Kalem: {}"},
    {Text::SpokenSolutionOf, "The solution of puzzle {}", "{} numaralı bulmacanın çözümü"},
    {Text::MistakeBranch, "Mistake: three or more lines meet at {}",
     "Hata: üç ya da daha çok çizgi buluşuyor: {}"},
    {Text::MistakeDeadEnd, "Mistake: the line ends at {}", "Hata: çizgi burada bitiyor: {}"},
    {Text::MistakeLines, "Mistake: too many lines round the {} in {}",
     "Hata: {1} içindeki {0} çevresinde çizgi fazla"},
    {Text::MistakeCrosses, "Mistake: too many crosses round the {} in {}",
     "Hata: {1} içindeki {0} çevresinde çarpı fazla"},
    {Text::MistakeLoop, "Mistake: a closed loop with other lines outside it",
     "Hata: dışında başka çizgiler kalan kapalı bir halka"},
    {Text::SpokenSolvedIn, "Solved in {}", "{} içinde çözüldü"},
    {Text::SpokenSolution, "The solution is shown; the clock has stopped",
     "Çözüm gösteriliyor; saat durdu"},
    {Text::SpokenTime, "Time {}", "Süre {}"},
    {Text::SpokenStopped, ", stopped", ", durdu"},
    {Text::SpokenMinutes, "{} minutes", "{} dakika"},
    {Text::SpokenOneMinute, "{} minute", "{} dakika"},
    {Text::SpokenSeconds, "{} seconds", "{} saniye"},
    {Text::SpokenOneSecond, "{} second", "{} saniye"},
    {Text::SpokenAdvert, "An advertisement covers the game", "Oyunun üstünde bir reklam var"},
    {Text::SpokenAdvertClosable, "An advertisement covers the game; Escape or Enter closes it",
     "Oyunun üstünde bir reklam var; Escape ya da Enter kapatır"},
    {Text::SpokenAdvertName, "Advertisement", "Reklam"},
    {Text::SpokenAdvertClose, "Close the advertisement", "Reklamı kapat"},
    {Text::PageTitle, "Halka · a loop puzzle", "Halka · halka bulmacası"},
    {Text::Closed, "Halka has closed.", "Halka kapandı."},
    {Text::PlayAgain, "Play again", "Yeniden oyna"},
};

constexpr bool inOrder() {
  for (std::size_t i = 0; i < std::size(kTexts); ++i) {
    if (static_cast<std::size_t>(kTexts[i].id) != i) return false;
  }
  return std::size(kTexts) == static_cast<std::size_t>(Text::Count);
}
static_assert(inOrder(), "one entry per text, in the order of Text");

}  // namespace

std::string_view text(platform::Language language, Text id) {
  const auto index = static_cast<std::size_t>(id);
  if (index >= std::size(kTexts)) return {};
  const Entry& entry = kTexts[index];
  return language == platform::Language::Turkish ? entry.turkish : entry.english;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(pattern.size() + 16 * values.size());
  std::size_t next = 0;
  std::size_t at = 0;
  for (std::size_t open = pattern.find('{'); open != std::string_view::npos;
       open = pattern.find('{', open + 1)) {
    std::size_t value = next;
    std::size_t length = 2;
    if (open + 1 < pattern.size() && pattern[open + 1] == '}') {
      ++next;
    } else if (open + 2 < pattern.size() && pattern[open + 1] >= '0' && pattern[open + 1] <= '9' &&
               pattern[open + 2] == '}') {
      value = static_cast<std::size_t>(pattern[open + 1] - '0');
      length = 3;
    } else {
      continue;
    }
    if (value >= values.size()) continue;
    out += pattern.substr(at, open - at);
    out += values.begin()[value];
    at = open + length;
    open = at - 1;
  }
  out += pattern.substr(at);
  return out;
}

Text difficultyText(int difficulty) {
  if (difficulty < 0 || difficulty > 3) difficulty = 0;
  return static_cast<Text>(static_cast<int>(Text::DiffEasy) + difficulty);
}

Text monthText(int month) {
  if (month < 1 || month > 12) month = 1;
  return static_cast<Text>(static_cast<int>(Text::MonthJan) + month - 1);
}

Text themeText(platform::ThemeChoice choice) {
  switch (choice) {
    case platform::ThemeChoice::Light:
      return Text::ThemeLight;
    case platform::ThemeChoice::Dark:
      return Text::ThemeDark;
    case platform::ThemeChoice::System:
      break;
  }
  return Text::ThemeSystem;
}

Text languageText(platform::LanguageChoice choice) {
  switch (choice) {
    case platform::LanguageChoice::English:
      return Text::LanguageEnglish;
    case platform::LanguageChoice::Turkish:
      return Text::LanguageTurkish;
    case platform::LanguageChoice::System:
      break;
  }
  return Text::LanguageSystem;
}

}  // namespace halka
