// Shared set-up of the browser tests: the site server over the built site (build/web/site), and
// Debian's Chromium through playwright-core in a phone's context (390 × 844 CSS pixels, device
// scale 3, touch). HALKA_SITE overrides the site folder.
//
// The server can stand in for the site's advertising settings: with `adConfig` set, files.js ends
// by saying that instead of what the build wrote, so one build serves every provider (the page
// itself has no way to choose). `extra` serves more files, by path (the fake provider's script).
"use strict";
const {execFileSync} = require("node:child_process");
const crypto = require("node:crypto");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {chromium} = require("playwright-core");
const {createSiteServer, listen} = require("../../tools/site-server.js");

const site = process.env.HALKA_SITE || path.resolve(__dirname, "../../build/web/site");

// files.js with the advertising settings `adConfig` said last, and the service worker's script
// with that files.js's size and hash in place of the build's, so that the worker stores it.
function withAdConfig(adConfig, site) {
  const files = fs.readFileSync(path.join(site, "files.js"), "utf8") +
                `self.halkaAdConfig = ${JSON.stringify(adConfig)};\n`;
  const hash = crypto.createHash("sha256").update(files).digest("hex").slice(0, 32);
  const worker = fs.readFileSync(path.join(site, "sw.js"), "utf8").replace(
      /"files\.js":\[[0-9]+,"[0-9a-f]+"\]/,
      `"files.js":[${Buffer.byteLength(files)},"${hash}"]`);
  return {files, worker};
}

// The project's own site server (tools/site-server.js) on 127.0.0.1 at a free port; `offline`
// makes it refuse every request, and `requests` records every path asked for; `compress: false`
// sends every file uncompressed; `site` serves another site folder than the build's.
// `handle(pathname, req, res)`, when set, may answer a request
// itself (and returns true then): the fault tests answer as a broken network or server would.
async function serve({adConfig = null, extra = {}, compress = true, site: root = site} = {}) {
  const state = {offline: false, requests: [], adConfig, handle: null};
  const send = (res, data) => {
    res.writeHead(200, {"Content-Type": "text/javascript; charset=utf-8", "Cache-Control": "no-cache"});
    res.end(data);
  };
  const server = createSiteServer(root, {
    compress,
    intercept: (req, res) => {
      const pathname = new URL(req.url, "http://x").pathname;
      state.requests.push(pathname);
      if (state.offline) {
        req.socket.destroy();
        return true;
      }
      if (state.handle && state.handle(pathname, req, res)) return true;
      if (extra[pathname]) {
        send(res, fs.readFileSync(extra[pathname]));
        return true;
      }
      if ((pathname === "/files.js" || pathname === "/sw.js") && state.adConfig) {
        const {files, worker} = withAdConfig(state.adConfig, root);
        send(res, pathname === "/files.js" ? files : worker);
        return true;
      }
      return false;
    },
  });
  state.url = await listen(server, 0);
  state.close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return state;
}

function chromiumPath() {
  return execFileSync("sh", ["-c", "command -v chromium"], {encoding: "utf8"}).trim();
}

// `options` add to the context's (e.g. serviceWorkers: "block", so that a changed files.js is
// read afresh on every load).
async function launch(options = {}) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "halka-chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    ...options,
    executablePath: chromiumPath(),
    headless: true,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    viewport: {width: 390, height: 844},
    deviceScaleFactor: 3,
    hasTouch: true,
    isMobile: true,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  };
  return {context, close};
}

// Polls `fn(arg)` in the page through `evaluate` until it returns something truthy, and returns
// that. Polling from outside rather than playwright's waitForFunction, which evaluates a string
// in the page and is refused by the page's Content-Security-Policy. An evaluation that fails (the
// page navigating meanwhile) is tried again; the last failure is reported on the timeout.
async function poll(evaluate, fn, arg, {timeout = 30000, interval = 25} = {}) {
  const until = Date.now() + timeout;
  let failure = null;
  for (;;) {
    try {
      const value = await evaluate(fn, arg);
      if (value) return value;
      failure = null;
    } catch (e) {
      failure = e;
    }
    if (Date.now() > until) {
      throw new Error(`timed out after ${timeout} ms waiting for ${fn}` +
                      (failure ? `: ${failure.message}` : ""));
    }
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
}

// poll() on a playwright page, in waitForFunction's argument order.
function waitFor(page, fn, arg, options) {
  return poll((f, a) => page.evaluate(f, a), fn, arg, options);
}

// Whether the game runs and has drawn a frame; evaluated in the page.
const isStarted = () => !!(window.halka && window.halka.framesDrawn() > 0 &&
                           window.halka.state().scene !== null);

async function started(page) {
  await waitFor(page, isStarted);
}

// A real touch at the centre of a scene object, through the DevTools touch events.
async function touch(page, name) {
  const rect = await page.evaluate((n) => window.halka.rectOf(n), name);
  if (!rect) throw new Error(`no object named ${name}`);
  await page.touchscreen.tap(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
}

// A new page of `browser` on the game with an empty localStorage, started; an error on the page
// fails the test.
async function freshPage(browser, server) {
  const page = await browser.context.newPage();
  page.on("pageerror", (e) => { throw e; });
  await page.goto(server.url);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await started(page);
  return page;
}

async function waitScene(page, name) {
  await waitFor(page, (n) => window.halka.state().scene === n, name);
}

async function object(page, name) {
  return page.evaluate((n) => window.halka.state().objects.find((o) => o.name === n), name);
}

// The stored solution of a catalogue puzzle as its tiles' names ("a12KP"), read from the solution
// picture the build drew of it ("aa" is the easy level's folder, "bb" the hard one's).
function solution(folder, index) {
  const svg = fs.readFileSync(path.join(site, "assets/Sprites", folder, `resim${index}.svg`), "utf8");
  const edges = [...svg.matchAll(/<line class="loop" id="edge-([A-Z][0-9]{2}KP)"/g)]
                    .map((m) => m[1][0].toLowerCase() + m[1].slice(1));
  if (edges.length === 0) throw new Error(`no loop in the solution picture ${folder}/${index}`);
  return edges;
}

// For page.addInitScript, so that it runs before the page's own scripts: records in
// window.halkaTestFrames, for every frame drawn, how many pictures were still loading when it was
// drawn (`pending`) and, in the page's clock, when the browser had finished its rendering work
// after it (`shown`: a message posted at the end of the frame's drawing is handled only after the
// rendering step that paints the canvas). A frame drawn while no picture is loading shows every
// picture it draws, since a picture asked for during a frame cannot arrive before it has ended.
function recordFrames() {
  const frames = window.halkaTestFrames = [];
  const channel = new MessageChannel();
  channel.port1.onmessage = (e) => { frames[e.data].shown = performance.now(); };
  let hook;
  Object.defineProperty(self, "halkaFrameDrawn", {
    configurable: true,
    get: () => hook,
    set(drawn) {
      hook = function () {
        drawn.apply(this, arguments);
        frames.push({pending: window.halka.picturesPending()});
        channel.port2.postMessage(frames.length - 1);
      };
    },
  });
}

// Serves the site with the local stand-in advertising service (whose interstitial the game draws)
// and launches Chromium once for a test file: `use` receives the server and the browser before
// the first test, and both are closed after the last.
function withLocalGame(use) {
  const test = require("node:test");
  let server, browser;
  test.before(async () => {
    server = await serve({adConfig: {provider: "local"}});
    browser = await launch();
    use(server, browser);
  });
  test.after(async () => {
    await browser.close();
    await server.close();
  });
}

// A dump's colour in eight-bit channels, as the painters draw it: [r, g, b, a].
const rgb8 = (colour) => colour.map((c) => Math.round(c * 255));
// The finished clock, opaque red in both themes (platform/ui/theme.h), in eight-bit channels.
const kFinishedClock = [255, 0, 0, 255];

// The canvas's pixels that differ from what a whole redraw, asked for now, draws, but for those in
// the object `except`'s rectangle (the clock, whose second may turn meanwhile).
async function differsFromWholeRedraw(page, except) {
  const rect = await page.evaluate((n) => window.halka.rectOf(n), except);
  return page.evaluate(async (exceptRect) => {
    const canvas = document.getElementById("halka");
    const context = canvas.getContext("2d");
    const pixels = () => context.getImageData(0, 0, canvas.width, canvas.height).data;
    const kept = pixels();
    const drawn = window.halka.framesDrawn();
    window.Module["_halka_invalidate"]();
    await new Promise((resolve) => {
      const poll = () => window.halka.framesDrawn() > drawn ? resolve() : requestAnimationFrame(poll);
      poll();
    });
    const whole = pixels();
    const s = canvas.width / canvas.getBoundingClientRect().width;
    const inside = (x, y) => exceptRect && x >= exceptRect[0] * s &&
        x < (exceptRect[0] + exceptRect[2]) * s && y >= exceptRect[1] * s &&
        y < (exceptRect[1] + exceptRect[3]) * s;
    let count = 0;
    for (let i = 0; i < kept.length; i += 4) {
      const p = i / 4;
      if (inside(p % canvas.width, Math.floor(p / canvas.width))) continue;
      if (kept[i] !== whole[i] || kept[i + 1] !== whole[i + 1] || kept[i + 2] !== whole[i + 2]) {
        count++;
      }
    }
    return count;
  }, rect);
}

module.exports = {site, serve, launch, withLocalGame, poll, waitFor, isStarted, started, freshPage,
                  waitScene, touch, object, solution, recordFrames, rgb8, kFinishedClock,
                  differsFromWholeRedraw};
