// The page side of the accessible mirror (host::MirrorFeed in platform/host/state_dump.h),
// bundled into the game's script. Beside the canvas, which screen readers cannot read, the page
// keeps a copy of the screen made of real elements in <div id="mirror">, hidden from sight but not
// from assistive technology: headings, texts, a <button> per button named by its caption, and a
// board as role="grid" whose rows hold its cells and edges as gridcells. The game sends what
// changed after each frame step (after pointer input, once its frame has been shown: afterFrame
// asks the game, halka_mirror, then); a whole screen is built anew, a change renames only its
// nodes.
//
// Focus in the mirror is the game's focus: the element of the focused node holds the page's focus
// (and is the grid's one tab stop), a focus the player moves there (a screen reader does) moves
// the game's, and a click on a node (a screen reader's activation) focuses it and presses Enter,
// so it does what the key does. A pointer on the canvas moves the game's focus but not the page's:
// nobody reads the mirror then, and moving the page's focus costs a layout each tap; the next key
// brings the page's focus back to the game's. Announcements go to the polite live region
// <div id="said">, which holds the newest update's. The run's first screen is built after its first
// frame has been shown, so that the frame waits for nothing but its drawing.
// key(name, repeat) hands the page's keys to the game by name (platform/core/keys.h).
var halkaAccess = (function () {
  var root = null;
  var live = null;
  var elements = {};
  var focusId = null;
  var moving = false;
  // The last input was a pointer on the canvas.
  var pointed = false;
  var channel = null;
  // Milliseconds from the start of each update's feed in the game to the mirror being up to date.
  var costs = [];
  var tags = {heading: "h1", text: "p", button: "button", grid: "div", cell: "div"};

  // From inside an animation frame: the game asked for its update once the frame is rendered.
  function askAfterRendering() {
    if (!channel) {
      channel = new MessageChannel();
      channel.port1.onmessage = function () { _halka_mirror(); };
    }
    channel.port2.postMessage(0);
  }

  function call(fn, name, extra) {
    var p = halkaHeapString(name);
    var result = fn(p, extra || 0);
    _free(p);
    return result;
  }

  function idOf(target) {
    for (var e = target; e && e !== root; e = e.parentNode) {
      if (e.dataset && e.dataset.id) return e.dataset.id;
    }
    return null;
  }

  function key(name, repeat) {
    if (pointed) {
      pointed = false;
      focus(focusId);
    }
    return call(_halka_key, name, repeat ? 1 : 0) === 1;
  }

  function element(node) {
    var e = document.createElement(tags[node.role]);
    e.dataset.id = node.id;
    if (node.role === "button") {
      e.type = "button";
      e.tabIndex = -1;
    } else if (node.role === "cell") {
      e.setAttribute("role", "gridcell");
      if (node.focusable) e.tabIndex = -1;
    } else if (node.role === "grid") {
      e.setAttribute("role", "grid");
    }
    name(e, node);
    elements[node.id] = e;
    return e;
  }

  function name(e, node) {
    if (e.getAttribute("role") === "grid") {
      e.setAttribute("aria-label", node.name);
    } else if (!e.firstChild) {
      e.appendChild(document.createTextNode(node.name));
    } else if (e.firstChild.data !== node.name) {
      e.firstChild.data = node.name;
    }
    if (e.tagName === "BUTTON") {
      e.disabled = !node.enabled;
    } else if (e.hasAttribute("tabindex") && node.enabled) {
      e.removeAttribute("aria-disabled");
    } else if (e.hasAttribute("tabindex")) {
      e.setAttribute("aria-disabled", "true");
    }
  }

  function rebuild(nodes) {
    elements = {};
    focusId = null;
    var screen = document.createDocumentFragment();
    var rows = null;
    for (var i = 0; i < nodes.length; ++i) {
      var node = nodes[i];
      var e = element(node);
      if (node.role === "cell") {
        if (rows && rows[node.row]) rows[node.row].appendChild(e);
        continue;
      }
      rows = null;
      if (node.role === "grid") {
        rows = [];
        for (var r = 0; r < node.rows; ++r) {
          var row = document.createElement("div");
          row.setAttribute("role", "row");
          rows.push(row);
          e.appendChild(row);
        }
      }
      screen.appendChild(e);
    }
    root.replaceChildren(screen);
  }

  function focus(id) {
    var previous = focusId && elements[focusId];
    if (previous && previous.tabIndex === 0) previous.tabIndex = -1;
    focusId = id;
    var e = id && elements[id];
    if (!e) return;
    e.tabIndex = 0;
    // The page's focus follows unless the player has put it outside the mirror (the closed
    // screen's button).
    var active = document.activeElement;
    if (!pointed && active !== e &&
        (!active || active === document.body || root.contains(active))) {
      moving = true;
      e.focus({preventScroll: true});
      moving = false;
    }
  }

  // The region holds the newest update's announcements, one text that each update replaces (one
  // change of the page, the cheapest there is); the same words again end in a space of another
  // kind, so that they are a change too and are read again.
  function say(lines) {
    if (lines.length === 0) return;
    var text = lines.join(". ");
    var shown = live.firstChild;
    if (!shown) {
      live.appendChild(document.createTextNode(text));
    } else {
      shown.data = shown.data === text ? text + "\u00a0" : text;
    }
  }

  function applyNow(text, feedMs) {
    var started = performance.now();
    var update = JSON.parse(text);
    if (update.full) {
      rebuild(update.nodes);
    } else {
      for (var i = 0; i < update.nodes.length; ++i) {
        var e = elements[update.nodes[i].id];
        if (e) name(e, update.nodes[i]);
      }
    }
    if (update.full || update.focus !== focusId) focus(update.focus);
    say(update.say);
    costs.push({ms: feedMs + performance.now() - started, full: update.full});
  }

  return {
    attach: function (mirror, region) {
      root = mirror;
      live = region;
      root.addEventListener("focusin", function (e) {
        var id = idOf(e.target);
        if (moving || !id || id === focusId || id.charAt(0) === "#") return;
        pointed = false;
        if (call(_halka_focus, id) === 1) focusId = id;
      });
      root.addEventListener("click", function (e) {
        var id = idOf(e.target);
        if (!id) return;
        e.preventDefault();
        pointed = false;
        if (id.charAt(0) !== "#") call(_halka_focus, id);
        key("Enter", false);
      });
    },
    key: key,
    // A press of a pointer on the canvas (page.js).
    pointer: function () { pointed = true; },
    // One update of the feed, which took the game `feedMs` to make.
    apply: function (text, feedMs) { applyNow(text, feedMs); },
    // Asks the game for its update once the frame now being drawn has been shown (the next
    // animation frame's rendering done): a message posted from an animation frame arrives after
    // that frame's rendering.
    afterFrame: function () {
      requestAnimationFrame(askAfterRendering);
    },
    // The same from inside the animation frame that has just drawn, after what that drew posted.
    afterThisFrame: askAfterRendering,
    // Every update's cost since the last call, and forgets them.
    costs: function () {
      var taken = costs;
      costs = [];
      return taken;
    }
  };
})();
