// Measures the web build's budgets on a phone and prints them; nothing here is asserted against a
// time. In one run:
//   - the first load's size, gzip-compressed, of what the page fetches until the menu is drawn
//     with all its pictures;
//   - navigation → the first frame drawn, and navigation → the first frame with every picture it
//     draws shown (the complete menu), medians of kLoads loads, plain and with the CPU throttled
//     4×;
//   - a touch tap and a mouse click on an edge of the easy board → the frame that draws it shown
//     (the browser's rendering step after it done), medians of kTaps taps, plain and 4×;
//   - the main thread's busy time on an idle easy board over ten seconds, and its frames;
//   - what keeping the accessible mirror in step costs per mark change;
//   - the same load, tap and idle figures of a reference page that does next to nothing, each
//     measured right after the game's (the machine may be busier at one time than another): a
//     canvas as large as the game's, a small rectangle drawn in the animation frame after each
//     press and a short text changed once a second. What the browser spends on such a page is the
//     floor under the game's figures in this browser.
// The loads after the first are served by the service worker the first one installs, as a
// returning player's are.
// Then a first visit on a phone's slow link (throttle.js: 400 kbit/s, 400 ms round trip, shared by
// the page and its service worker, no browser throttling), each in a new browser context: the
// site served as a static host serves it, with gzip, with brotli and gzip, and uncompressed; navigation → the
// first frame shown, → the complete menu, → the first board playable (Easy tapped as soon as the
// menu shows, the board drawn with its pictures, then an edge tapped and the frame showing it
// shown); with gzip and uncompressed, when the service worker has taken the whole site in (the
// game playable offline), and with gzip the returning visit of the same player then; the longest
// main-thread task after the first frame on each; and the reference page's first
// screen and a tap on it over the same link. HALKA_BEFORE_SITE names another build of the site to
// measure in the same run (figures before and after a change); HALKA_SLOW_RUNS the number of
// visits of each kind (3 by default), of which the medians are printed.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const http = require("node:http");
const {chromium} = require("playwright-core");
const h = require("./harness.js");
const {createSiteServer, listen} = require("../../tools/site-server.js");
const {throttle} = require("./throttle.js");

const kLoads = 9;
const kTaps = 20;
const kIdleSeconds = 10;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (values) => `${median(values).toFixed(1)} ms (${values.map((t) => t.toFixed(0)).join(", ")})`;

// The reference page: the game's canvas (the whole page at the device's pixel ratio), opaque,
// nothing else. A press (touch or mouse) draws a rectangle in the next animation frame; the label
// in the corner changes once a second, as the board's clock does. Frames are recorded as the
// game's are (harness.js recordFrames): the frame drawn after each press, and when it was shown.
const kReference = `<!doctype html><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, user-scalable=no">
<style>html, body { margin: 0; height: 100%; overflow: hidden; touch-action: none; }
canvas { position: fixed; inset: 0; width: 100%; height: 100%; }</style>
<canvas></canvas>
<script src="reference.js"></script>`;
const kReferenceScript = `"use strict";
(function () {
  var canvas = document.querySelector("canvas");
  canvas.width = Math.round(canvas.clientWidth * devicePixelRatio);
  canvas.height = Math.round(canvas.clientHeight * devicePixelRatio);
  var ctx = canvas.getContext("2d", {alpha: false});
  // A first screen like the menu: a background, six rounded buttons with their captions and a
  // title, drawn at once; when it has been shown is window.referenceShown.
  ctx.fillStyle = "#f4f1e8";
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.textAlign = "center";
  ctx.textBaseline = "middle";
  ctx.fillStyle = "#20304a";
  ctx.font = "bold 120px sans-serif";
  ctx.fillText("Halka", canvas.width / 2, 300);
  for (var i = 0; i < 6; ++i) {
    var x = canvas.width * 0.15, y = 600 + i * 280, w = canvas.width * 0.7, h = 200;
    ctx.fillStyle = "#f2b134";
    ctx.beginPath();
    ctx.roundRect(x, y, w, h, 60);
    ctx.fill();
    ctx.fillStyle = "#20304a";
    ctx.font = "64px sans-serif";
    ctx.fillText("Button " + i, x + w / 2, y + h / 2);
  }
  var frames = window.halkaTestFrames = [];
  var taps = window.halkaTestTaps = [];
  var channel = new MessageChannel();
  channel.port1.onmessage = function (e) {
    if (e.data < 0) {
      window.referenceShown = performance.now();
    } else {
      frames[e.data].shown = performance.now();
    }
  };
  requestAnimationFrame(function () { channel.port2.postMessage(-1); });
  var pending = false, seconds = 0;
  function frame() {
    pending = false;
    ctx.fillStyle = frames.length % 2 ? "#20304a" : "#f2b134";
    ctx.fillRect(100, 300, 120, 120);
    frames.push({});
    channel.port2.postMessage(frames.length - 1);
  }
  function press(e) {
    e.preventDefault();
    taps.push({t: e.timeStamp, frames: frames.length});
    if (!pending) requestAnimationFrame(frame);
    pending = true;
  }
  canvas.addEventListener("touchstart", press, {passive: false});
  canvas.addEventListener("mousedown", press);
  setInterval(function () {
    requestAnimationFrame(function () {
      ctx.fillStyle = "#f4f1e8";
      ctx.fillRect(40, 40, 200, 70);
      ctx.fillStyle = "#20304a";
      ctx.font = "48px sans-serif";
      ctx.fillText("0:" + ++seconds, 40, 100);
    });
  }, 1000);
})();
`;

// The builds measured: this one, and the one HALKA_BEFORE_SITE names, first, when it is set; each
// on a server of its own. `server` and `site` are the one being measured.
const kBefore = process.env.HALKA_BEFORE_SITE ? path.resolve(process.env.HALKA_BEFORE_SITE) : null;
let server, site, browser;
const builds = [];
test.before(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "halka-reference-"));
  fs.writeFileSync(path.join(dir, "reference.js"), kReferenceScript);
  const extra = {"/reference.js": path.join(dir, "reference.js")};
  if (kBefore) builds.push({name: "before", site: kBefore, server: await h.serve({extra, site: kBefore})});
  builds.push({name: "this build", site: h.site, server: await h.serve({extra})});
  server = builds[builds.length - 1].server;
  site = h.site;
  browser = await h.launch();
});
test.after(async () => {
  await browser.close();
  for (const build of builds) await build.server.close();
});

async function phonePage(throttle) {
  const page = await browser.context.newPage();
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send("Network.setCacheDisabled", {cacheDisabled: true});
  await cdp.send("Emulation.setCPUThrottlingRate", {rate: throttle || 1});
  await page.addInitScript(h.recordFrames);
  return {page, cdp};
}

// The reference page's first screen, loaded as the game's are.
async function referenceLoad(throttle, run) {
  const {page: reference} = await phonePage(throttle);
  await reference.route("**/reference.html*", (route) =>
    route.fulfill({contentType: "text/html; charset=utf-8", body: kReference}));
  await reference.goto(server.url + "reference.html?run=" + run);
  const shown = await h.waitFor(reference, () => window.referenceShown);
  await reference.close();
  return shown;
}

// The game's loads, each followed by one of the reference page, so that both meet the same
// machine.
async function loads(throttle) {
  const first = [], complete = [], reference = [];
  for (let i = 0; i < kLoads; ++i) {
    const {page} = await phonePage(throttle);
    await page.goto(server.url + "?run=" + i);
    await h.started(page);
    const t = await h.waitFor(page, () => {
      const done = window.halkaTestFrames.find((f) => f.pending === 0 && f.shown);
      return done && [performance.getEntriesByName("halka-first-frame")[0].startTime, done.shown];
    });
    first.push(t[0]);
    complete.push(t[1]);
    await page.close();
    reference.push(await referenceLoad(throttle, i));
  }
  return {first, complete, reference};
}

// The reference page at CPU `throttle`: its taps and clicks to their frames, and (1x only) its
// main thread's busy time over kIdleSeconds.
async function referenceFloor(throttle, idle) {
  const {page: reference, cdp: referenceCdp} = await phonePage(1);
  await reference.route("**/reference.html", (route) =>
    route.fulfill({contentType: "text/html; charset=utf-8", body: kReference}));
  await reference.goto(server.url + "reference.html");
  await h.waitFor(reference, () => window.halkaTestFrames !== undefined);
  await referenceCdp.send("Emulation.setCPUThrottlingRate", {rate: throttle});
  const taps = {};
  if (!idle) {
    for (const input of ["touch", "mouse"]) taps[input] = await referenceLatencies(reference, input);
  }
  const busy = idle ? await busyOver(reference, referenceCdp) : null;
  await reference.close();
  return {taps, busy};
}

// Presses ("touch" or "mouse") at each of `points` ([x, y] in CSS pixels) in turn, each waiting
// for its frame and a little more; the page records its presses in halkaTestTaps ({t, frames})
// and its frames in halkaTestFrames. Returns, per press, the time from the input event to the
// first frame drawn after it being shown.
async function pressLatencies(page, input, points) {
  await page.evaluate(() => window.halkaTestTaps.splice(0));
  for (let k = 0; k < points.length; ++k) {
    const [x, y] = points[k];
    if (input === "touch") {
      await page.touchscreen.tap(x, y);
    } else {
      await page.mouse.click(x, y);
    }
    await h.waitFor(page, (i) => {
      const tap = window.halkaTestTaps[i];
      return tap && window.halkaTestFrames.length > tap.frames &&
             window.halkaTestFrames[tap.frames].shown;
    }, k);
    await page.waitForTimeout(60 + Math.random() * 60);
  }
  return page.evaluate(() => window.halkaTestTaps.map(
      (tap) => window.halkaTestFrames[tap.frames].shown - tap.t));
}

// Taps edges of easy puzzle 0 that are not on its loop, each twice (drawn, then cleared), so the
// board is never solved.
async function tapLatencies(page, input) {
  const loop = new Set(h.solution("aa", 0));
  const edges = (await page.evaluate(() => window.halka.state().objects.map((o) => o.name)))
                    .filter((n) => /KP$/.test(n) && !loop.has(n)).slice(0, kTaps / 2);
  await page.evaluate(() => {
    if (window.halkaTestTaps) return;
    window.halkaTestTaps = [];
    for (const name of ["touchstart", "mousedown"]) {
      document.getElementById("halka").addEventListener(name, (e) => {
        window.halkaTestTaps.push({t: e.timeStamp, frames: window.halkaTestFrames.length});
      });
    }
  });
  const points = [];
  for (let k = 0; k < kTaps; ++k) {
    const r = await page.evaluate((n) => window.halka.rectOf(n), edges[k % edges.length]);
    points.push([r[0] + r[2] / 2, r[1] + r[3] / 2]);
  }
  return pressLatencies(page, input, points);
}

// The reference page's, at points spread over its canvas.
function referenceLatencies(page, input) {
  const points = [];
  for (let k = 0; k < kTaps; ++k) points.push([60 + (k % 5) * 50, 500 + (k % 3) * 60]);
  return pressLatencies(page, input, points);
}

// The main thread's busy time (the DevTools metric TaskDuration) over kIdleSeconds, in ms.
async function busyOver(page, cdp) {
  await cdp.send("Performance.enable");
  const busy = async () => (await cdp.send("Performance.getMetrics")).metrics
                               .find((m) => m.name === "TaskDuration").value;
  const before = await busy();
  await page.waitForTimeout(kIdleSeconds * 1000);
  return (await busy() - before) * 1000;
}

async function easyBoard(page) {
  await page.goto(server.url);
  await h.started(page);
  await page.evaluate(() => {
    localStorage.setItem("BuyukSayi", "987654321");
    localStorage.setItem("OyunSayi", "0");
  });
  await h.touch(page, "LoadTheLevelEasy");
  await h.waitFor(page, () => window.halka.state().scene === "SampleScene");
  await h.waitFor(page, () => window.halka.picturesPending() === 0);
  await page.waitForTimeout(300);
}

// The game's figures, each line after `label`.
async function measureGame(label) {
  const log = (line) => console.log(`${label}: ${line}`);
  // Before any service worker: everything comes from the server. What counts is what the page
  // asked for before the complete menu was shown (the rest of the game comes after it).
  const page = await browser.context.newPage();
  await page.addInitScript(h.recordFrames);
  await page.goto(server.url);
  await h.started(page);
  const {fetched, later} = await h.waitFor(page, () => {
    const done = window.halkaTestFrames.find((f) => f.pending === 0 && f.shown);
    if (!done) return null;
    const entries = performance.getEntriesByType("resource");
    const path = (e) => new URL(e.name).pathname;
    return {fetched: ["/", ...entries.filter((e) => e.startTime < done.shown).map(path)],
            later: entries.filter((e) => e.startTime >= done.shown).map(path)};
  });
  await page.waitForTimeout(500);
  // What a host that sends the site's .gz files sends (gzip -9 for a file without one).
  const gzipped = (file) => {
    if (fs.existsSync(file + ".gz")) return fs.statSync(file + ".gz").size;
    return zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
  };
  let total = 0;
  const rows = [];
  for (const name of [...new Set(fetched)].sort()) {
    const file = path.join(site, name === "/" ? "index.html" : name);
    if (!fs.existsSync(file) || name === "/sw.js") continue;
    const gz = gzipped(file);
    total += gz;
    rows.push(`  ${name} ${gz} B`);
  }
  log(`first load until the menu is drawn in full, the site's gzip: ${total} B\n${rows.join("\n")}`);
  const after = (await page.evaluate(() => performance.getEntriesByType("resource")
                                               .map((e) => new URL(e.name).pathname)))
                    .filter((name) => !fetched.includes(name));
  for (const name of [...new Set([...later, ...after])].sort()) {
    const file = path.join(site, name);
    if (!fs.existsSync(file) || name === "/sw.js") continue;
    log(`  then ${name} ${gzipped(file)} B`);
  }
  assert.ok(total > 0);
  await page.close();

  const plain = await loads(0);
  const slow = await loads(4);
  log(`navigation to the first menu frame, median of ${kLoads}: ${ms(plain.first)}`);
  log(`navigation to the complete menu (every picture drawn): ${ms(plain.complete)}`);
  log(`  reference page, loaded in turn with them: its first screen shown ${ms(plain.reference)}`);
  log(`the same with the CPU throttled 4x: first frame ${ms(slow.first)}`);
  log(`  complete menu ${ms(slow.complete)}`);
  log(`  reference page's first screen ${ms(slow.reference)}`);

  for (const throttle of [1, 4]) {
    const {page: board, cdp} = await phonePage(1);
    await easyBoard(board);
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: throttle});
    const game = {};
    for (const input of ["touch", "mouse"]) game[input] = await tapLatencies(board, input);
    await board.close();
    const floor = await referenceFloor(throttle, false);
    for (const input of ["touch", "mouse"]) {
      log(`${input} tap to the frame showing it, CPU ${throttle}x, median of ${kTaps}: ` +
          `${ms(game[input])}; reference page ${ms(floor.taps[input])}, ratio ` +
          `${(median(game[input]) / median(floor.taps[input])).toFixed(2)}`);
    }
  }

  // An idle board, once its pictures have arrived: the main thread's busy time (the DevTools
  // metric TaskDuration) and the frames drawn.
  const {page: idle, cdp} = await phonePage(1);
  await easyBoard(idle);
  const framesBefore = await idle.evaluate(() => window.halka.framesDrawn());
  const busy = await busyOver(idle, cdp);
  const frames = await idle.evaluate(() => window.halka.framesDrawn()) - framesBefore;
  assert.ok(frames >= kIdleSeconds - 1 && frames <= kIdleSeconds + 1, `${frames} frames`);

  // The mirror per mark change: from the start of the game's feed after the frame to the page's
  // mirror being up to date (the edge, its cells, the live region), Space on one edge each time.
  // The browser's clock counts in steps of 0.1 ms here, so the mean of many tells more than any
  // one of them.
  const kChanges = 100;
  await idle.evaluate(() => window.halka.mirrorCosts());
  for (let i = 0; i < kChanges; ++i) {
    const frame = await idle.evaluate(() => window.halka.state().frame);
    await idle.keyboard.press("Space");
    await h.waitFor(idle, (f) => window.halka.state().frame > f, frame);
  }
  const changes = (await idle.evaluate(() => window.halka.mirrorCosts())).filter((c) => !c.full);
  assert.equal(changes.length, kChanges, "one mirror update per mark change");
  const costs = changes.map((c) => c.ms);
  const mean = costs.reduce((a, b) => a + b, 0) / costs.length;
  log(`mirror update per mark change, ${kChanges} changes: mean ${(mean * 1000).toFixed(0)} ` +
              `µs, median ${(median(costs) * 1000).toFixed(0)} µs, ` +
              `max ${(Math.max(...costs) * 1000).toFixed(0)} µs`);
  await idle.close();
  // The reference page alone, once the game's page is gone (they may share a renderer).
  const floorBusy = (await referenceFloor(1, true)).busy;
  log(`idle easy board over ${kIdleSeconds} s: main thread busy ${busy.toFixed(1)} ms, ` +
      `${frames} frames drawn (the clock text changes once a second); reference page, a text ` +
      `changed once a second: ${floorBusy.toFixed(1)} ms, ratio ${(busy / floorBusy).toFixed(2)}`);
}

test("first load size, time to the complete menu, tap to frame, idle board", async () => {
  for (const build of builds) {
    server = build.server;
    site = build.site;
    await measureGame(build.name);
  }
});

// ---- A first visit on a slow link --------------------------------------------------------------

const kSlowRuns = Number(process.env.HALKA_SLOW_RUNS) || 3;
const kLink = {kbps: 400, rttMs: 400};

// For page.addInitScript: every press (touch or mouse) on the page with the number of frames drawn
// before it, and the main thread's long tasks.
function recordPresses() {
  const presses = window.halkaTestPresses = [];
  const long = window.halkaTestLongTasks = [];
  for (const name of ["touchstart", "mousedown"]) {
    window.addEventListener(name, (e) => {
      presses.push({t: e.timeStamp, frames: (window.halkaTestFrames || []).length});
    }, true);
  }
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) long.push([e.startTime, e.duration]);
    }).observe({type: "longtask", buffered: true});
  } catch (e) {
    // No long task timing in this browser.
  }
}

// Polls fast: a player taps as soon as the screen shows what to tap.
const soon = (page, fn, arg) => h.poll((f, a) => page.evaluate(f, a), fn, arg,
                                       {timeout: 120000, interval: 5});

// One visit of the game at `url`, from navigation to the first board played: the times (ms since
// navigation) of the first frame shown, the complete menu shown and the frame showing the first
// edge tapped on the board, and the longest main-thread task after the first frame.
async function visit(page, url) {
  await page.goto(url, {waitUntil: "commit"});
  const first = await soon(page, () => window.halkaTestFrames && window.halkaTestFrames.length &&
                                        window.halkaTestFrames[0].shown);
  await soon(page, () => window.halka && window.halka.state().scene === "AnaEkran");
  await h.touch(page, "LoadTheLevelEasy");
  const menu = await soon(page, () => {
    const done = window.halkaTestFrames.find((f) => f.pending === 0 && f.shown);
    return done && done.shown;
  });
  await soon(page, () => window.halka.state().scene === "SampleScene" &&
                         window.halka.picturesPending() === 0);
  const drawn = await page.evaluate(() => window.halkaTestFrames.length);
  await soon(page, (n) => window.halkaTestFrames.length > n &&
                          window.halkaTestFrames[window.halkaTestFrames.length - 1].shown &&
                          window.halkaTestFrames[window.halkaTestFrames.length - 1].pending === 0,
             drawn - 1);
  const pressed = await page.evaluate(() => window.halkaTestPresses.length);
  await h.touch(page, "a12KP");
  const board = await soon(page, (n) => {
    const press = window.halkaTestPresses[n];
    const frame = press && window.halkaTestFrames[press.frames];
    return frame && frame.shown;
  }, pressed);
  const longest = await page.evaluate((after) => Math.max(0, ...window.halkaTestLongTasks
      .filter(([start]) => start >= after).map(([, duration]) => duration)), first);
  return {first, menu, board, longest};
}

// The reference page over the same link: its first screen shown, and a tap on it shown.
async function referenceVisit(page, url) {
  await page.goto(url, {waitUntil: "commit"});
  const shown = await soon(page, () => window.referenceShown);
  const n = await page.evaluate(() => window.halkaTestTaps.length);
  await page.touchscreen.tap(100, 500);
  const tapped = await soon(page, (i) => {
    const tap = window.halkaTestTaps[i];
    const frame = tap && window.halkaTestFrames[tap.frames];
    return frame && frame.shown;
  }, n);
  return {shown, tapped};
}

const fmt = (values) => `${median(values).toFixed(0)} ms (${values.map((t) => t.toFixed(0)).join(", ")})`;

test("a first visit and a returning one on a slow link", async () => {
  const sites = [["this build", h.site]];
  if (process.env.HALKA_BEFORE_SITE) sites.unshift(["before", path.resolve(process.env.HALKA_BEFORE_SITE)]);
  const slow = await chromium.launch({
    executablePath: execFileSync("sh", ["-c", "command -v chromium"], {encoding: "utf8"}).trim(),
    headless: true,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true,
                 isMobile: true};
  const reference = http.createServer((req, res) => {
    const script = req.url.startsWith("/reference.js");
    res.writeHead(200, {"Content-Type": script ? "text/javascript" : "text/html; charset=utf-8",
                        "Cache-Control": "no-cache"});
    res.end(script ? kReferenceScript : kReference);
  });
  await listen(reference, 0);
  const referenceLink = await throttle({port: reference.address().port}, kLink);
  const lines = [`a visit on a ${kLink.kbps} kbit/s link with ${kLink.rttMs} ms round trip, ` +
                 `Chromium, phone 390x844 at 3x, medians of ${kSlowRuns}:`];
  try {
    const shown = [], tapped = [];
    for (let i = 0; i < kSlowRuns; ++i) {
      const context = await slow.newContext(phone);
      const page = await context.newPage();
      const r = await referenceVisit(page, referenceLink.url + "reference.html");
      shown.push(r.shown);
      tapped.push(r.tapped);
      await context.close();
    }
    lines.push(`  reference page: first screen ${fmt(shown)}; a tap on it shown ${fmt(tapped)}`);
    const kServed = [["gzip", ["gzip"]], ["brotli", ["br", "gzip"]], ["uncompressed", false]];
    for (const [name, site] of sites) {
      for (const [how, compress] of kServed) {
        // The build before may have no brotli copies.
        if (how === "brotli" && !fs.existsSync(path.join(site, "halka.wasm.br"))) continue;
        const server = createSiteServer(site, {compress});
        const port = Number(new URL(await listen(server, 0)).port);
        const link = await throttle({port}, kLink);
        const firsts = [], returns = [];
        for (let i = 0; i < kSlowRuns; ++i) {
          const context = await slow.newContext(phone);
          await context.addInitScript(h.recordFrames);
          await context.addInitScript(recordPresses);
          const page = await context.newPage();
          const first = await visit(page, link.url);
          firsts.push(first);
          if (how !== "brotli") {
            // The game playable offline: the service worker has taken the whole site in. The same
            // player then comes back.
            first.offline = await h.poll((f) => page.evaluate(f), () =>
                navigator.serviceWorker.controller !== null && performance.now(), undefined,
                {timeout: 180000, interval: 50});
          }
          if (how === "gzip") returns.push(await visit(page, link.url));
          await context.close();
        }
        const row = (label, visits) => {
          lines.push(`  ${name}, ${how}, ${label}: first frame ${fmt(visits.map((v) => v.first))}, ` +
                     `complete menu ${fmt(visits.map((v) => v.menu))}, first board played ` +
                     `${fmt(visits.map((v) => v.board))}, longest task after the first frame ` +
                     `${fmt(visits.map((v) => v.longest))}` +
                     (visits[0].offline ? `, offline-ready ${fmt(visits.map((v) => v.offline))}` :
                                          ""));
        };
        row("first visit", firsts);
        if (returns.length) row("returning visit", returns);
        await link.close();
        server.closeAllConnections();
        await new Promise((resolve) => server.close(resolve));
      }
    }
  } finally {
    console.log(lines.join("\n"));
    await referenceLink.close();
    reference.closeAllConnections();
    await new Promise((resolve) => reference.close(resolve));
    await slow.close();
  }
});
