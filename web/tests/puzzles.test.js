// Puzzles beyond the catalogue in the browser: a link in the page's address opens its puzzle, the
// daily puzzle of a date is the one every front end makes (tests/app/scenario_test.cpp holds the
// same address), and Share hands the board's address to the page.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

// The daily puzzle of Monday 21 December 2026.
const kDaily20261221 = "https://puzz.link/p?slither/5/5/g1215cgb7700cb";

let server, browser;
h.withLocalGame((s, b) => {
  server = s;
  browser = b;
});

// A page whose clock says `iso` (local noon), opened at `hash`, on an empty localStorage.
async function pageOn(iso, hash = "") {
  const page = await browser.context.newPage();
  page.on("pageerror", (e) => { throw e; });
  await page.addInitScript((day) => {
    const fixed = new Date(day + "T12:00:00").getTime();
    const Real = Date;
    // eslint-disable-next-line no-global-assign
    Date = class extends Real {
      constructor(...args) { super(...(args.length ? args : [fixed])); }
      static now() { return fixed; }
    };
  }, iso);
  await page.goto(server.url + hash);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await h.started(page);
  return page;
}

const puzzle = (page) => page.evaluate(() => window.halka.state().puzzle);

test("the daily puzzle of a date is the same here as on every front end", async () => {
  const page = await pageOn("2026-12-21");
  assert.equal(await page.evaluate(() => window.halka.state().today), "2026-12-21");
  await h.touch(page, "Daily");
  await h.waitScene(page, "BoardScene");
  const daily = await puzzle(page);
  assert.equal(daily.source, "daily");
  assert.equal(daily.url, kDaily20261221);
  assert.equal((await h.object(page, "BoardTitle")).text, "Daily 21 Dec");
  await page.close();
});

test("a puzzle in the page's address opens on its board; Share gives the address back", async () => {
  const page = await pageOn("2026-12-25", "#" + kDaily20261221.split("?")[1]);
  await h.waitScene(page, "BoardScene");
  const shared = await puzzle(page);
  assert.equal(shared.source, "link");
  assert.equal(shared.url, kDaily20261221);
  await h.touch(page, "Share");
  await h.waitFor(page, () => window.halka.state().shared.length === 1);
  assert.deepEqual(await page.evaluate(() => window.halka.state().shared), [kDaily20261221]);
  await page.close();
});
