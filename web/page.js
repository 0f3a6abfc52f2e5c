// The page side of the browser front end (platform/web/web_front_end.h): it sizes the canvas at
// the device's pixel ratio, turns touches and the mouse into presses, moves and releases and the
// game's keys into keys by name, shows the closed screen when the game quits, dresses the page in
// the game's language and theme (halkaLook) and tells the game when the browser's language,
// colour scheme or reduced-motion preference changes, loads the game's WebAssembly (and says so
// to the player when it cannot), registers the service worker once the page is idle, and offers
// window.halka for automation. It is a file of its own because the page's
// Content-Security-Policy runs no inline script but the one that asks for the WebAssembly early.
// The accessible mirror beside the canvas is kept by access.js, in the game's script.
(function () {
  "use strict";
  var canvas = document.getElementById("halka");
  var closed = document.getElementById("closed");
  var ready = false;

  // The game's screen is the canvas's own pixels: CSS pixels × devicePixelRatio. The canvas covers
  // the page and the page never scrolls, so its box changes only with the page's size: it is
  // read here, not in every input event, where a layout waiting since the last frame (the
  // accessible mirror's changes) would have to be done first.
  var box = canvas.getBoundingClientRect();
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    box = canvas.getBoundingClientRect();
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
      hideFailure();
      try {
        sessionStorage.removeItem(kReloaded);
      } catch (e) {
        // No storage: nothing to forget.
      }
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

  // ---- Loading, and what the player sees when it fails --------------------------------------
  // The WebAssembly is fetched now, while the game's script still loads, and compiled as it
  // arrives; the game's script takes it from here. One request in every engine (a preload link
  // made WebKit fetch it twice), and a second for its gzip copy from a host that compresses
  // nothing (index.html). A part that does not come, fails, cannot be compiled or belongs
  // to another build than the page's list (files.js says the site's version, the game's script and
  // its WebAssembly each carry the version they were built for) is never run:
  //   - the WebAssembly is asked for again, bypassing every cache (the service worker's too), a
  //     second and a third time, and at once when the browser comes back online;
  //   - a script or WebAssembly of another version (a deploy in the middle of a first visit), a
  //     part answered by the service worker that fails, and a game script that never ran drop the
  //     worker and its cache and reload the page, once;
  //   - when that is not enough, or there is still no frame a while after the page began and a
  //     try has failed or nothing is arriving (a server that hangs), the page says so in the
  //     player's language, with a button that tries again; the loading goes on
  //     meanwhile, and a game that starts after all takes the screen back.
  // Without this script the page says the same by itself after a while (index.html).
  var kReloaded = "halka-reloaded";
  var kStallMs = 8000;
  var kQuietMs = 12000;
  var kRetries = [1000, 3000];
  var served = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
  var lastProgress = performance.now();
  var gameAsked = false;

  root.classList.add("script");
  // In the browser's language, as the game's own texts are (platform/core: Turkish for "tr").
  var turkish = /^tr([-_.@]|$)/i.test(navigator.language || "");
  document.querySelectorAll("#failed [lang]").forEach(function (e) {
    e.hidden = (e.lang === "tr") !== turkish;
  });

  function showFailure() {
    if (drawn > 0) return;
    root.classList.add("failed");
    document.getElementById("retry").focus();
  }
  function hideFailure() {
    root.classList.remove("failed");
  }
  // The service worker and its caches, dropped, so that the next load comes from the network.
  function dropWorker() {
    var steps = [];
    if (navigator.serviceWorker) {
      steps.push(navigator.serviceWorker.getRegistrations().then(function (registrations) {
        return Promise.all(registrations.map(function (r) { return r.unregister(); }));
      }));
    }
    if (self.caches) {
      steps.push(caches.keys().then(function (names) {
        return Promise.all(names.filter(function (name) {
          return name.indexOf("halka-") === 0;
        }).map(function (name) { return caches.delete(name); }));
      }));
    }
    return Promise.all(steps).catch(function () {});
  }
  function reloadFromNetwork() {
    dropWorker().then(function () { location.reload(); });
  }
  // Once within a minute; then the player is told.
  function reloadOnce(why) {
    console.warn("halka: " + why);
    var last = 0;
    try {
      last = Number(sessionStorage.getItem(kReloaded)) || 0;
      if (Date.now() - last > 60000) sessionStorage.setItem(kReloaded, String(Date.now()));
    } catch (e) {
      last = Date.now();
    }
    if (Date.now() - last > 60000) {
      reloadFromNetwork();
    } else {
      showFailure();
    }
  }
  document.getElementById("retry").addEventListener("click", function (e) {
    e.preventDefault();
    try {
      sessionStorage.removeItem(kReloaded);
    } catch (ignored) {
      // No storage: nothing to forget.
    }
    reloadFromNetwork();
  });
  // Nothing drawn yet a while after the page began, and nothing arriving or a try that failed
  // already: the player hears of it.
  var failures = 0;
  setInterval(function () {
    var now = performance.now();
    if (drawn === 0 && now > kQuietMs && (failures > 0 || now - lastProgress > kQuietMs)) {
      showFailure();
    }
  }, 1000);

  // The WebAssembly's response, its body watched on a copy (the response itself goes to the
  // compiler as it is, so that the browser may keep its compiled code for the next visit): no
  // byte for kStallMs aborts it. The first is the one index.html asked for, when it could.
  function fetchWasm(fresh) {
    var early = fresh ? null : self["halkaEarly"];
    self["halkaEarly"] = null;
    var abort = early ? early.abort : new AbortController();
    var timer = 0;
    function watch() {
      clearTimeout(timer);
      timer = setTimeout(function () { abort.abort(); }, kStallMs);
    }
    watch();
    var asked = early ? early.response :
        fetch("halka.wasm", {credentials: "same-origin", cache: fresh ? "reload" : "default",
                             signal: abort.signal});
    return asked.then(function (response) {
      if (!response.ok) throw new Error("halka.wasm: " + response.status);
      var reader = response.clone().body.getReader();
      var next = function () {
        reader.read().then(function (chunk) {
          lastProgress = performance.now();
          if (chunk.done) {
            clearTimeout(timer);
          } else {
            watch();
            next();
          }
        }, function () { clearTimeout(timer); });
      };
      next();
      return response;
    }, function (e) {
      clearTimeout(timer);
      throw e;
    });
  }
  // The compiled module; served with another type than application/wasm, compiled once it has
  // all arrived.
  function compile(response) {
    var copy = response.clone();
    return WebAssembly.compileStreaming(response).catch(function (e) {
      if (!(e instanceof TypeError)) throw e;
      return copy.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
  }
  function versionOf(module) {
    var sections = WebAssembly.Module.customSections(module, "halka-version");
    return sections.length ? new TextDecoder().decode(sections[0]) : null;
  }
  var wasm = fetchWasm(false);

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
      gameAsked = true;
      var version = self["halkaVersion"];
      var attempt = 0;
      function load(response) {
        return compile(response).then(function (module) {
          if (self["halkaScriptVersion"] !== version || versionOf(module) !== version) {
            reloadOnce("the game's script (" + self["halkaScriptVersion"] + "), WebAssembly (" +
                       versionOf(module) + ") and page (" + version + ") are of other builds");
            return;
          }
          return WebAssembly.instantiate(module, imports).then(function (instance) {
            done(instance, module);
          });
        });
      }
      var waiting = 0;
      function retry(e) {
        console.warn("halka: " + e);
        failures++;
        if (served) dropWorker();
        var again = function () {
          window.removeEventListener("online", again);
          clearTimeout(waiting);
          fetchWasm(true).then(load).catch(retry);
        };
        window.addEventListener("online", again);
        if (attempt < kRetries.length) {
          waiting = setTimeout(again, kRetries[attempt++]);
        } else {
          showFailure();
        }
      }
      wasm.then(load).catch(retry);
      return {};
    }
  };

  // Every deferred script has run: the game's did not (missing, refused, broken), or files.js
  // did not say what the game needs.
  window.addEventListener("load", function () {
    if (!gameAsked || !self["halkaVersion"] || !self["halkaFiles"]) reloadOnce("the game's scripts did not run");
  });

  // The service worker once the page is idle: the first frame shown and no picture on its way
  // for a moment, so that its downloads never take the network from the page's. An update of the
  // site is looked for on every visit. A page that an active worker does not control (it loaded
  // while the worker was taking over) asks it to.
  function register() {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("sw.js").then(function (registration) {
      if (!registration) return;
      registration.update().catch(function () {});
      if (registration.active && !navigator.serviceWorker.controller) {
        registration.active.postMessage("claim");
      }
    }, function (e) {
      console.warn("halka: " + e);
    });
  }
  var kIdleMs = 1500;
  var idleSince = 0;
  var idleTimer = setInterval(function () {
    var busy = drawn === 0 || !ready || halkaCanvas.pending() > 0;
    if (busy) {
      idleSince = 0;
      return;
    }
    if (!idleSince) idleSince = performance.now();
    if (performance.now() - idleSince < kIdleMs) return;
    clearInterval(idleTimer);
    register();
    // A worker that could not fill its cache (the network went) is tried again.
    window.addEventListener("online", register);
  }, 250);
})();
