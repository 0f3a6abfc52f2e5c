// The WebAssembly in two parts (platform/web/site.cmake): on a first visit the page draws the menu
// with the first part alone and fetches the rest once the menu is shown; a player quicker than the
// rest still gets the board, its code loaded there and then. (A returning visit, answered by the
// service worker, puts both parts in place before the game starts: game.test.js plays it with the
// network cut.)
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const h = require("./harness.js");

const split = fs.existsSync(path.join(h.site, "halka.rest.wasm"));
let server, browser;
test.before(async () => {
  server = await h.serve({adConfig: {provider: "local"}});
  // First visits only: no service worker answers.
  browser = await h.launch({serviceWorkers: "block"});
});
test.after(async () => {
  await browser.close();
  await server.close();
});

test("the menu comes before the rest of the game, which follows it", {skip: !split}, async () => {
  const page = await browser.context.newPage();
  page.on("pageerror", (e) => { throw e; });
  await page.addInitScript(h.recordFrames);
  await page.goto(server.url);
  await h.started(page);
  const shown = await h.waitFor(page, () => window.halkaTestFrames[0].shown);
  await h.waitFor(page, () => performance.getEntriesByType("resource")
                                .some((e) => e.name.endsWith("/halka.rest.wasm")));
  const rest = await page.evaluate(() => performance.getEntriesByType("resource")
                                            .find((e) => e.name.endsWith("/halka.rest.wasm"))
                                            .startTime);
  assert.ok(rest >= shown, `the rest asked for at ${rest} ms, the menu shown at ${shown} ms`);
  await h.touch(page, "LoadTheLevelEasy");
  await h.waitScene(page, "SampleScene");
  await page.close();
});

test("a tap before the rest has arrived still opens the board", {skip: !split}, async () => {
  const page = await browser.context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  // The rest takes a second to come, however it is asked for.
  await page.route("**/halka.rest.wasm", async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await route.continue();
  });
  await page.goto(server.url);
  await h.started(page);
  await h.touch(page, "LoadTheLevelEasy");
  await h.waitScene(page, "SampleScene");
  await h.touch(page, "b32KP");
  await h.waitFor(page, () => window.halka.state().objects.find((o) => o.name === "b32KP")
                                  .sprite === "line");
  assert.deepEqual(problems, []);
  await page.close();
});

test("a first visit whose rest did not come asks for it again", {skip: !split}, async () => {
  const page = await browser.context.newPage();
  // A first visit: nothing kept from the tests before.
  await page.goto(server.url + "?clean");
  await page.evaluate(() => localStorage.clear());
  let asked = 0;
  await page.route("**/halka.rest.wasm", (route) => (++asked === 1 ? route.abort() : route.continue()));
  await page.goto(server.url);
  await h.started(page);
  // Again by itself, before any tap needs it.
  const until = Date.now() + 8000;
  while (asked < 2 && Date.now() < until) await page.waitForTimeout(100);
  assert.equal(asked, 2, "asked for the rest again");
  await page.waitForTimeout(500);
  await h.touch(page, "LoadTheLevelEasy");
  await h.waitScene(page, "SampleScene");
  assert.equal(asked, 2, "the board needed no other request");
  await page.close();
});
