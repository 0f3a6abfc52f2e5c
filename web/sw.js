// The service worker: keeps the whole game (page, scripts, WebAssembly, every picture and solution
// picture) in one cache named by the site's version, so a phone that loaded the game once plays
// offline. The build writes the version and the list of the site's files (self.halkaIntegrity:
// each file's size and the first 32 hex digits of its SHA-256) in front of this script
// (platform/web/seal-site.js), so any new build is a new worker to the browser.
//
// The page registers the worker only once it is idle (web/page.js), so the worker's downloads
// never compete with the page's own. Installing fills the cache: a file an older version's cache
// holds with the same bytes is taken from there, any other is fetched at low priority, a few at a
// time (from a host that compresses nothing, as the build's gzip copy); every file is checked
// against its size and hash before it is stored, and one that fails is fetched once more,
// bypassing the browser's cache. A file that still fails fails the install,
// and the browser keeps no such worker: the page registers it again on its next load or when the
// browser is back online. So the cache is either the whole of one version or nothing.
//
// Exactly those files are cached, and the cache answers only a request for one of them without a
// query string: a query may ask for something else than the file (a cache breaker, a test), and
// anything else, folders included, is none of the worker's business. A request that asks to bypass
// caches (the page's retry after a part it could not use) goes to the network too.
var CACHE = "halka-" + self.halkaVersion;
var SCOPE = self.registration.scope;
var kAtOnce = 3;
// By address: [size, hash]; the page at the site's root ("") is index.html.
var FILES = new Map();
Object.keys(self.halkaIntegrity).forEach(function (name) {
  var entry = self.halkaIntegrity[name];
  FILES.set(new URL(name, SCOPE).href, entry);
  if (name === "index.html") FILES.set(SCOPE, entry);
});

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) {
    return (b < 16 ? "0" : "") + b.toString(16);
  }).join("");
}

// The response's bytes as a response to store, when they are the build's; else null.
function checked(response, entry) {
  if (!response || !response.ok) return Promise.resolve(null);
  var type = response.headers.get("Content-Type");
  return response.arrayBuffer().then(function (bytes) {
    if (bytes.byteLength !== entry[0]) return null;
    return crypto.subtle.digest("SHA-256", bytes).then(function (sum) {
      if (hex(sum).slice(0, entry[1].length) !== entry[1]) return null;
      return new Response(bytes, {headers: type ? {"Content-Type": type} : {}});
    });
  });
}

// A host that sends the files as they are (an answer without Content-Encoding) is asked for the
// other files' gzip copies, which the build writes beside them: a third of the bytes on the link.
// A copy is inflated here and checked as the file itself; one that fails is the file, and no
// other copy is asked for in this install (a host without them).
var copies = "unknown";
var kTypes = {html: "text/html; charset=utf-8", js: "text/javascript; charset=utf-8",
              wasm: "application/wasm", svg: "image/svg+xml", png: "image/png",
              webmanifest: "application/manifest+json"};

function lowFetch(url, cacheMode) {
  return fetch(url, {credentials: "same-origin", cache: cacheMode, priority: "low"});
}

function fetchedCopy(url, entry, cacheMode) {
  var file = url === SCOPE ? SCOPE + "index.html" : url;
  var type = kTypes[file.slice(file.lastIndexOf(".") + 1)];
  return lowFetch(file + ".gz", cacheMode)
      .then(function (response) {
        if (!response.ok) return null;
        var body = response.headers.get("Content-Encoding") ? response.body :
            response.body.pipeThrough(new DecompressionStream("gzip"));
        return checked(new Response(body, {headers: type ? {"Content-Type": type} : {}}), entry);
      }).catch(function () { return null; }).then(function (good) {
        if (!good) copies = "no";
        return good;
      });
}

function fetched(url, entry, cacheMode) {
  var copy = copies === "yes" ? fetchedCopy(url, entry, cacheMode) : Promise.resolve(null);
  return copy.then(function (good) {
    return good || lowFetch(url, cacheMode).then(function (response) {
      if (copies === "unknown" && response.ok && !response.headers.get("Content-Encoding")) {
        copies = self.DecompressionStream ? "yes" : "no";
      }
      return checked(response, entry);
    });
  });
}

function store(cache, url) {
  var entry = FILES.get(url);
  return caches.match(url).then(function (kept) {
    return checked(kept, entry);
  }).then(function (good) {
    return good || fetched(url, entry, "no-cache").then(function (fresh) {
      return fresh || fetched(url, entry, "reload");
    });
  }).then(function (good) {
    if (!good) throw new Error(url + " is not the build's");
    return cache.put(url, good);
  });
}

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    var urls = Array.from(FILES.keys());
    var next = 0;
    function worker() {
      if (next >= urls.length) return null;
      return store(cache, urls[next++]).then(worker);
    }
    var workers = [];
    for (var i = 0; i < kAtOnce; ++i) workers.push(worker());
    return Promise.all(workers);
  }).then(function () {
    return self.skipWaiting();
  }, function (e) {
    return caches.delete(CACHE).then(function () { throw e; });
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf("halka-") === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// Cache first: the cache holds one whole, checked version of the game.
self.addEventListener("fetch", function (event) {
  var request = event.request;
  var url = new URL(request.url);
  var file = url.origin + url.pathname;
  // The fragment never reaches a server; "file?" has an empty search but is not the file's own
  // address.
  if (request.method !== "GET" || request.url.split("#")[0] !== file || !FILES.has(file) ||
      request.cache === "reload" || request.cache === "no-store") {
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(file);
  }).then(function (hit) {
    return hit || fetch(request);
  }));
});
