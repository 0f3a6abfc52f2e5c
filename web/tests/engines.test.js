// The phone road (road.js) in each of the three engines (engines.js), each in a browser of its
// own, then the time to the first menu frame on reloads served by the service worker, printed;
// and a first load from a host that compresses nothing, which takes the WebAssembly's gzip copy.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");
const {engines} = require("./engines.js");
const {phoneRoad, firstFrames} = require("./road.js");

const kRuns = 7;

for (const engine of engines) {
  test.describe(engine.name, () => {
    let server, browser;
    test.before(async () => {
      server = await h.serve();
      browser = await engine.launch();
    });
    test.after(async () => {
      if (browser) await browser.close();
      if (server) await server.close();
    });

    test("the phone road", async () => {
      const cold = await phoneRoad(browser, server);
      const warm = await firstFrames(browser, server, kRuns);
      console.log(`${browser.version}: first menu frame ${cold.toFixed(0)} ms on the first load; ` +
                  `median of ${kRuns} reloads from the service worker ${warm.median.toFixed(0)} ms ` +
                  `(${warm.times.map((t) => t.toFixed(0)).join(", ")})`);
    });

    test("a host that compresses nothing: the game runs the WebAssembly's gzip copy", async () => {
      const plain = await h.serve({compress: false});
      try {
        const page = await browser.open(plain.url);
        await page.waitFor(h.isStarted);
        // The file's answer cancelled at its headers, the copy's compiled: no retry of the file.
        const asked = plain.requests.filter((p) => /^\/halka\.wasm/.test(p));
        assert.deepEqual(asked, ["/halka.wasm", "/halka.wasm.gz"]);
        assert.deepEqual(await page.errors(), []);
        await page.close();
      } finally {
        await plain.close();
      }
    });
  });
}
