// The canvas side of CanvasPainter (canvas_painter.cpp), bundled into the game's script. It draws
// on the page's <canvas id="halka"> with the Canvas 2D context; coordinates are canvas pixels.
// Pictures are image elements, one per file, kept for the whole run. The screens' pictures come
// inside files.js (self.halkaPictures): the first screen's (self.halkaFirstScreen) are made from
// those documents as soon as this script runs, so they are decoded while the WebAssembly loads,
// the others once the first frame has been drawn. A picture that could not be loaded (the network
// went) draws its stand-in, and is asked for again when a frame draws it while the browser is
// online, a few seconds after it failed, and as soon as the browser is back online. A tinted picture
// (pictures are white; the theme colours them) is made once in an offscreen canvas: its colour
// kept where the picture covers, at the size and sub-pixel offset it lands at, and copied onto
// whole pixels one to one, so it stays as crisp as the picture drawn directly; the copies are
// reused while size and place stay.
// A copy of a string on the heap, for C++ to free.
function halkaHeapString(text) {
  var size = lengthBytesUTF8(text) + 1;
  var p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
}

var halkaCanvas = (function () {
  var canvas = null;
  var ctx = null;
  var fontFamily = "sans-serif";
  var images = {};
  var tinted = {};
  var tintedCount = 0;
  // Every resize makes new copies: past this many, the old ones are forgotten all at once.
  var kMaxTinted = 600;
  var loading = 0;
  // Widths of the runs drawn, by font and text: a frame measures the same labels again and again,
  // and measuring shapes the text each time. Forgotten all at once past kMaxWidths.
  var widths = new Map();
  var kMaxWidths = 2000;

  function measure(font, text) {
    var key = font + "|" + text;
    var width = widths.get(key);
    if (width === undefined) {
      if (widths.size >= kMaxWidths) widths.clear();
      ctx.font = font;
      width = ctx.measureText(text).width;
      widths.set(key, width);
    }
    return width;
  }

  function colour(r, g, b, a) {
    return "rgba(" + Math.round(r * 255) + "," + Math.round(g * 255) + "," +
        Math.round(b * 255) + "," + a + ")";
  }

  // A picture has arrived or failed: the frame on screen is out of date, once the game draws on
  // the canvas (the first screen's pictures may arrive before it runs), unless it is one taken in
  // ahead that no frame has asked for yet.
  function settled(entry) {
    loading--;
    if (canvas && (!entry.ahead || entry.asked)) Module["_halka_invalidate"]();
  }

  var embedded = self["halkaPictures"] || {};
  var kRetryMs = 3000;

  // `entry.failed` stays set while a picture that failed is asked for again, so that its
  // stand-in is drawn until it has come.
  function load(url, entry, ahead) {
    var element = new Image();
    entry = entry || {state: "loading", failed: 0, ahead: !!ahead, asked: false};
    entry.element = element;
    entry.state = "loading";
    images[url] = entry;
    loading++;
    element.onload = function () {
      entry.state = "ready";
      entry.failed = 0;
      settled(entry);
    };
    element.onerror = function () {
      entry.state = "failed";
      entry.failed = performance.now();
      settled(entry);
    };
    element.src = embedded[url] !== undefined ?
        "data:image/svg+xml," + encodeURIComponent(embedded[url]) : url;
    return entry;
  }

  function image(url) {
    var entry = images[url];
    if (!entry) return load(url);
    entry.asked = true;
    if (entry.state === "failed" && navigator.onLine !== false &&
        performance.now() - entry.failed > kRetryMs) {
      load(url, entry);
    }
    return entry;
  }

  function retryFailed() {
    Object.keys(images).forEach(function (url) {
      if (images[url].state === "failed") load(url, images[url]);
    });
  }
  self.addEventListener("online", retryFailed);

  (self["halkaFirstScreen"] || []).forEach(function (url) { load(url); });
  // The other screens' pictures, once the first frame is out: one a task, so that a tap meanwhile
  // waits for one picture's decoding at most (all fifteen in one task took 20–40 ms).
  var later = true;
  function loadLater() {
    var urls = Object.keys(embedded);
    (function next() {
      var url = urls.shift();
      if (url === undefined) return;
      if (!images[url]) load(url, null, true);
      setTimeout(next, 0);
    })();
  }

  // Where the picture lands in the rectangle: all of it, or its proportions kept and centred.
  function placement(url, element, x, y, w, h) {
    var files = self["halkaFiles"] || {};
    var iw = element.naturalWidth, ih = element.naturalHeight;
    if (files[url] >= 1 || !(iw > 0 && ih > 0)) return [x, y, w, h];
    var s = Math.min(w / iw, h / ih);
    return [x + (w - iw * s) / 2, y + (h - ih * s) / 2, iw * s, ih * s];
  }

  // [view width, view height, x, y, width, height, radius, stroke width] of the view stretched
  // over (x, y, w, h), the way an SVG with preserveAspectRatio="none" is: corners and stroke
  // scaled with it.
  function shape(c, s, x, y, w, h, style) {
    var left = s[2], top = s[3], right = s[2] + s[4], bottom = s[3] + s[5];
    var radius = Math.min(s[6], s[4] / 2, s[5] / 2);
    c.save();
    c.translate(x, y);
    c.scale(w / s[0], h / s[1]);
    c.beginPath();
    c.moveTo(left + radius, top);
    c.arcTo(right, top, right, bottom, radius);
    c.arcTo(right, bottom, left, bottom, radius);
    c.arcTo(left, bottom, left, top, radius);
    c.arcTo(left, top, right, top, radius);
    c.closePath();
    if (s[7] > 0) {
      c.lineWidth = s[7];
      c.strokeStyle = style;
      c.stroke();
    } else {
      c.fillStyle = style;
      c.fill();
    }
    c.restore();
  }

  // The white picture `element` over (x, y, w, h) in the colour (r, g, b) (see kept).
  function tintedCopy(url, element, x, y, w, h, r, g, b) {
    return kept(url, x, y, w, h, r, g, b, function (c, dx, dy) {
      c.fillStyle = colour(r, g, b, 1);
      c.fillRect(0, 0, c.canvas.width, c.canvas.height);
      c.globalCompositeOperation = "destination-in";
      c.drawImage(element, dx, dy, w, h);
    });
  }

  // The picture `url` over (x, y, w, h) in the colour (r, g, b), in a canvas of its own kept for
  // the next frames, to be drawn at the returned place: a frame drawn in part then puts down
  // exactly the pixels a whole one does, whatever its clip. `draw(c, dx, dy)` draws the picture at
  // (dx, dy) in the copy's context.
  function kept(url, x, y, w, h, r, g, b, draw) {
    var left = Math.floor(x), top = Math.floor(y);
    var dx = x - left, dy = y - top;
    var key = url + "|" + w + "|" + h + "|" + dx + "|" + dy + "|" + r + "," + g + "," + b;
    var copy = tinted[key];
    if (!copy) {
      if (tintedCount >= kMaxTinted) {
        tinted = {};
        tintedCount = 0;
      }
      copy = document.createElement("canvas");
      copy.width = Math.max(1, Math.ceil(x + w) - left);
      copy.height = Math.max(1, Math.ceil(y + h) - top);
      draw(copy.getContext("2d"), dx, dy);
      tinted[key] = copy;
      tintedCount++;
    }
    return {canvas: copy, x: left, y: top};
  }

  return {
    attach: function (element) {
      canvas = element;
      ctx = canvas.getContext("2d", {alpha: false});
      var family = getComputedStyle(canvas).fontFamily;
      if (family) fontFamily = family;
    },
    // Pictures asked for and not yet arrived.
    pending: function () { return loading; },
    // The pictures that could not be loaded.
    failed: function () {
      return Object.keys(images).filter(function (url) { return images[url].state === "failed"; });
    },
    begin: function () {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = "source-over";
    },
    end: function () {
      if (self["halkaFrameDrawn"]) self["halkaFrameDrawn"]();
      if (later) {
        later = false;
        setTimeout(loadLater, 0);
      }
    },
    fillRect: function (x, y, w, h, r, g, b, a) {
      ctx.fillStyle = colour(r, g, b, a);
      ctx.fillRect(x, y, w, h);
    },
    fillEllipse: function (x, y, w, h, r, g, b, a) {
      if (!(w > 0 && h > 0)) return;
      ctx.fillStyle = colour(r, g, b, a);
      ctx.beginPath();
      ctx.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
      ctx.fill();
    },
    drawImage: function (url, x, y, w, h, alpha, r, g, b, a) {
      // A picture that is one white rectangle is its colour over the rectangle, and one that is a
      // white rounded rectangle is that path, stretched as the picture would be: nothing to wait
      // for, nothing to rasterise but the shape.
      var kind = (self["halkaFiles"] || {})[url];
      if (kind === 2 || Array.isArray(kind)) {
        if (!(w > 0 && h > 0)) return 1;
        var opacity = Math.max(0, Math.min(1, alpha * a));
        if (kind === 2) {
          ctx.fillStyle = colour(r, g, b, opacity);
          ctx.fillRect(x, y, w, h);
          return 1;
        }
        var path = kept(url, x, y, w, h, r, g, b, function (c, dx, dy) {
          shape(c, kind, dx, dy, w, h, colour(r, g, b, 1));
        });
        ctx.globalAlpha = opacity;
        ctx.drawImage(path.canvas, path.x, path.y);
        ctx.globalAlpha = 1;
        return 1;
      }
      var entry = image(url);
      if (entry.failed) return 0;
      if (entry.state !== "ready" || !(w > 0 && h > 0)) return 1;
      var p = placement(url, entry.element, x, y, w, h);
      ctx.globalAlpha = Math.max(0, Math.min(1, alpha * a));
      if (r !== 1 || g !== 1 || b !== 1) {
        var copy = tintedCopy(url, entry.element, p[0], p[1], p[2], p[3], r, g, b);
        ctx.drawImage(copy.canvas, copy.x, copy.y);
      } else {
        ctx.drawImage(entry.element, p[0], p[1], p[2], p[3]);
      }
      ctx.globalAlpha = 1;
      return 1;
    },
    // The width of a run drawn as drawText draws it at `size`, before any fitting.
    textWidth: function (text, size, bold) {
      if (!(size > 0) || text === "") return 0;
      return measure((bold ? "bold " : "") + size + "px " + fontFamily, text);
    },
    // align: 0 left, 1 centre, 2 right. A run wider than its rectangle is drawn smaller.
    drawText: function (text, x, y, w, h, size, r, g, b, a, align, bold) {
      if (!(size > 0) || text === "") return;
      var weight = bold ? "bold " : "";
      var font = weight + size + "px " + fontFamily;
      var width = measure(font, text);
      if (width > w && w > 0) {
        size = size * w / width;
        font = weight + size + "px " + fontFamily;
      }
      ctx.font = font;
      ctx.fillStyle = colour(r, g, b, a);
      ctx.textBaseline = "middle";
      ctx.textAlign = align === 0 ? "left" : align === 2 ? "right" : "center";
      var tx = align === 0 ? x : align === 2 ? x + w : x + w / 2;
      ctx.fillText(text, tx, y + h / 2);
    },
    pushClip: function (x, y, w, h) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
    },
    popClip: function () {
      ctx.restore();
    }
  };
})();
