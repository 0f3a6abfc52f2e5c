// The game in Chromium by the keyboard alone, read as a screen reader reads it: through Chromium's
// accessibility tree (CDP Accessibility.getFullAXTree). Easy puzzle 0 is played from the menu to
// the celebration by real key presses, with the names of every button on every screen, the
// board's grid of cells and edges, the focused node and the polite live region's messages checked
// on the way. The arrows follow the cursor's rule (gameplay/board/board_cursor.h), modelled here
// to plan the way to each edge; every arrival is checked against the focused node.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

const kSize = 5;
const kRows = "ABCDE";

// The local stand-in, whose interstitial the game draws and the keys close.
let server, browser;
h.withLocalGame((s, b) => {
  server = s;
  browser = b;
});

// ---- The board's edges, as the game names them and moves between them --------------------------

// An edge from its tile's name: "b32KP" is horizontal on grid line B above column 3, "b31KP"
// vertical in row B on vertical line 1.
function edgeOf(tile) {
  return {h: tile[2] === "2", l: tile.charCodeAt(0) - 97, d: Number(tile[1])};
}
function tileOf(e) {
  return String.fromCharCode(97 + e.l) + e.d + (e.h ? "2" : "1") + "KP";
}
function place(e) {
  if (e.h) {
    return e.l < kSize ? `top of row ${kRows[e.l]}, column ${e.d}` :
                         `bottom of row ${kRows[kSize - 1]}, column ${e.d}`;
  }
  return e.d <= kSize ? `left of row ${kRows[e.l]}, column ${e.d}` :
                        `right of row ${kRows[e.l]}, column ${kSize}`;
}

// The cursor's rule: along its grid line an arrow moves on (or at the border only turns the
// cursor round); across it the cursor turns onto the crossing line at the end it faces.
function move(cursor, arrow) {
  const e = edgeOf(cursor.tile);
  const along = e.h ? arrow === "Left" || arrow === "Right" : arrow === "Up" || arrow === "Down";
  let next = null;
  if (along) {
    if (arrow === "Right" && e.d < kSize) next = {h: true, l: e.l, d: e.d + 1};
    if (arrow === "Left" && e.d > 1) next = {h: true, l: e.l, d: e.d - 1};
    if (arrow === "Down" && e.l < kSize - 1) next = {h: false, l: e.l + 1, d: e.d};
    if (arrow === "Up" && e.l > 0) next = {h: false, l: e.l - 1, d: e.d};
    return {tile: next ? tileOf(next) : cursor.tile, heading: arrow};
  }
  const far = cursor.heading === "Right" || cursor.heading === "Down";
  const at = e.h ? {l: e.l, d: far ? e.d + 1 : e.d} : {l: far ? e.l + 1 : e.l, d: e.d};
  if (arrow === "Up" && at.l > 0) next = {h: false, l: at.l - 1, d: at.d};
  if (arrow === "Down" && at.l < kSize) next = {h: false, l: at.l, d: at.d};
  if (arrow === "Left" && at.d > 1) next = {h: true, l: at.l, d: at.d - 1};
  if (arrow === "Right" && at.d <= kSize) next = {h: true, l: at.l, d: at.d};
  return next ? {tile: tileOf(next), heading: arrow} : cursor;
}

// The fewest arrows from `cursor` to `tile`, and the cursor there.
function route(cursor, tile) {
  const key = (c) => c.tile + c.heading;
  const seen = new Map([[key(cursor), null]]);
  const queue = [cursor];
  while (queue.length) {
    const at = queue.shift();
    if (at.tile === tile) {
      const arrows = [];
      for (let c = at; seen.get(key(c)); c = seen.get(key(c)).from) {
        arrows.unshift(seen.get(key(c)).arrow);
      }
      return {arrows, cursor: at};
    }
    for (const arrow of ["Left", "Right", "Up", "Down"]) {
      const next = move(at, arrow);
      if (!seen.has(key(next))) {
        seen.set(key(next), {from: at, arrow});
        queue.push(next);
      }
    }
  }
  throw new Error(`no way to ${tile}`);
}

// ---- The accessibility tree ---------------------------------------------------------------------

// What a screen reader finds now: the buttons, headings, texts and grid cells in document order,
// the focused node, and the live region's text.
async function read(cdp) {
  const {nodes} = await cdp.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const role = (n) => n.role && n.role.value;
  const name = (n) => (n.name && n.name.value) || "";
  const shown = nodes.filter((n) => !n.ignored);
  const of = (r) => shown.filter((n) => role(n) === r).map(name);
  const text = (n) => role(n) === "StaticText" && !n.ignored ? name(n) :
      (n.childIds || []).map((id) => text(byId.get(id))).join("");
  const focused = shown.find((n) => role(n) !== "RootWebArea" &&
                             (n.properties || []).some((p) => p.name === "focused" && p.value.value));
  const status = shown.find((n) => role(n) === "status");
  const grid = shown.find((n) => role(n) === "grid");
  return {
    buttons: of("button"),
    headings: of("heading"),
    paragraphs: shown.filter((n) => role(n) === "paragraph").map(text).filter((t) => t !== ""),
    grid: grid ? name(grid) : null,
    rows: of("row").length,
    cells: of("gridcell"),
    focused: focused ? name(focused) : null,
    said: status ? text(status) : null,
    canvases: shown.filter((n) => role(n) === "Canvas").length,
  };
}

// A real key press, and the game's frame that handles it (and brings the mirror up to date).
async function press(page, key) {
  const frame = await page.evaluate(() => window.halka.state().frame);
  await page.keyboard.press(key);
  await h.waitFor(page, (f) => window.halka.state().frame > f, frame);
}

async function until(page, cdp, what, test, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const now = await read(cdp);
    if (test(now)) return now;
    if (Date.now() > end) throw new Error(`${what}: ${JSON.stringify(now)}`);
    await page.waitForTimeout(50);
  }
}

const kMenuButtons = ["Easy 5×5", "Hard 6×6", "More puzzles", "Daily puzzle", "Puzzles",
  "How to play", "Theme: system", "Language: system", "Quit"];
const kBoardButtons = ["Back", "Replay", "Solution", "Share", "Quit", "Undo", "Pen: line", "Redo",
  "Hint"];

test("easy puzzle 0 by the keyboard alone, as a screen reader reads it", async () => {
  const page = await browser.context.newPage();
  page.on("pageerror", (e) => { throw e; });
  await page.goto(server.url);
  await page.evaluate(() => {
    localStorage.clear();
    localStorage.setItem("BuyukSayi", "987654321");
    localStorage.setItem("OyunSayi", "0");
  });
  await page.reload();
  await h.started(page);
  const cdp = await browser.context.newCDPSession(page);

  // The menu: the canvas is out of the tree, the mirror in it, the first button focused.
  let now = await until(page, cdp, "the menu", (r) => r.buttons.length === kMenuButtons.length);
  assert.deepEqual(now.buttons, kMenuButtons);
  assert.deepEqual(now.headings, ["Halka"]);
  assert.ok(now.paragraphs.includes("Draw one loop that fits every clue"));
  assert.equal(now.canvases, 0);
  assert.equal(now.focused, "Easy 5×5");
  assert.equal(now.said, "Halka");

  // The information page and back.
  for (let i = 0; i < 5; ++i) await press(page, "Tab");
  assert.equal((await read(cdp)).focused, "How to play");
  await press(page, "Enter");
  now = await until(page, cdp, "the information page", (r) => r.headings[0] === "How to play");
  assert.deepEqual(now.buttons, ["Play", "Back", "Patterns", "Done clues: dimmed"]);
  assert.equal(now.said, "How to play");
  assert.ok(now.paragraphs.includes("Draw one closed loop that fits every number."));
  await press(page, "Escape");
  now = await until(page, cdp, "the menu again", (r) => r.headings[0] === "Halka");
  assert.deepEqual(now.buttons, kMenuButtons);
  assert.equal(now.focused, "Easy 5×5");

  // The board: a grid of 2n + 1 rows, every cell and edge named, the cursor on the top-left edge.
  await press(page, "Enter");
  now = await until(page, cdp, "the board", (r) => r.grid !== null);
  assert.deepEqual(now.buttons, kBoardButtons);
  assert.equal(now.grid, "Easy puzzle 1, 5 by 5");
  assert.equal(now.said, "Easy puzzle 1, 5 by 5");
  assert.equal(now.focused, "top of row A, column 1: blank");
  assert.equal(now.rows, 2 * kSize + 1);
  const state = await page.evaluate(() => window.halka.state());
  const expected = [];
  for (let l = 0; l <= kSize; ++l) {
    for (let d = 1; d <= kSize; ++d) expected.push(place({h: true, l, d}) + ": blank");
    if (l === kSize) break;
    for (let d = 1; d <= kSize + 1; ++d) {
      if (d > 1) {
        const clue = state.objects.find((o) => o.name === kRows[l].toLowerCase() + (d - 1) + "IF");
        expected.push(`row ${kRows[l]}, column ${d - 1}: ` +
                      (clue.text ? `clue ${clue.text}` : "no clue") + ", 0 lines, 0 crosses");
      }
      expected.push(place({h: false, l, d}) + ": blank");
    }
  }
  assert.deepEqual(now.cells, expected);

  // The pen, a cross put down and cleared, the pen back; each change is announced.
  await press(page, "p");
  now = await read(cdp);
  assert.equal(now.said, "Pen: cross");
  assert.ok(now.buttons.includes("Pen: cross"));
  await press(page, "Space");
  assert.equal((await read(cdp)).said, "top of row A, column 1: cross");
  assert.equal((await read(cdp)).focused, "top of row A, column 1: cross");
  await press(page, "Backspace");
  assert.equal((await read(cdp)).said, "top of row A, column 1: blank");
  await press(page, "p");
  assert.equal((await read(cdp)).said, "Pen: line");

  // The puzzle: a wrong line round the 0 of B3, announced with its mistake and taken back, then
  // the solution, edge by edge, the cursor planned to each.
  let cursor = {tile: "a12KP", heading: "Right"};
  const edges = ["b32KP", "b32KP", ...h.solution("aa", 0)];
  for (let i = 0; i < edges.length; ++i) {
    const tile = edges[i];
    const way = route(cursor, tile);
    for (const arrow of way.arrows) await press(page, "Arrow" + arrow);
    cursor = way.cursor;
    const before = await read(cdp);
    const mark = i === 1 ? "line" : "blank";
    assert.equal(before.focused, `${place(edgeOf(tile))}: ${mark}`, `the cursor on ${tile}`);
    await press(page, "Space");
    const after = await read(cdp);
    const lined = `${place(edgeOf(tile))}: ${i === 1 ? "blank" : "line"}`;
    assert.ok(after.said.startsWith(lined), `${tile}: ${after.said}`);
    if (i === 0) {
      assert.equal(after.said, `${lined}. Mistake: too many lines round the 0 in row B, column 3`);
    }
  }

  // The solve is announced with its time. The interstitial it asks for covers the game (at once,
  // when it is ready by then) until Escape closes it; the board comes back after the celebration.
  const solved = await page.evaluate(() => window.halka.state());
  assert.equal(solved.objects.find((o) => o.name === "bravoPanel").alpha, 1);
  const [minutes, seconds] = solved.objects.find((o) => o.name === "gecenZaman").text.split(":");
  const time = `${minutes} minute${minutes === "1" ? "" : "s"} ` +
               `${seconds} second${seconds === "1" ? "" : "s"}`;
  assert.ok((await read(cdp)).said.includes(`. Solved in ${time}`));
  now = await until(page, cdp, "the advertisement", (r) => r.headings[0] === "Advertisement");
  assert.deepEqual(now.buttons, ["Close the advertisement"]);
  assert.equal(now.grid, null);
  assert.equal(now.focused, "Close the advertisement");
  assert.ok(now.said.endsWith("An advertisement covers the game; Escape or Enter closes it"));
  await press(page, "Escape");
  now = await until(page, cdp, "the board after the celebration", (r) => r.grid !== null);
  // Solved: Next goes to the level's next puzzle.
  assert.deepEqual(now.buttons, [...kBoardButtons.slice(0, 5), "Next", ...kBoardButtons.slice(5)]);
  assert.equal(now.focused, `${place(edgeOf(cursor.tile))}: line`);

  // The clock on demand, the solution panel and the ways back.
  await press(page, "t");
  assert.equal((await read(cdp)).said, `Time ${time}, stopped`);
  // Shift+Tab from the board: Next, Quit, Share, then the solution button.
  for (let i = 0; i < 4; ++i) await press(page, "Shift+Tab");
  assert.equal((await read(cdp)).focused, "Solution");
  await press(page, "Enter");
  now = await until(page, cdp, "the solution", (r) => r.buttons.length === 1);
  assert.deepEqual(now.buttons, ["Close"]);
  assert.ok(now.paragraphs.includes("The solution of puzzle 1"));
  assert.equal(now.said, "The solution is shown; the clock has stopped");
  assert.equal(now.focused, "Close");
  await press(page, "Escape");
  now = await until(page, cdp, "the board again", (r) => r.grid !== null);
  assert.equal(now.focused, "Solution");
  await press(page, "Escape");
  // The way back may show an interstitial; Escape closes that too.
  now = await until(page, cdp, "the way back",
                    (r) => r.headings[0] === "Halka" || r.headings[0] === "Advertisement");
  if (now.headings[0] === "Advertisement") await press(page, "Escape");
  now = await until(page, cdp, "the menu at the end", (r) => r.headings[0] === "Halka");
  assert.deepEqual(now.buttons, kMenuButtons);
  await page.close();
});

test("a click in the mirror, as a screen reader's activation, does what the key does", async () => {
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await h.started(page);
  const cdp = await browser.context.newCDPSession(page);
  await until(page, cdp, "the menu", (r) => r.buttons.length === kMenuButtons.length);
  // The mirror is out of sight: its buttons are clicked by the page, not by a pointer.
  await page.evaluate(() => document.querySelector('#mirror [data-id="LoadTheLevelHard"]').click());
  await h.waitFor(page, () => window.halka.state().scene === "SampleSceneHard");
  const hard = await until(page, cdp, "the hard board", (r) => r.grid !== null);
  assert.match(hard.grid, /^Hard puzzle [0-9]+, 6 by 6$/);
  // A focus moved in the mirror moves the game's, and a click on an edge marks it.
  await page.evaluate(() => document.querySelector('#mirror [data-id="c32KP"]').focus());
  await h.waitFor(page, () => window.halka.state().focus === "c32KP");
  await page.evaluate(() => document.querySelector('#mirror [data-id="c32KP"]').click());
  await h.waitFor(page, () => window.halka.state().objects.find((o) => o.name === "c32KP")
                                  .sprite === "line");
  assert.equal((await read(cdp)).focused, "top of row C, column 3: line");
  await page.close();
});
