// The service worker: keeps the whole game (page, script, WebAssembly, every picture and solution
// picture) in one cache named by the site's version, so a phone that loaded the game once plays
// offline. files.js, written by the build, lists the pictures and the version.
importScripts("files.js");

var CACHE = "halka-" + self.halkaVersion;
var SHELL = ["./", "index.html", "files.js", "halka.js", "halka.wasm", "manifest.webmanifest"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(SHELL.concat(Object.keys(self.halkaFiles)));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf("halka-") === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// Cache first: the cache holds one consistent version of the game; what it lacks comes from the
// network and is kept for next time.
self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, {ignoreSearch: true}).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        if (response.ok) cache.put(request, response.clone());
        return response;
      });
    });
  }));
});
