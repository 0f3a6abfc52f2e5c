#!/usr/bin/env node
// Records which functions of the game's WebAssembly the first screen runs, for the build to split
// the rest off (site.cmake): the site in SITE holds a halka.wasm instrumented by `wasm-split
// --instrument`; each run loads the page in headless Chromium as a first visit does (empty
// storage, no service worker), in a light and a dark system theme, in English and in Turkish,
// upright and sideways, and with each advertising provider (the site's own, the local stand-in,
// the web provider whose script does not load), waits until the menu has been drawn and has
// idled a second, asks the page's automation hooks (window.halka) what they tell, as outside
// tests do from the first frame on, and writes what ran into OUT/<n>.prof.
//
//   node profile-first-screen.js SITE OUT PLAYWRIGHT_CORE CHROMIUM
//
// Exits non-zero when any run fails; the build then ships the WebAssembly whole.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const [site, out, playwrightCore, chromium] = process.argv.slice(2);
const {createSiteServer, listen} = require(path.join(__dirname, "../../tools/site-server.js"));

const kRuns = [];
for (const colorScheme of ["light", "dark"]) {
  for (const locale of ["en-GB", "tr-TR"]) {
    for (const viewport of [{width: 390, height: 844}, {width: 844, height: 390}]) {
      kRuns.push({colorScheme, locale, viewport});
    }
  }
}
for (const ads of [{provider: "local"},
                   {provider: "web", client: "ca-pub-0", script: "http://127.0.0.1:9/ads.js"}]) {
  kRuns.push({colorScheme: "light", locale: "en-GB", viewport: {width: 390, height: 844}, ads});
}

async function main() {
  const {chromium: engine} = require(playwrightCore);
  let ads = null;
  // files.js ends by naming the run's provider, as the browser tests' server does.
  const server = createSiteServer(site, {
    intercept: (req, res) => {
      if (!ads || new URL(req.url, "http://x").pathname !== "/files.js") return false;
      res.writeHead(200, {"Content-Type": "text/javascript; charset=utf-8"});
      res.end(fs.readFileSync(path.join(site, "files.js"), "utf8") +
              `self.halkaAdConfig = ${JSON.stringify(ads)};\n`);
      return true;
    },
  });
  const url = await listen(server, 0);
  const browser = await engine.launch({
    executablePath: chromium,
    headless: true,
    args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  try {
    fs.mkdirSync(out, {recursive: true});
    for (let i = 0; i < kRuns.length; ++i) {
      const {ads: provider, ...options} = kRuns[i];
      ads = provider || null;
      const context = await browser.newContext({
        ...options, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
        serviceWorkers: "block",
      });
      const page = await context.newPage();
      const errors = [];
      page.on("pageerror", (e) => errors.push(e.message));
      await page.goto(url);
      await page.waitForFunction(() => window.halka && window.halka.framesDrawn() > 0 &&
                                       window.halka.picturesPending() === 0, null, {timeout: 30000});
      await page.waitForTimeout(1000);
      await page.evaluate(() => {
        const halka = window.halka;
        halka.state();
        halka.rectOf("LoadTheLevelEasy");
        halka.interstitialClose();
        halka.picturesFailed();
        halka.mirrorCosts();
      });
      const bytes = await page.evaluate(() => {
        const size = 1 << 20;
        const at = Module["_malloc"](size);
        const written = Module["asm"]["__write_profile"](at, size);
        return Array.from(Module["HEAPU8"].subarray(at, at + written));
      });
      if (errors.length) throw new Error(`run ${i}: ${errors[0]}`);
      fs.writeFileSync(path.join(out, `${i}.prof`), Buffer.from(bytes));
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`profile-first-screen: ${e.message}`);
  process.exit(1);
});
