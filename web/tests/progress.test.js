// What the game keeps and how it looks, in Chromium on a phone: a board left by a reload goes on
// where it was; a solve lands in the records and the puzzle list; the page follows the system's
// colour scheme and reduced motion live; a Turkish browser gets the game, the page's title, lang
// attribute and closed screen in Turkish; a browser that refuses storage is told of once on the
// menu; records read only in part are kept in an item of their own before they are replaced.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
test.before(async () => {
  server = await h.serve({adConfig: {provider: "local"}});
  browser = await h.launch();
});
test.after(async () => {
  await browser.close();
  await server.close();
});

const state = (page) => page.evaluate(() => window.halka.state());
const find = (s, name) => s.objects.find((o) => o.name === name);
const marks = (s) => Object.fromEntries(s.objects.filter((o) => /KP$/.test(o.name))
                                            .map((o) => [o.name, o.sprite]));
const waitScene = h.waitScene;
// The clock's text in whole seconds ("1:5" is 65).
const seconds = (text) => text.split(":").reduce((m, s) => Number(m) * 60 + Number(s));

test("a reload in the middle of a puzzle loses nothing: Continue opens the board as it was",
     async () => {
  const page = await h.freshPage(browser, server);
  assert.equal(find(await state(page), "Continue").active, false);
  await page.evaluate(() => {
    localStorage.setItem("BuyukSayi", "987654321");
    localStorage.setItem("OyunSayi", "0");
  });
  await h.touch(page, "LoadTheLevelEasy");
  await waitScene(page, "SampleScene");
  const solution = h.solution("aa", 0);
  const mark = async (edge, sprite) => {
    await h.touch(page, edge);
    await h.waitFor(page, ([e, s]) => window.halka.state().objects.find((o) => o.name === e)
                                          .sprite === s, [edge, sprite]);
  };
  for (const edge of solution.slice(0, 5)) await mark(edge, "line");
  const wrong = Object.keys(marks(await state(page))).find((e) => !solution.includes(e));
  await h.touch(page, "Pen");
  await mark(wrong, "cross");
  // Long enough for the clock to show a second or more.
  await h.waitFor(page, () => window.halka.state().objects.find(
      (o) => o.name === "gecenZaman").text !== "0:0");
  await h.touch(page, "Pen");
  await mark(solution[5], "line");
  const before = await state(page);
  assert.deepEqual(before.saved, {level: "easy", index: 0});

  await page.reload();
  await h.started(page);
  const menu = await state(page);
  assert.equal(menu.scene, "AnaEkran");
  assert.equal(find(menu, "Continue").active, true);
  assert.deepEqual(menu.saved, {level: "easy", index: 0});
  await h.touch(page, "Continue");
  await waitScene(page, "SampleScene");
  const resumed = await state(page);
  // Through the replay path: the marker taken, the puzzle kept.
  assert.deepEqual(resumed.settings, {BuyukSayi: 0, OyunSayi: 0});
  assert.deepEqual(marks(resumed), marks(before));
  assert.ok(seconds(find(resumed, "gecenZaman").text) >= seconds(find(before, "gecenZaman").text));
  // The restored board is not a step to undo.
  assert.equal(find(resumed, "Undo").interactable, false);

  for (const edge of solution.slice(6)) await h.touch(page, edge);
  await h.waitFor(page, () => window.halka.state().objects.find(
      (o) => o.name === "bravoPanel").alpha === 1);
  const solved = await state(page);
  assert.equal(solved.saved, null);
  const time = seconds(find(solved, "gecenZaman").text);
  assert.deepEqual(solved.records,
                   {easy: {"0": {solved: true, best: time, solves: 1, hints: 0}}, hard: {}});
  assert.match(find(solved, "BravoTime").text, /^Time \d+:\d+$/);

  // Kept over a reload too; a solved board is not offered; the list shows it.
  await page.reload();
  await h.started(page);
  const after = await state(page);
  assert.deepEqual(after.records, solved.records);
  assert.equal(find(after, "Continue").active, false);
  assert.equal(find(after, "SolvedEasy").text, "Solved 1 / 70");
  await h.touch(page, "Puzzles");
  await waitScene(page, "Puzzles");
  const list = await state(page);
  assert.equal(find(list, "PuzzleE0").text, "1");
  assert.equal(find(list, "PuzzleE0Best").text, "✓ " + find(solved, "gecenZaman").text);
  assert.equal(find(list, "PuzzleE1Best").text, "");
  await h.touch(page, "PuzzleTabHard");
  await h.touch(page, "PuzzleH56");
  await waitScene(page, "SampleSceneHard");
  assert.deepEqual((await state(page)).settings, {BuyukSayi: 0, OyunSayi: 56});
  await page.close();
});

test("the page follows the system's colour scheme and reduced motion live", async () => {
  const page = await h.freshPage(browser, server);
  const look = () => page.evaluate(() => ({
    theme: window.halka.state().theme,
    dark: document.documentElement.classList.contains("dark"),
    meta: document.querySelector("meta[name=theme-color]").content,
    background: getComputedStyle(document.body).backgroundColor,
  }));
  assert.deepEqual(await look(),
                   {theme: "light", dark: false, meta: "#20304a", background: "rgb(32, 48, 74)"});
  await page.emulateMedia({colorScheme: "dark"});
  await h.waitFor(page, () => window.halka.state().theme === "dark");
  assert.deepEqual(await look(),
                   {theme: "dark", dark: true, meta: "#0e1522", background: "rgb(14, 21, 34)"});
  // The player's choice wins over the system, and is kept.
  await h.touch(page, "Theme");
  await h.waitFor(page, () => window.halka.state().theme === "light");
  assert.equal((await look()).dark, false);
  assert.equal(find(await state(page), "Theme").text, "Theme: light");
  await page.reload();
  await h.started(page);
  assert.equal((await state(page)).themeChoice, "light");
  assert.equal((await look()).theme, "light");
  await h.touch(page, "Theme");
  await h.touch(page, "Theme");
  await h.waitFor(page, () => window.halka.state().themeChoice === "system");
  assert.equal((await look()).theme, "dark");
  await page.emulateMedia({colorScheme: "light"});
  await h.waitFor(page, () => window.halka.state().theme === "light");

  assert.equal((await state(page)).reducedMotion, false);
  await page.emulateMedia({reducedMotion: "reduce"});
  await h.waitFor(page, () => window.halka.state().reducedMotion === true);
  await page.close();
});

test("a Turkish browser gets the game and the page in Turkish", async () => {
  const turkish = await h.launch({locale: "tr-TR"});
  try {
    const page = await h.freshPage(turkish, server);
    const menu = await state(page);
    assert.equal(menu.lang, "tr");
    assert.equal(find(menu, "LoadTheLevelEasy").text, "Kolay 5×5");
    assert.equal(find(menu, "SolvedHard").text, "Çözülen 0 / 57");
    assert.deepEqual(await page.evaluate(() => [document.documentElement.lang, document.title]),
                     ["tr", "Halka · halka bulmacası"]);
    await h.touch(page, "QuitFromApp");
    await page.waitForSelector("#closed", {state: "visible"});
    assert.deepEqual(await page.evaluate(() => [document.getElementById("closed-text").textContent,
                                                document.getElementById("again").textContent]),
                     ["Halka kapandı.", "Yeniden oyna"]);
    await page.close();
  } finally {
    await turkish.close();
  }
  // And an English one in English.
  const page = await h.freshPage(browser, server);
  assert.equal((await state(page)).lang, "en");
  assert.deepEqual(await page.evaluate(() => [document.documentElement.lang, document.title]),
                   ["en", "Halka · a loop puzzle"]);
  await page.close();
});

test("a browser that refuses storage: the menu says so once and the game plays on", async () => {
  const page = await browser.context.newPage();
  page.on("pageerror", (e) => { throw e; });
  // A full quota: every write of the game's items throws, as the browser's does.
  await page.addInitScript(() => {
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key.startsWith("halka-")) throw new DOMException("full", "QuotaExceededError");
      return set.call(this, key, value);
    };
  });
  await page.goto(server.url);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await h.started(page);
  assert.equal(find(await state(page), "StorageNotice").active, false);
  await h.touch(page, "LoadTheLevelEasy");
  await waitScene(page, "SampleScene");
  await h.touch(page, "a12KP");
  await h.waitFor(page, () => window.halka.state().objects.find((o) => o.name === "a12KP")
                                .sprite === "line");
  await h.touch(page, "LoadTheGame");
  await waitScene(page, "AnaEkran");
  const menu = await state(page);
  assert.equal(find(menu, "StorageNotice").active, true);
  assert.equal(find(menu, "StorageNotice").text, "Progress can't be saved on this device");
  assert.ok(menu.announced.includes("Progress can't be saved on this device"));
  assert.ok(menu.log.some((l) => l.startsWith("board not saved in the browser's storage")));
  assert.equal(find(menu, "Continue").active, true, "the board is kept in memory");
  await h.touch(page, "LoadInfoPage");
  await waitScene(page, "Info");
  await h.touch(page, "AnaMenuyeGit");
  await waitScene(page, "AnaEkran");
  assert.equal(find(await state(page), "StorageNotice").active, false, "once");
  await page.close();
});

test("records that could not be read whole are kept in an item of their own", async () => {
  const page = await h.freshPage(browser, server);
  const damaged = "halka-records 1\r\neasy 0 2 42\r\n\u0001damaged\r\n";
  await page.evaluate((d) => localStorage.setItem("halka-records", d), damaged);
  await page.reload();
  await h.started(page);
  assert.equal(find(await state(page), "SolvedEasy").text, "Solved 1 / 70");
  await h.touch(page, "Theme");
  await h.waitFor(page, () => window.halka.state().themeChoice === "light");
  const [kept, aside] = await page.evaluate(() => [localStorage.getItem("halka-records"),
                                                   localStorage.getItem("halka-records.unreadable")]);
  assert.equal(aside, damaged);
  assert.match(kept, /^halka-records 4\ntheme light\nlanguage system\nclues dim\neasy 0 [0-9a-f]{8} 2 42\n$/);
  await page.close();
});
