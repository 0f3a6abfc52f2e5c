// A first visit when the network or the server fails, each in a browser of its own (nothing kept
// from another test): a bad answer that a cache might keep, a script or WebAssembly of another
// build, a server that hangs, a missing, failing, garbled or cut answer, the network gone after
// the first frame; and a new build reaching a returning player. Each ends with a playable game by
// the second load at the latest and, where the game cannot go on, the page's message with its
// retry button, never a silent dead page.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const h = require("./harness.js");
const {createSiteServer, readFileList} = require("../../tools/site-server.js");
const {seal, wasmWith, wasmWithout} = require("../../platform/web/seal-site.js");

const kMessage = {
  en: "Halka could not load. Check the connection and try again.",
  tr: "Halka yüklenemedi. Bağlantıyı denetleyip yeniden deneyin.",
};
const wasm = fs.readFileSync(path.join(h.site, "halka.wasm"));
const script = fs.readFileSync(path.join(h.site, "halka.js"), "utf8");

let server;
test.before(async () => {
  server = await h.serve();
});
test.after(async () => {
  await server.close();
});

// A browser with a profile of its own, and a page on it that records its errors and loads.
async function firstVisit(options = {}) {
  const browser = await h.launch(options);
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  let loads = 0;
  page.on("load", () => loads++);
  return {browser, page, errors, loads: () => loads};
}

function answer(res, status, type, body, headers = {}) {
  res.writeHead(status, {"Content-Type": type, "Content-Length": Buffer.byteLength(body),
                         "Cache-Control": "no-cache", ...headers});
  res.end(body);
}

const kCaptivePortal = "<!doctype html><title>Sign in</title><p>Sign in to use this network.";

// A request for `file` or for its gzip copy (the page asks for halka.wasm.gz when halka.wasm
// comes uncompressed, as a fault's answer does).
const asksFor = (pathname, file) => pathname === "/" + file || pathname === `/${file}.gz`;

// Answers the n-th request (from 1) for `file` with `fault(res, n)` when `faulty(n)` says so.
function faultOn(file, faulty, fault, on = server) {
  let n = 0;
  on.handle = (pathname, req, res) => {
    if (!asksFor(pathname, file) || !faulty(++n)) return false;
    fault(res, n);
    return true;
  };
}

// The message the page shows, when it shows one: its visible text and the retry button's.
const shownMessage = () => {
  const failed = document.getElementById("failed");
  if (getComputedStyle(failed).visibility !== "visible") return null;
  const visible = (e) => !e.hidden && e.offsetParent !== null;
  return {text: [...failed.querySelectorAll("p")].filter(visible).map((e) => e.textContent),
          retry: [...document.querySelectorAll("#retry span")].filter(visible)
                     .map((e) => e.textContent.trim())};
};

// The game plays: the easy board opens and an edge takes a line.
async function plays(page) {
  await h.started(page);
  await h.touch(page, "LoadTheLevelEasy");
  await h.waitScene(page, "SampleScene");
  await h.touch(page, "b32KP");
  await h.waitFor(page, () => window.halka.state().objects.find((o) => o.name === "b32KP")
                                  .sprite === "line");
}

// The game started from `url`, and the worker controlling the page: the site is cached.
async function cachedFrom(page, url) {
  await page.goto(url);
  await h.started(page);
  await h.waitFor(page, () => navigator.serviceWorker.controller !== null, undefined,
                  {timeout: 60000});
}

// Offline, the first easy puzzle plays, and its solution picture is drawn from the worker's cache.
async function playsOffline(host, browser, page) {
  host.offline = true;
  await browser.context.setOffline(true);
  await page.evaluate(() => {
    localStorage.setItem("BuyukSayi", "987654321");
    localStorage.setItem("OyunSayi", "0");
  });
  await page.reload();
  await plays(page);
  await h.touch(page, "SonucGoster");
  await h.waitFor(page, () => window.halka.picturesPending() === 0);
  assert.deepEqual(await page.evaluate(() => window.halka.picturesFailed()), []);
}

const sha256 = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

// The bytes the service worker keeps for `file`, as a hash.
const cachedHash = async (file) => {
  const names = await caches.keys();
  if (names.length !== 1) return `caches: ${names}`;
  const hit = await (await caches.open(names[0])).match(file);
  if (!hit) return null;
  const sum = await crypto.subtle.digest("SHA-256", await hit.arrayBuffer());
  return [...new Uint8Array(sum)].map((b) => b.toString(16).padStart(2, "0")).join("");
};

test.afterEach(() => {
  server.handle = null;
  server.offline = false;
});

test("a bad answer is asked for again and never kept: the first load plays", async () => {
  // The page's first requests (the file, then its gzip copy) get a captive portal's page; the
  // service worker's first, a cut body: each asks again, and only the build's file is stored.
  faultOn("halka.wasm", (n) => n <= 2 || n === 4, (res, n) => {
    if (n <= 2) {
      answer(res, 200, "text/html; charset=utf-8", kCaptivePortal);
    } else {
      answer(res, 200, "application/wasm", wasm.subarray(0, wasm.length >> 1));
    }
  });
  const {browser, page, errors, loads} = await firstVisit();
  try {
    await page.goto(server.url);
    await plays(page);
    assert.equal(loads(), 1, "played without a reload");
    await h.waitFor(page, () => navigator.serviceWorker.controller !== null, undefined,
                    {timeout: 60000});
    assert.equal(await page.evaluate(cachedHash, "halka.wasm"), sha256(wasm));
    server.offline = true;
    await browser.context.setOffline(true);
    await page.reload();
    await plays(page);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

// The same WebAssembly marked as another build's, sent compressed as the host sends its files,
// and the game's script of another build.
const otherBuild = {
  "halka.wasm": () => [200, "application/wasm",
                       zlib.gzipSync(wasmWith(wasmWithout(wasm), "0123456789ab")),
                       {"Content-Encoding": "gzip"}],
  "halka.js": () => [200, "text/javascript; charset=utf-8",
                     script.replace(/^self\.halkaScriptVersion = "[0-9a-f]+";/,
                                    'self.halkaScriptVersion = "0123456789ab";')],
};

for (const file of Object.keys(otherBuild)) {
  test(`${file} of another build: the page loads again once, and plays`, async () => {
    faultOn(file, (n) => n === 1, (res) => answer(res, ...otherBuild[file]()));
    const {browser, page, errors, loads} = await firstVisit({serviceWorkers: "block"});
    try {
      await page.goto(server.url);
      await plays(page);
      assert.equal(loads(), 2, "loaded twice");
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
}

// A server that never answers, and one that sends half (of the file or of its gzip copy) and then
// nothing more.
const wasmCopy = fs.readFileSync(path.join(h.site, "halka.wasm.gz"));
const kHangs = [
  ["never answers", () => {}],
  ["stops half way", (res, copy) => {
    const bytes = copy ? wasmCopy : wasm;
    res.writeHead(200, {"Content-Type": copy ? "application/gzip" : "application/wasm",
                        "Content-Length": bytes.length});
    res.write(bytes.subarray(0, bytes.length >> 1));
  }],
];

for (const [how, hang] of kHangs) {
  test(`a server that ${how}: the player is told, and the retry button brings the game`, async () => {
    const hung = [];
    let hanging = true;
    server.handle = (pathname, req, res) => {
      if (!asksFor(pathname, "halka.wasm") || !hanging) return false;
      hung.push(res);
      hang(res, pathname.endsWith(".gz"));
      return true;
    };
    const {browser, page, errors} = await firstVisit();
    try {
      const asked = Date.now();
      await page.goto(server.url);
      assert.deepEqual(await h.waitFor(page, shownMessage), {text: [kMessage.en],
                                                            retry: ["Try again"]});
      const waited = Date.now() - asked;
      assert.ok(waited < 20000, `told after ${waited} ms`);
      hanging = false;
      await page.click("#retry");
      await plays(page);
      assert.equal(await page.evaluate(shownMessage), null);
      assert.deepEqual(errors, []);
    } finally {
      for (const res of hung) res.destroy();
      await browser.close();
    }
  });
}

// Every request for `file` answered so, until the server is mended.
const kBroken = [
  ["halka.wasm", "missing", (res) => answer(res, 404, "text/plain", "404 Not Found\n"), "en"],
  ["halka.wasm", "failing", (res) => answer(res, 500, "text/html", "<h1>Internal error</h1>"), "tr"],
  ["halka.wasm", "garbled", (res) => answer(res, 200, "application/wasm",
                                            crypto.randomBytes(wasm.length)), "en"],
  ["halka.wasm", "cut", (res) => {
    // Says the whole length, sends half, and hangs up.
    res.writeHead(200, {"Content-Type": "application/wasm", "Content-Length": wasm.length});
    res.write(wasm.subarray(0, wasm.length >> 1), () => res.destroy());
  }, "en"],
  ["halka.js", "missing", (res) => answer(res, 404, "text/plain", "404 Not Found\n"), "tr"],
];

for (const [file, how, fault, language] of kBroken) {
  test(`${file} ${how}: the player is told in their language, and the retry plays`, async () => {
    let broken = true;
    faultOn(file, () => broken, fault);
    const {browser, page, errors} = await firstVisit({locale: language === "tr" ? "tr-TR" : "en-GB"});
    try {
      await page.goto(server.url);
      const message = await h.waitFor(page, shownMessage);
      assert.deepEqual(message.text, [kMessage[language]]);
      assert.deepEqual(message.retry, [language === "tr" ? "/ Yeniden dene" : "Try again"]);
      assert.deepEqual(errors, []);
      broken = false;
      await page.click("#retry");
      await plays(page);
      assert.equal(await page.evaluate(shownMessage), null);
    } finally {
      await browser.close();
    }
  });
}

// A host that compresses nothing sends halka.wasm as it is; the page takes the build's gzip copy
// instead, and the file itself when the copy fails.
const kCopies = [
  ["sent", null],
  ["missing", (res) => answer(res, 404, "text/plain", "404 Not Found\n")],
  ["garbled", (res) => answer(res, 200, "application/gzip", crypto.randomBytes(1 << 16))],
  ["cut", (res) => {
    res.writeHead(200, {"Content-Type": "application/gzip", "Content-Length": wasmCopy.length});
    res.write(wasmCopy.subarray(0, wasmCopy.length >> 1), () => res.destroy());
  }],
];

for (const [how, fault] of kCopies) {
  test(`a host that compresses nothing, the WebAssembly's gzip copy ${how}: the first load plays`,
       async () => {
    const plain = await h.serve({compress: false});
    if (fault) faultOn("halka.wasm.gz", () => true, fault, plain);
    const {browser, page, errors, loads} = await firstVisit({serviceWorkers: "block"});
    try {
      await page.goto(plain.url);
      await plays(page);
      assert.equal(loads(), 1, "played without a reload");
      assert.equal(await page.evaluate(shownMessage), null);
      assert.ok(plain.requests.includes("/halka.wasm.gz"), plain.requests.join(" "));
      // The copy's bytes are the module the game runs, or the file's are after the copy failed.
      assert.equal(plain.requests.filter((p) => p === "/halka.wasm").length, fault ? 2 : 1);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await plain.close();
    }
  });
}

// A host that compresses nothing: the worker takes the site in from the build's gzip copies, or
// from the files themselves where the host has no copies, and the game plays offline with every
// picture.
const siteFiles = readFileList(h.site);
const kWorkerCopies = [["has the gzip copies", true], ["has no copies", false]];

for (const [how, withCopies] of kWorkerCopies) {
  test(`a host that compresses nothing and ${how}: the worker takes the site in, and it plays offline`,
       async () => {
    const plain = await h.serve({compress: false});
    if (!withCopies) {
      plain.handle = (pathname, req, res) => {
        if (!pathname.endsWith(".gz")) return false;
        answer(res, 404, "text/plain", "404 Not Found\n");
        return true;
      };
    }
    const {browser, page, errors} = await firstVisit();
    try {
      await cachedFrom(page, plain.url);
      const copies = plain.requests.filter((p) => p.endsWith(".gz")).length;
      // Every file but the pictures, and their bundle.
      const files = siteFiles.files.length + 1;
      // The page's copy of the WebAssembly, then every file but the few asked for before the
      // worker's first answer; without copies, no more than one try for each of its fetches.
      if (withCopies) {
        assert.ok(copies >= files - 3, `${copies} copies of ${files} files`);
      } else {
        assert.ok(copies <= 4, `${copies} copies asked for`);
      }
      assert.equal(await page.evaluate(cachedHash, "halka.wasm"), sha256(wasm));
      assert.deepEqual(await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys())[0]);
        return Promise.all(["halka.wasm", "index.html", "assets/Sprites/aa/resim0.svg"].map(
            async (f) => (await cache.match(f)).headers.get("Content-Type")));
      }), ["application/wasm", "text/html; charset=utf-8", "image/svg+xml"]);
      await playsOffline(plain, browser, page);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await plain.close();
    }
  });
}

// The pictures come to the worker in one request, their bundle. A bundle that cannot be had leaves
// them all to come one by one (counted here by the solution pictures, which the page itself asks
// for only when it shows one), and one of its pictures that is not the build's leaves that one;
// the site is taken in whole either way.
const bundle = fs.readFileSync(path.join(h.site, siteFiles.bundle));
const sentAs = (bytes) => (res) =>
  answer(res, 200, "application/octet-stream", zlib.gzipSync(bytes), {"Content-Encoding": "gzip"});
const kBundles = [
  ["sent", null, 0],
  ["missing", (res) => answer(res, 404, "text/plain", "404 Not Found\n"), 127],
  ["cut short", sentAs(bundle.subarray(0, bundle.length - 100)), 127],
  // A byte of the first solution picture: the first easy puzzle's, which is then shown offline.
  ["with a picture garbled", sentAs(Buffer.concat([bundle.subarray(0, 200), Buffer.from("x"),
                                                   bundle.subarray(201)])), 1],
];

for (const [how, fault, alone] of kBundles) {
  test(`the pictures' bundle ${how}: the worker takes the site in, and it plays offline`,
       async () => {
    if (fault) {
      server.handle = (pathname, req, res) => {
        if (pathname !== "/" + siteFiles.bundle) return false;
        fault(res);
        return true;
      };
    }
    const from = server.requests.length;
    const {browser, page, errors} = await firstVisit();
    try {
      await cachedFrom(page, server.url);
      const asked = server.requests.slice(from);
      assert.equal(asked.filter((p) => p === "/" + siteFiles.bundle).length, 1);
      assert.equal(asked.filter((p) => /\/resim[0-9]+\.svg$/.test(p)).length, alone);
      await playsOffline(server, browser, page);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
}

// A page whose load passed the worker by (a reload that bypasses caches here; in a player's
// browser also a load that began while the worker was taking over) is taken over once it is idle.
test("a page the worker did not answer is taken over by it, and plays offline", async () => {
  const {browser, page, errors} = await firstVisit();
  try {
    await cachedFrom(page, server.url);
    const cdp = await browser.context.newCDPSession(page);
    const loaded = page.waitForEvent("load");
    await cdp.send("Page.reload", {ignoreCache: true});
    await loaded;
    await h.started(page);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
    await h.waitFor(page, () => navigator.serviceWorker.controller !== null, undefined,
                    {timeout: 10000});
    server.offline = true;
    await browser.context.setOffline(true);
    await plays(page);
    await h.touch(page, "SonucGoster");
    await h.waitFor(page, () => window.halka.picturesPending() === 0);
    assert.deepEqual(await page.evaluate(() => window.halka.picturesFailed()), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test("the network gone after the first frame: the board plays, the rest comes back with it",
     async () => {
  const {browser, page, errors} = await firstVisit();
  try {
    await page.addInitScript(h.recordFrames);
    await page.goto(server.url);
    await h.waitFor(page, () => window.halkaTestFrames.length > 0);
    server.offline = true;
    await browser.context.setOffline(true);
    await page.evaluate(() => {
      localStorage.setItem("BuyukSayi", "987654321");
      localStorage.setItem("OyunSayi", "0");
    });
    await plays(page);
    // The board's pictures came with the page.
    await h.waitFor(page, () => window.halka.picturesPending() === 0);
    assert.deepEqual(await page.evaluate(() => window.halka.picturesFailed()), []);
    // The solution picture cannot come: its stand-in is drawn, and the game goes on.
    await h.touch(page, "SonucGoster");
    await h.waitFor(page, () => window.halka.picturesFailed().length === 1);
    await h.touch(page, "SonucGosterKapat");
    await h.touch(page, "a12KP");
    await h.waitFor(page, () => window.halka.state().objects.find((o) => o.name === "a12KP")
                                    .sprite === "line");
    // Back online: the picture comes, and the worker takes the site in for the next time.
    server.offline = false;
    await browser.context.setOffline(false);
    await h.touch(page, "SonucGoster");
    await h.waitFor(page, () => window.halka.picturesFailed().length === 0 &&
                                window.halka.picturesPending() === 0);
    await h.waitFor(page, () => navigator.serviceWorker.controller !== null, undefined,
                    {timeout: 60000});
    server.offline = true;
    await browser.context.setOffline(true);
    await page.reload();
    await plays(page);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test("a new build reaches a returning player on the next visit at the latest", async () => {
  // The next build: one solution picture drawn anew, the site sealed again.
  const next = fs.mkdtempSync(path.join(os.tmpdir(), "halka-next-"));
  fs.cpSync(h.site, next, {recursive: true});
  const picture = path.join(next, "assets/Sprites/aa/resim0.svg");
  fs.writeFileSync(picture, fs.readFileSync(picture, "utf8").replace("</svg>", "<!-- next --></svg>"));
  const version = seal(next);
  const nextServer = createSiteServer(next);
  let deployed = false;
  server.handle = (pathname, req, res) => {
    if (!deployed) return false;
    nextServer.emit("request", req, res);
    return true;
  };
  const {browser, page, errors} = await firstVisit();
  try {
    await page.goto(server.url);
    await h.started(page);
    const first = await page.evaluate(() => self.halkaVersion);
    assert.notEqual(first, version);
    await h.waitFor(page, () => navigator.serviceWorker.controller !== null, undefined,
                    {timeout: 60000});
    deployed = true;
    // The visit after the deploy may still be the old build's, served from the cache; the one
    // after it is the new one.
    const seen = [];
    for (let visit = 0; visit < 2; ++visit) {
      await page.reload();
      await h.started(page);
      seen.push(await page.evaluate(() => self.halkaVersion));
      if (visit === 0) {
        await h.waitFor(page, async (v) => {
          const names = await caches.keys();
          return names.length === 1 && names[0] === "halka-" + v;
        }, version, {timeout: 60000});
      }
    }
    assert.equal(seen[1], version, `versions seen: ${seen}`);
    assert.equal(await page.evaluate(cachedHash, "assets/Sprites/aa/resim0.svg"),
                 sha256(fs.readFileSync(picture)));
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    fs.rmSync(next, {recursive: true, force: true});
  }
});
