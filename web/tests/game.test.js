// The game in Chromium on a phone: the road of one game, the boards, the information page, the
// banner and the orientation, the closed screen, the settings in localStorage and a reload with
// the network cut. Taps are real touches on the canvas.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

const kSolution = h.solution("aa", 0);

// The local stand-in: its placeholder interstitial is ready 1.5 s after each load.
let server, browser;
h.withLocalGame((s, b) => {
  server = s;
  browser = b;
});

const scene = (page) => page.evaluate(() => window.halka.state().scene);
const waitScene = h.waitScene;
const freshPage = () => h.freshPage(browser, server);
const shown = (panel) => panel.alpha === 1 && panel.blocks === true;
const hidden = (panel) => panel.alpha === 0 && panel.blocks === false;
const clues = (state) => state.objects.filter((o) => /^[a-f][1-6]IF$/.test(o.name))
                             .map((o) => o.text);
const tiles = (state) => state.objects.filter((o) => /KP$/.test(o.name));

test("one game: the stored puzzle solved, celebrated, replayed fresh, then the menu", async () => {
  const page = await h.freshPage(browser, server);
  assert.equal(await scene(page), "AnaEkran");
  await page.evaluate(() => {
    localStorage.setItem("BuyukSayi", "987654321");
    localStorage.setItem("OyunSayi", "0");
  });
  await h.touch(page, "LoadTheLevelEasy");
  await waitScene(page, "SampleScene");
  const fresh = await page.evaluate(() => window.halka.state());
  assert.deepEqual(fresh.settings, {BuyukSayi: 0, OyunSayi: 0});
  assert.equal(await page.evaluate(() => localStorage.getItem("BuyukSayi")), "0");
  assert.equal(tiles(fresh).length, 60);
  assert.ok(tiles(fresh).every((t) => t.sprite === "blank"));

  // Each tap is drawn in the animation frame that follows it.
  await page.evaluate(() => {
    window.tapFrames = [];
    document.getElementById("halka").addEventListener("touchstart", () => {
      const before = window.halka.framesDrawn();
      requestAnimationFrame(() => window.tapFrames.push(window.halka.framesDrawn() > before));
    });
  });
  for (const edge of kSolution) {
    await h.touch(page, edge);
  }
  await h.waitFor(page, (n) => window.tapFrames.length === n, kSolution.length);
  assert.ok((await page.evaluate(() => window.tapFrames)).every((drawn) => drawn));

  const solved = await page.evaluate(() => window.halka.state());
  assert.ok(shown(solved.objects.find((o) => o.name === "bravoPanel")));
  assert.deepEqual(h.rgb8(solved.objects.find((o) => o.name === "gecenZaman").color),
                   h.kFinishedClock);
  const lined = tiles(solved).filter((t) => t.sprite === "line").map((t) => t.name).sort();
  assert.deepEqual(lined, [...kSolution].sort());

  // The solved board asks for the interstitial, ready by now; it covers the game until closed.
  await h.waitFor(page, () => window.halka.interstitialClose() !== null);
  const close = await page.evaluate(() => window.halka.interstitialClose());
  await page.touchscreen.tap(close[0] + close[2] / 2, close[1] + close[3] / 2);
  await h.waitFor(page, () => window.halka.interstitialClose() === null);
  await h.waitFor(page, () => {
    const o = window.halka.state().objects.find((x) => x.name === "bravoPanel");
    return o.alpha === 0 && o.blocks === false;
  }, null, {timeout: 10000});
  await h.touch(page, "YenidenAc");
  await h.waitFor(page, () => window.halka.state().objects.filter((o) => /KP$/.test(o.name))
                                  .every((t) => t.sprite === "blank"));
  const replay = await page.evaluate(() => window.halka.state());
  assert.equal(replay.scene, "SampleScene");
  assert.deepEqual(clues(replay), clues(fresh));
  const clock = replay.objects.find((o) => o.name === "gecenZaman");
  assert.notDeepEqual(h.rgb8(clock.color), h.kFinishedClock);
  assert.ok(hidden(replay.objects.find((o) => o.name === "bravoPanel")));

  await h.touch(page, "LoadTheGame");
  await waitScene(page, "AnaEkran");
  await page.close();
});

// What the canvas holds after frames drawn in part (taps, the pen, the clock's seconds) is what a
// whole redraw draws, but for the clock, whose second may turn meanwhile.
test("frames drawn in part leave the canvas as a whole redraw draws it", async () => {
  const page = await easyPuzzleZero();
  await h.waitFor(page, () => window.halka.picturesPending() === 0);
  for (const name of [kSolution[0], kSolution[1], "Pen", "b42KP", kSolution[2], "b42KP", "Pen"]) {
    await h.touch(page, name);
  }
  await page.waitForTimeout(1100);
  const differing = await h.differsFromWholeRedraw(page, "gecenZaman");
  assert.equal(differing, 0);
  await page.close();
});

// The first frame is the whole menu: it is drawn with every picture it shows, none of which the
// page had to fetch.
test("the first frame shows the menu with all its pictures", async () => {
  const page = await browser.context.newPage();
  await page.addInitScript(h.recordFrames);
  const fetched = [];
  page.on("request", (request) => fetched.push(new URL(request.url()).pathname));
  await page.goto(server.url + "?first=1");
  await h.started(page);
  assert.equal(await page.evaluate(() => window.halka.state().scene), "AnaEkran");
  assert.equal(await page.evaluate(() => window.halkaTestFrames[0].pending), 0);
  assert.deepEqual(fetched.filter((p) => p.startsWith("/assets/") && p !== "/assets/icons/halka.svg"),
                   []);
  assert.deepEqual(await page.evaluate(() => window.halka.picturesFailed()), []);
  await page.close();
});

test("the hard board starts, and the information page leads back to the menu", async () => {
  const page = await h.freshPage(browser, server);
  await h.touch(page, "LoadTheLevelHard");
  await waitScene(page, "SampleSceneHard");
  const hard = await page.evaluate(() => window.halka.state());
  assert.equal(tiles(hard).length, 84);
  assert.equal(clues(hard).length, 36);
  await h.touch(page, "LoadTheGame");
  await waitScene(page, "AnaEkran");
  await h.touch(page, "LoadInfoPage");
  await waitScene(page, "Info");
  await h.touch(page, "AnaMenuyeGit");
  await waitScene(page, "AnaEkran");
  await page.close();
});

test("sideways the banner goes, upright it comes back", async () => {
  const page = await h.freshPage(browser, server);
  const banner = () => page.evaluate(() => window.halka.state().ads.banner);
  await h.waitFor(page, () => window.halka.state().ads.banner === "loaded");
  await page.setViewportSize({width: 844, height: 390});
  await h.waitFor(page, () => window.halka.state().ads.banner === "none");
  const screen = await page.evaluate(() => [document.getElementById("halka").width,
                                            document.getElementById("halka").height]);
  assert.deepEqual(screen, [844 * 3, 390 * 3]);
  await page.setViewportSize({width: 390, height: 844});
  await h.waitFor(page, () => window.halka.state().ads.banner === "loaded");
  assert.equal(await banner(), "loaded");
  await page.close();
});

test("quitting from the menu empties the settings, keeps the records and shows the closed screen",
     async () => {
  const page = await h.freshPage(browser, server);
  // A record and an unfinished board, written by the game itself.
  await h.touch(page, "Theme");
  await h.touch(page, "LoadTheLevelEasy");
  await waitScene(page, "SampleScene");
  await h.touch(page, "b32KP");
  await h.touch(page, "LoadTheGame");
  await waitScene(page, "AnaEkran");
  await page.evaluate(() => localStorage.setItem("OyunSayi", "3"));
  const kept = await page.evaluate(() => [localStorage.getItem("halka-records"),
                                          localStorage.getItem("halka-board")]);
  assert.match(kept[0], /^halka-records 4\ntheme light\n/);
  assert.match(kept[1], /^halka-board 1\nlevel easy\n/);
  await h.touch(page, "QuitFromApp");
  await page.waitForSelector("#closed", {state: "visible"});
  assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).sort()),
                   ["halka-board", "halka-records"]);
  assert.deepEqual(await page.evaluate(() => [localStorage.getItem("halka-records"),
                                              localStorage.getItem("halka-board")]), kept);
  assert.equal(await page.evaluate(() => window.halka.state().quit), true);
  await page.click("#again");
  await h.waitFor(page, () => window.halka.state().quit === false &&
                             window.halka.state().scene === "AnaEkran");
  assert.ok(await page.isHidden("#closed"));
  await page.close();
});

test("a stored value that is not a whole number reads as absent", async () => {
  const page = await h.freshPage(browser, server);
  await page.evaluate(() => {
    localStorage.setItem("BuyukSayi", "12abc");
    localStorage.setItem("OyunSayi", "7");
    localStorage.setItem("Other", "2147483648");
    localStorage.setItem("Nul", "5\u0000abc");
  });
  const settings = await page.evaluate(() => window.halka.state().settings);
  assert.deepEqual(settings, {OyunSayi: 7});
  await page.close();
});

test("once loaded, the game plays with the network cut", async () => {
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await h.started(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await h.waitFor(page, () => navigator.serviceWorker.controller !== null);
  server.offline = true;
  await browser.context.setOffline(true);
  try {
    await page.reload();
    await h.started(page);
    await h.touch(page, "LoadTheLevelHard");
    await waitScene(page, "SampleSceneHard");
    await h.touch(page, "SonucGoster");
    await h.waitFor(page, () => window.halka.state().objects.some(
        (o) => o.sprite && o.sprite.startsWith("Sprites/bb/resim")));
    await h.waitFor(page, () => window.halka.picturesPending() === 0);
    assert.deepEqual(await page.evaluate(() => window.halka.picturesFailed()), []);
  } finally {
    server.offline = false;
    await browser.context.setOffline(false);
    await page.close();
  }
});

// ---- Drawing by drag, one finger at a time, and the layouts -----------------------------------

async function rectCentre(page, name) {
  const r = await page.evaluate((n) => window.halka.rectOf(n), name);
  if (!r) throw new Error(`no object named ${name}`);
  return {x: r[0] + r[2] / 2, y: r[1] + r[3] / 2};
}

// The easy board on puzzle 0, through the replay marker.
async function easyPuzzleZero() {
  const page = await freshPage();
  await page.evaluate(() => {
    localStorage.setItem("BuyukSayi", "987654321");
    localStorage.setItem("OyunSayi", "0");
  });
  await h.touch(page, "LoadTheLevelEasy");
  await waitScene(page, "SampleScene");
  return page;
}

const lined = (page) => page.evaluate(() => window.halka.state().objects
    .filter((o) => /KP$/.test(o.name) && o.sprite === "line").map((o) => o.name).sort());
const kTopRow = ["a12KP", "a22KP", "a32KP", "a42KP", "a52KP"];

// Touches through DevTools: each point a finger {x, y, id}; an empty list lifts every finger.
async function touches(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent",
                 {type, touchPoints: points.map((p) => ({x: p.x, y: p.y, id: p.id}))});
}

test("a finger dragged along a row draws it, as one step that Undo takes back", async () => {
  const page = await easyPuzzleZero();
  const cdp = await page.context().newCDPSession(page);
  const from = await rectCentre(page, "a12KP");
  const to = await rectCentre(page, "a52KP");
  await touches(cdp, "touchStart", [{...from, id: 1}]);
  for (let i = 1; i <= 12; ++i) {
    await touches(cdp, "touchMove",
                  [{x: from.x + (to.x - from.x) * i / 12, y: from.y + (to.y - from.y) * i / 12, id: 1}]);
  }
  await touches(cdp, "touchEnd", []);
  await h.waitFor(page, (n) => window.halka.state().objects.filter(
      (o) => /KP$/.test(o.name) && o.sprite === "line").length === n, kTopRow.length);
  assert.deepEqual(await lined(page), kTopRow);
  await h.touch(page, "Undo");
  await h.waitFor(page, () => window.halka.state().objects.every(
      (o) => !/KP$/.test(o.name) || o.sprite === "blank"));
  await page.close();
});

test("the mouse drags too, and a drag that leaves the board draws nothing more", async () => {
  const page = await easyPuzzleZero();
  const from = await rectCentre(page, "a11KP");
  const to = await rectCentre(page, "c11KP");
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, {steps: 8});
  await page.mouse.move(to.x - 200, to.y, {steps: 4});
  const back = await rectCentre(page, "c22KP");
  await page.mouse.move(back.x, back.y, {steps: 4});
  await page.mouse.up();
  await h.waitFor(page, () => window.halka.state().objects.some(
      (o) => o.name === "c11KP" && o.sprite === "line"));
  assert.deepEqual(await lined(page), ["a11KP", "b11KP", "c11KP"]);
  await page.close();
});

test("a pinch and a two-finger swipe mark nothing, and the page never zooms", async () => {
  const page = await easyPuzzleZero();
  const cdp = await page.context().newCDPSession(page);
  const a = await rectCentre(page, "b22KP");
  const b = await rectCentre(page, "d42KP");
  const zoom = () => page.evaluate(() => [visualViewport.scale, innerWidth, devicePixelRatio]);
  const before = await zoom();
  // A pinch: both fingers at once, spreading apart.
  await touches(cdp, "touchStart", [{...a, id: 1}, {...b, id: 2}]);
  for (let i = 1; i <= 10; ++i) {
    await touches(cdp, "touchMove", [{x: a.x - 6 * i, y: a.y - 6 * i, id: 1},
                                     {x: b.x + 6 * i, y: b.y + 6 * i, id: 2}]);
  }
  await touches(cdp, "touchEnd", []);
  // A two-finger swipe: the second finger a moment after the first, both along a row.
  const r1 = await rectCentre(page, "a12KP");
  const r2 = await rectCentre(page, "c12KP");
  await touches(cdp, "touchStart", [{...r1, id: 3}]);
  await touches(cdp, "touchMove", [{x: r1.x + 20, y: r1.y, id: 3}]);
  await touches(cdp, "touchStart", [{x: r1.x + 20, y: r1.y, id: 3}, {...r2, id: 4}]);
  for (let i = 1; i <= 10; ++i) {
    await touches(cdp, "touchMove", [{x: r1.x + 20 + 40 * i, y: r1.y, id: 3},
                                     {x: r2.x + 40 * i, y: r2.y, id: 4}]);
  }
  await touches(cdp, "touchEnd", []);
  // Let the page handle everything, then a tap that must still work.
  await h.touch(page, "e12KP");
  await h.waitFor(page, () => window.halka.state().objects.some(
      (o) => o.name === "e12KP" && o.sprite === "line"));
  assert.deepEqual(await lined(page), ["e12KP"]);
  assert.deepEqual(await zoom(), before);
  assert.equal(before[0], 1);
  await page.close();
});

// Every screen, upright and sideways: the game's paper reaches every edge of the canvas (no
// bands of the page), every button is at least 44 CSS pixels each way, and a screenshot of each
// is kept under build/web/screenshots/ for people to look at.
test("every screen fills the phone upright and sideways", async () => {
  const fs = require("node:fs");
  const path = require("node:path");
  const shots = path.resolve(__dirname, "../../build/web/screenshots");
  fs.mkdirSync(shots, {recursive: true});
  const page = await freshPage();
  // Leaving a board may show an interstitial over the menu: it is closed first.
  const go = async (button, name) => {
    await h.touch(page, button);
    await waitScene(page, name);
    const close = await page.evaluate(() => window.halka.interstitialClose());
    if (close) {
      await page.touchscreen.tap(close[0] + close[2] / 2, close[1] + close[3] / 2);
      await h.waitFor(page, () => window.halka.interstitialClose() === null);
    }
  };
  const check = async (name, width, height) => {
    await h.waitFor(page, () => window.halka.picturesPending() === 0);
    await page.waitForTimeout(100);
    const edges = await page.evaluate((upright) => {
      const c = document.getElementById("halka");
      const g = c.getContext("2d");
      const at = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3));
      // Above the banner's strip, which only an upright screen has.
      const bottom = upright ? Math.floor(c.height * 0.75) : c.height - 2;
      return [at(1, 1), at(c.width - 2, 1), at(1, bottom), at(c.width - 2, bottom)];
    }, width < height);
    for (const pixel of edges) {
      assert.deepEqual(pixel, [247, 245, 237], `${name} ${width}x${height}`);
    }
    const buttons = await page.evaluate(() => window.halka.state().objects
        .filter((o) => o.active && o.interactable === true && !/KP$/.test(o.name) &&
                       !/IF$/.test(o.name) && o.name !== "Pen")
        .map((o) => o.name));
    assert.ok(buttons.length >= 2, `${name}: ${buttons}`);
    for (const object of buttons) {
      const r = await page.evaluate((n) => window.halka.rectOf(n), object);
      assert.ok(r[2] >= 44 && r[3] >= 44,
                `${object} is ${r[2]}x${r[3]} on ${name} ${width}x${height}`);
    }
    await page.screenshot({path: path.join(shots, `${name}-${width}x${height}.png`)});
  };
  for (const [width, height] of [[390, 844], [844, 390]]) {
    await page.setViewportSize({width, height});
    await h.waitFor(page, (size) => {
      const c = document.getElementById("halka");
      return c.width === size[0] * devicePixelRatio && c.height === size[1] * devicePixelRatio;
    }, [width, height]);
    await check("AnaEkran", width, height);
    await go("LoadTheLevelEasy", "SampleScene");
    await check("SampleScene", width, height);
    await go("LoadTheGame", "AnaEkran");
    await go("LoadTheLevelHard", "SampleSceneHard");
    await check("SampleSceneHard", width, height);
    await go("LoadTheGame", "AnaEkran");
    await go("LoadInfoPage", "Info");
    await check("Info", width, height);
    await go("AnaMenuyeGit", "AnaEkran");
  }
  await page.close();
});
