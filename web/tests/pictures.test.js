// The pictures the page draws without their documents: a white rounded rectangle (a button's face
// or its outline) is drawn as a path, and must cover the same pixels as the picture itself drawn
// stretched over the same rectangle. Both are drawn white on black, in the page's own canvas code
// (halkaCanvas), at sizes and offsets the screens use and at proportions far from the picture's.
// And a screen drawn before the pictures taken in after the first frame have come is drawn again
// once they have.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let server, browser;
h.withLocalGame((s, b) => {
  server = s;
  browser = b;
});

// The pixels whose brightness differs by more than a quarter between the path and the picture,
// and the mean difference (0–255), for `url` over (x, y, w, h) on a canvas of that size plus a
// margin. `radius` replaces the shape's corner radius (a wrong shape, to show the measure tells).
async function compare([url, x, y, w, h, radius]) {
  const kind = self.halkaFiles[url];
  if (!Array.isArray(kind)) return {error: `${url} is not drawn as a path: ${kind}`};
  const picture = new Image();
  picture.src = url;
  await picture.decode();
  const size = [Math.ceil(x + w) + 4, Math.ceil(y + h) + 4];
  const pixels = (draw) => {
    const c = document.createElement("canvas");
    [c.width, c.height] = size;
    const ctx = c.getContext("2d", {alpha: false});
    draw(c, ctx);
    return ctx.getImageData(0, 0, size[0], size[1]).data;
  };
  const saved = kind[6];
  if (radius !== undefined) kind[6] = radius;
  const path = pixels((c) => {
    halkaCanvas.attach(c);
    halkaCanvas.begin();
    halkaCanvas.drawImage(url, x, y, w, h, 1, 1, 1, 1, 1);
  });
  kind[6] = saved;
  halkaCanvas.attach(document.getElementById("halka"));
  const drawn = pixels((c, ctx) => ctx.drawImage(picture, x, y, w, h));
  let off = 0, sum = 0;
  for (let i = 0; i < path.length; i += 4) {
    const d = Math.abs(path[i] - drawn[i]);
    sum += d;
    if (d > 64) ++off;
  }
  return {off, mean: sum / (path.length / 4)};
}

test("a button's face and outline drawn as paths cover what their pictures cover", async () => {
  const page = await h.freshPage(browser, server);
  for (const url of ["assets/button-face.svg", "assets/button.svg"]) {
    for (const [x, y, w, hh] of [[10, 10, 720, 204], [3.5, 7.25, 401.5, 96], [6, 2, 180, 150]]) {
      const r = await page.evaluate(compare, [url, x, y, w, hh]);
      assert.ok(!r.error, r.error);
      // Antialiasing may differ along the edge, by a pixel or so of its length.
      const edge = 2 * (w + hh);
      assert.ok(r.off < edge * 0.05, `${url} at ${w}×${hh}: ${r.off} pixels differ`);
      assert.ok(r.mean < 2, `${url} at ${w}×${hh}: mean difference ${r.mean}`);
    }
  }
  // The measure tells a wrong corner from a right one.
  // (At a size not drawn yet: the page keeps each shape it has drawn, by place and size.)
  const wrong = await page.evaluate(compare, ["assets/button-face.svg", 10, 10, 700, 204, 5]);
  assert.ok(wrong.off > 2 * (700 + 204) * 0.05, `a corner of 5 gave ${wrong.off} pixels`);
  await page.close();
});

// The board opened at once, while the pictures the page takes in after the first frame are still
// coming (each held back here): once they have come, the canvas is what a whole redraw draws.
test("a screen drawn before the pictures taken in ahead have come is drawn again with them",
     async () => {
  const page = await browser.context.newPage();
  page.on("pageerror", (e) => { throw e; });
  await page.addInitScript(() => {
    const src = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, "src");
    Object.defineProperty(HTMLImageElement.prototype, "src", {
      configurable: true,
      get() { return src.get.call(this); },
      set(value) {
        if (!String(value).startsWith("data:image/svg")) return src.set.call(this, value);
        setTimeout(() => src.set.call(this, value), 1500);
      },
    });
  });
  await page.goto(server.url);
  await h.started(page);
  // Every one of them asked for, none come yet.
  await page.waitForTimeout(300);
  await h.touch(page, "LoadTheLevelEasy");
  await h.waitScene(page, "SampleScene");
  // The board was drawn without them.
  assert.ok(await page.evaluate(() => window.halka.picturesPending() > 0));
  await h.waitFor(page, () => window.halka.picturesPending() === 0);
  await page.waitForTimeout(200);
  const differing = await h.differsFromWholeRedraw(page, "gecenZaman");
  assert.equal(differing, 0);
  await page.close();
});
