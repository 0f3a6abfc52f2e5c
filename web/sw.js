// The service worker: keeps the whole game (page, scripts, WebAssembly, every picture and solution
// picture) in one cache named by the site's version, so a phone that loaded the game once plays
// offline. The build writes the version and the list of the site's files (self.halkaIntegrity:
// each file's size and the first 32 hex digits of its SHA-256) in front of this script
// (platform/web/seal-site.js), so any new build is a new worker to the browser.
//
// The page registers the worker only once it is idle (web/page.js), so the worker's downloads
// never compete with the page's own. Installing fills the cache: a file an older version's cache
// holds with the same bytes is taken from there, any other is fetched at low priority, a few at a
// time (from a host that compresses nothing, as the build's gzip copy), and the pictures in one
// request, as the build's bundle of them; every file is checked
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

// `bytes` as a response to store, when they are the build's file of `entry`; else null.
function checkedBytes(bytes, entry, type) {
  if (bytes.byteLength !== entry[0]) return Promise.resolve(null);
  return crypto.subtle.digest("SHA-256", bytes).then(function (sum) {
    if (hex(sum).slice(0, entry[1].length) !== entry[1]) return null;
    return new Response(bytes, {headers: type ? {"Content-Type": type} : {}});
  });
}

// The response's bytes as a response to store, when they are the build's; else null.
function checked(response, entry) {
  if (!response || !response.ok) return Promise.resolve(null);
  var type = response.headers.get("Content-Type");
  return response.arrayBuffer().then(function (bytes) {
    return checkedBytes(bytes, entry, type);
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

// The file at `url`: the site's root is index.html.
function fileOf(url) {
  return url === SCOPE ? SCOPE + "index.html" : url;
}

function typeOf(url) {
  var file = fileOf(url);
  return kTypes[file.slice(file.lastIndexOf(".") + 1)];
}

// `check` takes a response and resolves with what to store, or null.
function fetchedCopy(url, check, cacheMode) {
  var type = typeOf(url);
  return lowFetch(fileOf(url) + ".gz", cacheMode)
      .then(function (response) {
        if (!response.ok) return null;
        var body = response.headers.get("Content-Encoding") ? response.body :
            response.body.pipeThrough(new DecompressionStream("gzip"));
        return check(new Response(body, {headers: type ? {"Content-Type": type} : {}}));
      }).catch(function () { return null; }).then(function (good) {
        if (!good) copies = "no";
        return good;
      });
}

function fetched(url, check, cacheMode) {
  var copy = copies === "yes" ? fetchedCopy(url, check, cacheMode) : Promise.resolve(null);
  return copy.then(function (good) {
    return good || lowFetch(url, cacheMode).then(function (response) {
      if (copies === "unknown" && response.ok && !response.headers.get("Content-Encoding")) {
        copies = self.DecompressionStream ? "yes" : "no";
      }
      return check(response);
    });
  });
}

// The pictures (the solution pictures, and those of the screens, which the page has inside
// files.js) come in one file, the build's bundle of them (self.halkaBundle: its name and their
// folder): the files of FILES under that folder, one after the other in FILES' order. Compressed
// as one, it is a fifth of their bytes one by one (brotli: an eighth), and one request instead of
// 150. It is asked for once the first answers have shown whether the host compresses.
// The bundle is cut by the pictures' sizes, and each is checked as a file of its own; one that
// fails, or all when the bundle cannot be had, are fetched one by one.
var BUNDLE = self.halkaBundle ? new URL(self.halkaBundle[0], SCOPE).href : null;
var PARTS = BUNDLE ? Array.from(FILES.keys()).filter(function (url) {
  return url.indexOf(new URL(self.halkaBundle[1], SCOPE).href) === 0;
}) : [];

// The bundle's pictures, checked, by URL (the response to store, or null); null for a bundle that
// is not as long as they are.
function cut(response) {
  if (!response || !response.ok) return Promise.resolve(null);
  return response.arrayBuffer().then(function (bytes) {
    var size = PARTS.reduce(function (sum, url) { return sum + FILES.get(url)[0]; }, 0);
    if (bytes.byteLength !== size) return null;
    var at = 0;
    return Promise.all(PARTS.map(function (url) {
      var entry = FILES.get(url);
      return checkedBytes(bytes.slice(at, at += entry[0]), entry, typeOf(url));
    })).then(function (pictures) {
      var byUrl = new Map();
      PARTS.forEach(function (url, i) { byUrl.set(url, pictures[i]); });
      return byUrl;
    });
  });
}

// What a cache (an older version's) holds of `url` with the build's bytes, or null.
function kept(url) {
  return caches.match(url).then(function (hit) {
    return checked(hit, FILES.get(url));
  });
}

// Stores `good` under `url` and resolves with null; with nothing to store, resolves with `url`.
function putOr(cache, url, good) {
  return good ? cache.put(url, good).then(function () { return null; }) : Promise.resolve(url);
}

// Stores the bundle's pictures, taking those an older version's cache holds with the same bytes
// from there; resolves with the ones it could not store.
function storeBundled(cache) {
  return Promise.all(PARTS.map(function (url) {
    return kept(url).then(function (good) { return putOr(cache, url, good); });
  })).then(function (missing) {
    missing = missing.filter(Boolean);
    if (!missing.length) return [];
    return fetched(BUNDLE, cut, "no-cache").catch(function () {
      return null;
    }).then(function (pictures) {
      return Promise.all(missing.map(function (url) {
        return putOr(cache, url, pictures && pictures.get(url));
      }));
    }).then(function (left) {
      return left.filter(Boolean);
    });
  });
}

function store(cache, url) {
  var entry = FILES.get(url);
  var check = function (response) { return checked(response, entry); };
  return kept(url).then(function (good) {
    return good || fetched(url, check, "no-cache").then(function (fresh) {
      return fresh || fetched(url, check, "reload");
    });
  }).then(function (good) {
    if (!good) throw new Error(url + " is not the build's");
    return cache.put(url, good);
  });
}

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    var bundled = new Set(PARTS);
    // The smallest first: their answers tell whether the host compresses, before a large file is
    // asked for. The bundle comes behind them; the pictures it leaves go at the end of the queue,
    // which the worker that took the bundle goes on with.
    var urls = Array.from(FILES.keys()).filter(function (url) {
      return !bundled.has(url);
    }).sort(function (a, b) { return FILES.get(a)[0] - FILES.get(b)[0]; });
    if (BUNDLE) urls.splice(kAtOnce, 0, BUNDLE);
    var next = 0;
    function worker() {
      if (next >= urls.length) return null;
      var url = urls[next++];
      return (url === BUNDLE ? storeBundled(cache).then(function (left) {
        urls.push.apply(urls, left);
      }) : store(cache, url)).then(worker);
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

// A page whose load began before this worker took over (its navigation was not yet a page when
// activating claimed them, or it bypassed the worker) asks to be taken over once it is idle, so
// that the rest of its visit is served from the cache too, offline as well.
self.addEventListener("message", function (event) {
  if (event.data === "claim") event.waitUntil(self.clients.claim());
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
