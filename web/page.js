// The page side of the browser front end (platform/web/web_front_end.h): it sizes the canvas at
// the device's pixel ratio, turns touches and the mouse into presses, moves and releases and the
// game's keys into keys by name, shows the closed screen when the game quits, dresses the page in
// the game's language and theme (halkaLook) and tells the game when the browser's language,
// colour scheme or reduced-motion preference changes, registers the service worker, loads the
// game's WebAssembly (in two parts when the build split it) and offers window.halka for
// automation. It is a file of its own because the page's
// Content-Security-Policy runs no inline script. The accessible mirror beside the canvas is kept
// by access.js, in the game's script.
(function () {
  "use strict";
  var canvas = document.getElementById("halka");
  var closed = document.getElementById("closed");
  var ready = false;

  // The game's screen is the canvas's own pixels: CSS pixels × devicePixelRatio.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    var h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      if (ready) Module["_halka_resize"](w, h);
    }
  }
  fit();
  window.addEventListener("resize", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);

  // Pointer input in the canvas's pixels. The mouse is pointer -1, a finger its touch's
  // identifier; the game plays one pointer at a time, and a second finger ends the gesture under
  // way, so a pinch or a two-finger swipe marks nothing.
  var kMouse = -1;
  function send(name, pointer, clientX, clientY) {
    if (!ready) return;
    if (name === "_halka_press") halkaAccess.pointer();
    var box = canvas.getBoundingClientRect();
    Module[name](pointer, (clientX - box.left) * canvas.width / box.width,
                 (clientY - box.top) * canvas.height / box.height);
  }
  // Handled touch events cancel the mouse events the browser would make up from them, so a touch
  // is one press; they also keep the page from scrolling or zooming.
  function touches(name) {
    return function (e) {
      e.preventDefault();
      for (var i = 0; i < e.changedTouches.length; ++i) {
        var t = e.changedTouches[i];
        send(name, t.identifier, t.clientX, t.clientY);
      }
    };
  }
  canvas.addEventListener("touchstart", touches("_halka_press"), {passive: false});
  canvas.addEventListener("touchmove", touches("_halka_move"), {passive: false});
  canvas.addEventListener("touchend", touches("_halka_release"), {passive: false});
  canvas.addEventListener("touchcancel", touches("_halka_release"), {passive: false});
  // The mouse is followed on the whole window while its button is down, so a drag that leaves
  // the canvas still ends where it is let go.
  var mouseDown = false;
  canvas.addEventListener("mousedown", function (e) {
    if (e.button !== 0) return;
    // The page's focus stays where it is (the mirror's, for a player who also uses the keys): a
    // click that moved it would cost the page a layout before the frame.
    e.preventDefault();
    mouseDown = true;
    send("_halka_press", kMouse, e.clientX, e.clientY);
  });
  window.addEventListener("mousemove", function (e) {
    if (mouseDown) send("_halka_move", kMouse, e.clientX, e.clientY);
  });
  window.addEventListener("mouseup", function (e) {
    if (e.button !== 0 || !mouseDown) return;
    mouseDown = false;
    send("_halka_release", kMouse, e.clientX, e.clientY);
  });
  ["contextmenu", "dblclick", "selectstart", "gesturestart"].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); });
  });
  // The game's keys by their names in platform/core/keys.h. With Ctrl only undo and redo are the
  // game's, and nothing with Alt is: Ctrl+R, Ctrl+T, Alt+Left and the rest stay the browser's.
  var keyNames = {ArrowLeft: "Left", ArrowRight: "Right", ArrowUp: "Up", ArrowDown: "Down",
                  Tab: "Tab", Enter: "Enter", " ": "Space", Escape: "Escape",
                  Backspace: "Backspace", Delete: "Delete"};
  function keyName(e) {
    if (e.altKey || e.isComposing) return null;
    var name = keyNames[e.key] || (/^[a-z0-9]$/i.test(e.key) ? e.key.toUpperCase() : null);
    var ctrl = e.ctrlKey || e.metaKey;
    if (!name || (ctrl && name !== "Z" && name !== "Y")) return null;
    return (ctrl ? "Ctrl+" : "") + (e.shiftKey ? "Shift+" : "") + name;
  }
  document.addEventListener("keydown", function (e) {
    var name = keyName(e);
    if (!ready || !name || closed.style.display === "flex") return;
    // Tab, Space and the arrows would move the page; Enter and Space would also click the focused
    // mirror button a second time.
    e.preventDefault();
    halkaAccess.key(name, e.repeat);
  });
  document.addEventListener("keyup", function (e) {
    if (ready && closed.style.display !== "flex" && (e.key === " " || e.key === "Enter")) {
      e.preventDefault();
    }
  });
  // Hidden, the page may be closed or frozen without another word: the game keeps the board
  // (its marks and its time) first.
  document.addEventListener("visibilitychange", function () {
    if (!ready) return;
    if (document.hidden) {
      Module["_halka_suspend"]();
    } else {
      Module["_halka_invalidate"]();
    }
  });
  window.addEventListener("pagehide", function () {
    if (ready) Module["_halka_suspend"]();
  });

  // The page's own colours follow the system until the game says which theme it shows.
  var root = document.documentElement;
  var darkScheme = window.matchMedia ? window.matchMedia("(prefers-color-scheme: dark)") : null;
  if (darkScheme && darkScheme.matches) root.classList.add("dark");
  function systemChanged() {
    if (ready) {
      Module["_halka_system_changed"]();
    } else if (darkScheme) {
      root.classList.toggle("dark", darkScheme.matches);
    }
  }
  if (window.matchMedia) {
    ["(prefers-color-scheme: dark)", "(prefers-reduced-motion: reduce)"].forEach(function (q) {
      var query = window.matchMedia(q);
      if (query.addEventListener) {
        query.addEventListener("change", systemChanged);
      } else if (query.addListener) {
        query.addListener(systemChanged);
      }
    });
  }
  window.addEventListener("languagechange", systemChanged);
  var themeColour = document.querySelector("meta[name=theme-color]");
  self["halkaLook"] = function (language, title, closedText, again, dark, colour) {
    root.lang = language;
    document.title = title;
    document.getElementById("closed-text").textContent = closedText;
    document.getElementById("again").textContent = again;
    closed.setAttribute("aria-label", title);
    root.classList.toggle("dark", dark);
    themeColour.setAttribute("content", colour);
  };

  var drawn = 0;
  self["halkaFrameDrawn"] = function () {
    drawn++;
    if (drawn === 1) {
      performance.mark("halka-first-frame");
      // Once the first frame has been shown.
      requestAnimationFrame(function () { setTimeout(loadRest, 0); });
    }
  };
  // The closed screen hides the game's banner and mirror too: the run that showed them has
  // ended, and the next run places its own.
  var adBanner = document.getElementById("ad-banner");
  var mirror = document.getElementById("mirror");
  self["halkaClosed"] = function () {
    canvas.style.display = "none";
    adBanner.style.display = "none";
    mirror.style.display = "none";
    closed.style.display = "flex";
    document.getElementById("again").focus();
  };
  document.getElementById("again").addEventListener("click", function () {
    closed.style.display = "none";
    canvas.style.display = "block";
    adBanner.style.display = "";
    mirror.style.display = "";
    fit();
    Module["_halka_restart"]();
  });

  window["halka"] = {
    // The headless driver's state dump of the running game (platform/host/state_dump.h).
    state: function () {
      return JSON.parse(Module["UTF8ToString"](Module["_halka_state"]()));
    },
    // The object's rectangle in the page's CSS pixels: [x, y, width, height], or null.
    rectOf: function (name) {
      var objects = window["halka"].state().objects;
      var box = canvas.getBoundingClientRect();
      var sx = box.width / canvas.width, sy = box.height / canvas.height;
      for (var i = 0; i < objects.length; ++i) {
        var r = objects[i].rect;
        if (objects[i].name === name) {
          return [box.left + r[0] * sx, box.top + r[1] * sy, r[2] * sx, r[3] * sy];
        }
      }
      return null;
    },
    // While an interstitial covers the game, its close button's rectangle like rectOf's.
    interstitialClose: function () {
      var p = Module["_malloc"](16);
      var shown = Module["_halka_interstitial_close"](p);
      var f = Module["HEAPF32"], i = p >> 2;
      var r = [f[i], f[i + 1], f[i + 2], f[i + 3]];
      Module["_free"](p);
      if (!shown) return null;
      var box = canvas.getBoundingClientRect();
      var sx = box.width / canvas.width, sy = box.height / canvas.height;
      return [box.left + r[0] * sx, box.top + r[1] * sy, r[2] * sx, r[3] * sy];
    },
    framesDrawn: function () { return drawn; },
    // The accessible mirror's update costs since the last call: [{ms, full}].
    mirrorCosts: function () { return halkaAccess.costs(); },
    picturesPending: function () { return halkaCanvas.pending(); },
    picturesFailed: function () { return halkaCanvas.failed(); }
  };

  // The WebAssembly is fetched now, while the game's script still loads, and compiled as it
  // arrives; the game's script takes it from here. One request in every engine (a preload link
  // made WebKit fetch it twice).
  var wasm = fetch("halka.wasm", {credentials: "same-origin"});

  // The build may split the game's WebAssembly in two (files.js then lists halka.rest.wasm): what
  // the first screen runs, and the rest, which the first part calls through placeholders. On a
  // first visit the rest is fetched once the first frame has been shown, and put in place as soon
  // as it has compiled; a placeholder called before (the player was quicker) loads it there and
  // then, synchronously, from the network the page has just come from. A page the service worker
  // answers has every file at hand (and may have no network): it fetches the rest beside the first
  // part, starts the game once it has both (the rest is there first, as a rule), and puts the rest
  // in place as soon as it has compiled, or at once, from the bytes it holds, when the game calls
  // it before. (files.js runs before this script.)
  var kRest = "halka.rest.wasm";
  var exported = null;
  var table = null;
  var rest = null;
  var restBytes = null;
  function split() {
    return (self["halkaSite"] || []).indexOf(kRest) >= 0;
  }
  function fetchRest() {
    return fetch(kRest, {credentials: "same-origin"}).then(function (response) {
      if (!response.ok) throw new Error(kRest + ": " + response.status);
      return response.arrayBuffer();
    });
  }
  var early = split() && navigator.serviceWorker && navigator.serviceWorker.controller ?
      fetchRest() : null;
  function placeRest(module) {
    if (rest === true) return;
    new WebAssembly.Instance(module, {"primary": exported});
    rest = true;
    restBytes = null;
  }
  function compileRest(bytes) {
    restBytes = bytes;
    return WebAssembly.compile(bytes).then(placeRest);
  }
  // A fetch that failed (the network went) is tried again a little later, and when the browser
  // is back online.
  function loadRest() {
    if (rest || !exported || !split()) return;
    rest = fetchRest().then(compileRest).catch(function (e) {
      rest = null;
      console.warn("halka: " + e);
      setTimeout(loadRest, 3000);
    });
  }
  window.addEventListener("online", loadRest);
  function loadRestNow() {
    if (rest === true) return;
    if (restBytes) {
      placeRest(new WebAssembly.Module(restBytes));
      return;
    }
    var request = new XMLHttpRequest();
    request.open("GET", kRest, false);
    request.overrideMimeType("text/plain; charset=x-user-defined");
    request.send();
    if (request.status !== 200) throw new Error("halka: " + kRest + ": " + request.status);
    var text = request.responseText;
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    placeRest(new WebAssembly.Module(bytes));
  }
  var placeholders = new Proxy({}, {
    get: function (target, index) {
      return function () {
        loadRestNow();
        return table.get(Number(index)).apply(null, arguments);
      };
    }
  });
  // The browser reads the site's storage in on its first use, which the game's start would wait
  // for; now the page only waits for the network.
  try {
    void localStorage.length;
  } catch (e) {
    // No storage: the game says so when it uses it.
  }
  window["Module"] = {
    onRuntimeInitialized: function () { ready = true; fit(); },
    instantiateWasm: function (imports, done) {
      imports["placeholder"] = placeholders;
      var instantiated = function (result) {
        exported = result.instance.exports;
        for (var name in exported) {
          if (exported[name] instanceof WebAssembly.Table) table = exported[name];
        }
        var start = function () { done(result.instance, result.module); };
        if (early) {
          early.then(function (bytes) {
            rest = compileRest(bytes).catch(function (e) {
              rest = null;
              console.warn("halka: " + e);
            });
            start();
          }, function (e) {
            console.warn("halka: " + e);
            start();
          });
        } else {
          start();
        }
      };
      wasm.then(function (response) {
        return WebAssembly.instantiateStreaming(response, imports);
      }).then(instantiated, function () {
        // Served with another type than application/wasm: compiled once it has all arrived.
        return fetch("halka.wasm", {credentials: "same-origin"}).then(function (response) {
          return response.arrayBuffer();
        }).then(function (bytes) {
          return WebAssembly.instantiate(bytes, imports);
        }).then(instantiated);
      });
      return {};
    }
  };

  window.addEventListener("load", function () {
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js");
  });
})();
