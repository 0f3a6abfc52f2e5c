// Advertising in the browser: the web provider against a fake of the provider's script
// (fake-provider.js, served by the test server from 127.0.0.1 as the provider's script), the
// build that never fills, and a provider script that is blocked, missing or silent. One build
// serves every case: the test server says in files.js which provider the page uses.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const h = require("./harness.js");

const kFake = {provider: "web", client: "ca-pub-0000000000000000", script: "/fake/provider.js"};
const kSolution = h.solution("aa", 0);

let server, browser;
test.before(async () => {
  server = await h.serve({extra: {"/fake/provider.js": path.join(__dirname, "fake-provider.js")}});
  // No service worker: each test's files.js must reach the page.
  browser = await h.launch({serviceWorkers: "block"});
});
test.after(async () => {
  await browser.close();
  await server.close();
});

// A page of the game on `config`'s provider, the fake following `plan`. `problems` collects page
// errors and console errors; the browser's own note of a resource that failed to load is left
// out, since that is the case under test where a script is missing or blocked.
async function open(config, plan = {}, {block = false} = {}) {
  server.adConfig = config;
  const page = await browser.context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  page.on("console", (m) => {
    if (m.type() === "error" && !/^Failed to load resource/.test(m.text())) problems.push(m.text());
  });
  if (block) await page.route("**/fake/provider.js*", (route) => route.abort("blockedbyclient"));
  await page.addInitScript((p) => { window.fakeProviderPlan = p; }, plan);
  await page.goto(server.url);
  await page.evaluate(() => {
    localStorage.clear();
    localStorage.setItem("BuyukSayi", "987654321");
    localStorage.setItem("OyunSayi", "0");
  });
  await h.started(page);
  return {page, problems};
}

const ads = (page) => page.evaluate(() => window.halka.state().ads);
const calls = (page, api) => page.evaluate(
    (a) => window.fakeProvider ? window.fakeProvider.calls.filter((c) => c.api === a) : [], api);
const scene = (page) => page.evaluate(() => window.halka.state().scene);
async function waitScene(page, name) {
  await h.waitFor(page, (n) => window.halka.state().scene === n, name);
}
async function waitAds(page, key, value) {
  await h.waitFor(page, ([k, v]) => window.halka.state().ads[k] === v, [key, value]);
}
async function waitBreaks(page, n) {
  await h.waitFor(page, (count) => window.fakeProvider &&
      window.fakeProvider.calls.filter((c) => c.api === "adBreak").length === count, n);
}
const adCovers = (page) => page.evaluate(() => !!document.getElementById("fake-ad"));
const warnings = (page) => page.evaluate(
    () => window.halka.state().log.filter((line) => line.startsWith("advertising")));

// The banner strip as the player sees it: its box in CSS pixels and whether it shows.
const banner = (page) => page.evaluate(() => {
  const box = document.getElementById("ad-banner");
  const r = box.getBoundingClientRect();
  return {visible: getComputedStyle(box).visibility === "visible" && r.height > 0,
          rect: [r.x, r.y, r.width, r.height], units: box.querySelectorAll("ins").length};
});

// A tap handed straight to the game at an object's centre, as if nothing covered the canvas.
async function tapUnder(page, name) {
  await page.evaluate((n) => {
    const o = window.halka.state().objects.find((x) => x.name === n);
    const x = o.rect[0] + o.rect[2] / 2, y = o.rect[1] + o.rect[3] / 2;
    Module._halka_press(7, x, y);
    Module._halka_release(7, x, y);
  }, name);
}

async function board(page) {
  await h.touch(page, "LoadTheLevelEasy");
  await waitScene(page, "SampleScene");
}

const bravo = (page, alpha) => h.waitFor(page, 
    (a) => window.halka.state().objects.find((o) => o.name === "bravoPanel").alpha === a, alpha,
    {timeout: 10000});

async function solve(page) {
  for (const edge of kSolution) await h.touch(page, edge);
  await bravo(page, 1);
}

test("solve, replay and back: a break each, the close reaches the game, the next one is ready",
     async () => {
  const {page, problems} = await open(kFake, {answers: ["viewed", "viewed", "frequencyCapped"]});
  // The provider is configured once its script is there.
  await h.waitFor(page, () => window.fakeProvider && window.fakeProvider.calls.length > 0);
  assert.deepEqual(await calls(page, "adConfig"),
                   [{api: "adConfig", preloadAdBreaks: "on", sound: "off"}]);
  const script = await page.evaluate(() => window.fakeProvider.script);
  assert.equal(new URL(script.src).searchParams.get("client"), kFake.client);
  assert.equal(script.client, kFake.client);

  await board(page);
  await waitAds(page, "interstitial", "ready");
  assert.equal((await ads(page)).created, 1);
  assert.equal(await page.evaluate(() => window.halka.interstitialClose()), null);

  // The solve asks for one break; its advertisement covers the game, which takes no input.
  await solve(page);
  await waitBreaks(page, 1);
  const [first] = await calls(page, "adBreak");
  assert.equal(first.type, "next");
  assert.ok(typeof first.name === "string" && first.name.length > 0);
  assert.deepEqual(first.callbacks, ["beforeAd", "afterAd", "adBreakDone"]);
  await h.waitFor(page, () => document.getElementById("fake-ad") !== null);
  await waitAds(page, "interstitial", "showing");
  assert.equal(await page.evaluate(() => window.halka.interstitialClose()), null,
               "the host draws no close button over the provider's advertisement");
  await tapUnder(page, "LoadTheGame");
  await page.waitForTimeout(200);
  assert.equal(await scene(page), "SampleScene");

  // The player closes it: the game hears it and loads the next interstitial, ready at once.
  await page.click("#fake-ad-close");
  await h.waitFor(page, () => window.halka.state().ads.created === 2);
  await waitAds(page, "interstitial", "ready");
  assert.equal((await ads(page)).destroyed, 1);
  await bravo(page, 0);

  // Replay asks before the board reloads; the new board's interstitial waits for that break.
  await h.touch(page, "YenidenAc");
  await waitBreaks(page, 2);
  await h.waitFor(page, () => document.getElementById("fake-ad") !== null);
  assert.equal(await scene(page), "SampleScene");
  await page.click("#fake-ad-close");
  await waitAds(page, "interstitial", "ready");

  // Back asks too; the provider caps it, and the menu comes all the same.
  await h.touch(page, "LoadTheGame");
  await waitScene(page, "AnaEkran");
  await waitBreaks(page, 3);
  await page.waitForTimeout(200);
  assert.equal(await adCovers(page), false);
  assert.deepEqual(problems, []);
  assert.deepEqual(await warnings(page), []);
  await page.close();
});

test("every answer of a break closes it once; a refusal pauses the asking", async () => {
  const cases = [
    {answer: "viewed", shown: true, paused: false},
    {answer: "dismissed", shown: true, paused: false},
    {answer: "frequencyCapped", shown: false, paused: true},
    {answer: "notReady", shown: false, paused: true},
    {answer: "noAdPreloaded", shown: false, paused: true},
  ];
  for (const c of cases) {
    const {page, problems} = await open(kFake, {answers: [c.answer]});
    await board(page);
    await waitAds(page, "interstitial", "ready");
    await h.touch(page, "YenidenAc");
    await waitBreaks(page, 1);
    if (c.shown) {
      await h.waitFor(page, () => document.getElementById("fake-ad") !== null);
      await page.click("#fake-ad-close");
    }
    await page.waitForTimeout(300);
    const state = await ads(page);
    assert.equal(state.interstitial, c.paused ? "loading" : "ready", c.answer);
    // Asking again at once: after a refusal the provider is not asked again.
    await h.touch(page, "YenidenAc");
    await page.waitForTimeout(300);
    assert.equal((await calls(page, "adBreak")).length, c.paused ? 1 : 2, c.answer);
    assert.equal(await scene(page), "SampleScene");
    assert.deepEqual(problems, [], c.answer);
    await page.close();
  }
});

test("the banner shows upright once filled, goes sideways and comes back new", async () => {
  const {page, problems} = await open(kFake);
  await h.waitFor(page, () => document.getElementById("ad-banner").classList.contains("filled"));
  const [unit] = await calls(page, "display");
  assert.deepEqual(unit, {api: "display", found: true, client: kFake.client, slot: unit.slot,
                          format: "horizontal", responsive: "true"});
  assert.ok(unit.slot.length > 0);
  const upright = await banner(page);
  assert.deepEqual(upright, {visible: true, rect: [0, 844 - 50, 390, 50], units: 1});

  await page.setViewportSize({width: 844, height: 390});
  await h.waitFor(page, () => document.querySelectorAll("#ad-banner ins").length === 0);
  assert.equal((await banner(page)).visible, false);
  assert.equal((await ads(page)).banner, "none");

  await page.setViewportSize({width: 390, height: 844});
  await h.waitFor(page, () => document.getElementById("ad-banner").classList.contains("filled"));
  assert.equal((await calls(page, "display")).length, 2);
  assert.deepEqual(await banner(page), upright);

  // Quitting from the menu ends the run: the closed screen shows no banner; a new run has its own.
  await h.touch(page, "QuitFromApp");
  await h.waitFor(page, () => getComputedStyle(document.getElementById("closed")).display === "flex");
  assert.equal((await banner(page)).visible, false);
  await page.click("#again");
  await h.waitFor(page, () => document.querySelectorAll("#ad-banner ins").length === 1 &&
      document.getElementById("ad-banner").classList.contains("filled"));
  assert.deepEqual(await banner(page), upright);
  assert.deepEqual(problems, []);
  await page.close();

  // A unit the provider leaves unfilled is never seen.
  const empty = await open(kFake, {fill: "unfilled"});
  await h.waitFor(empty.page, () => document.querySelector("#ad-banner ins[data-ad-status]"));
  assert.equal((await banner(empty.page)).visible, false);
  await empty.page.close();
});

// The configuration the build wrote, when it is the open build's.
function builtConfig() {
  const text = fs.readFileSync(path.join(h.site, "files.js"), "utf8");
  const match = /self\.halkaAdConfig = (.*);/.exec(text);
  return match ? JSON.parse(match[1]) : null;
}

test("the open build shows no advertisement at all",
     {skip: builtConfig()?.provider !== "none" && "this site was built with a provider"},
     async () => {
  const {page, problems} = await open(null);
  await board(page);
  await solve(page);
  await h.touch(page, "YenidenAc");
  await page.waitForTimeout(2500);
  assert.equal(await page.evaluate(() => window.halka.interstitialClose()), null);
  assert.equal((await ads(page)).interstitial, "loading", "never ready");
  assert.deepEqual(await banner(page), {visible: false, rect: [0, 844, 390, 0], units: 0});
  // Every script element but the page's one inline script (index.html), which fetches nothing.
  assert.deepEqual(await page.evaluate(() => [...document.scripts].filter((s) => s.src)
                                                 .map((s) => s.src)),
                   ["page.js", "files.js", "halka.js"].map((name) => server.url + name),
                   "the page's own scripts, no provider's");
  assert.deepEqual(await warnings(page), []);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a provider script that is blocked, missing or silent leaves the game fully playable",
     async () => {
  const cases = [
    {name: "blocked", config: kFake, options: {block: true}},
    {name: "missing", config: {...kFake, script: "/fake/missing.js"}},
    {name: "silent", config: kFake, plan: {silent: true}},
  ];
  for (const c of cases) {
    const {page, problems} = await open(c.config, c.plan, c.options);
    await h.waitFor(page, () => window.halka.state().log.some(
        (line) => line.startsWith("advertising")), null, {timeout: 15000});
    assert.equal((await warnings(page)).length, 1, c.name);
    await board(page);
    assert.equal((await ads(page)).interstitial, "failed", c.name);
    await solve(page);
    await page.waitForTimeout(300);
    assert.equal(await adCovers(page), false, c.name);
    assert.equal((await banner(page)).visible, false, c.name);
    assert.equal((await calls(page, "adBreak")).length, 0, c.name);
    await bravo(page, 0);
    await h.touch(page, "YenidenAc");
    await h.waitFor(page, () => window.halka.state().objects.filter(
        (o) => /KP$/.test(o.name)).every((t) => t.sprite === "blank"));
    await h.touch(page, "LoadTheGame");
    await waitScene(page, "AnaEkran");
    assert.equal((await warnings(page)).length, 1, c.name);
    assert.deepEqual(problems, [], c.name);
    await page.close();
  }
});
