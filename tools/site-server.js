#!/usr/bin/env node
// The web build's own static server, for `./play --web` (tools/play-web) and the browser tests.
// It serves exactly the site's file list from the build's files.js (halkaSite, the pictures of
// halkaFiles and the bundle of halkaBundle; "/" is index.html) and the compressed copies the build
// writes beside them (FILE.gz, FILE.br), and nothing else: no folder listings, no other file that
// may lie in the site folder.
// As a static host does, it sends a file's compressed copy (FILE.br, else FILE.gz) with
// Content-Encoding to a client whose Accept-Encoding takes it, and the file itself to any other;
// a copy asked for by its own name is sent as it is, as a file of its own type. Each answer has an
// ETag, the sent file's time and size, and a request whose If-None-Match names it gets 304 without
// the bytes, as from a static host (the service worker's fetch of a file the page has just loaded
// is then a round trip, not the file again). A request target
// that is not a clean absolute path (bad percent escapes, a NUL or other control byte, a
// backslash, empty, "." or ".." segments) gets 400, a path outside the list 404, a method other
// than GET and HEAD 405. It listens on 127.0.0.1 only.
//
//   node tools/site-server.js [--port N] SITE      N = 0 picks a free port; default 8080
//
// As a module: createSiteServer(site, {intercept, compress}) returns an http.Server, not yet
// listening; `intercept(req, res)`, when given, sees every request first and returns true when it
// has answered it itself (the tests cut the network that way); `compress: false` sends every file
// as it is, and a list of encodings ("br", "gzip") only those. The list is read once, when the server is created.
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const vm = require("node:vm");

const kTypes = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".svg": "image/svg+xml", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".gz": "application/gzip",
  ".br": "application/octet-stream",
};

// The build's files.js: {version, files (page, scripts, manifest...), pictures, bundle (its name,
// or null)}, names relative to the site.
function readFileList(site) {
  const sandbox = {self: {}};
  vm.runInNewContext(fs.readFileSync(path.join(site, "files.js"), "utf8"), sandbox,
                     {timeout: 1000});
  const {halkaVersion, halkaSite, halkaFiles, halkaBundle} = sandbox.self;
  if (!Array.isArray(halkaSite) || typeof halkaFiles !== "object" || halkaFiles === null) {
    throw new Error(`${site}/files.js lists no site files: rebuild the web preset`);
  }
  const bundle = Array.isArray(halkaBundle) && typeof halkaBundle[0] === "string" ? halkaBundle[0] :
                                                                                    null;
  return {version: halkaVersion, files: [...halkaSite], pictures: Object.keys(halkaFiles), bundle};
}

// The decoded path of a request target, or null when it is not a clean absolute path.
function cleanPath(target) {
  if (typeof target !== "string" || !target.startsWith("/")) return null;
  const raw = target.split("?")[0];
  let decoded;
  try {
    decoded = decodeURIComponent(raw);
  } catch {
    return null;
  }
  if (/[\u0000-\u001f\u007f\\]/.test(decoded)) return null;
  const segments = decoded.split("/").slice(1);
  const last = segments.length - 1;
  if (segments.some((s, i) => s === "." || s === ".." || (s === "" && i !== last))) return null;
  return decoded;
}

// The encodings of `header` (an Accept-Encoding value) that a client takes, by name.
function accepted(header) {
  const taken = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

const kEncodings = [["br", ".br"], ["gzip", ".gz"]];

function createSiteServer(site, {intercept, compress = true} = {}) {
  const list = readFileList(site);
  const files = new Set([...list.files, ...list.pictures, ...(list.bundle ? [list.bundle] : [])]
                            .flatMap((name) =>
    ["/" + name, `/${name}.gz`, `/${name}.br`]));
  const answer = (res, status, headers = {}) => {
    res.writeHead(status, {"Content-Type": "text/plain; charset=utf-8", ...headers});
    res.end(`${status} ${http.STATUS_CODES[status]}\n`);
  };
  return http.createServer((req, res) => {
    if (intercept && intercept(req, res)) return;
    const file = cleanPath(req.url);
    if (file === null) return answer(res, 400);
    if (req.method !== "GET" && req.method !== "HEAD") return answer(res, 405, {Allow: "GET, HEAD"});
    const name = file === "/" ? "/index.html" : file;
    if (!files.has(name)) return answer(res, 404);
    const local = path.join(site, name);
    const taken = compress ? accepted(req.headers["accept-encoding"]) : new Set();
    if (Array.isArray(compress)) for (const e of taken) if (!compress.includes(e)) taken.delete(e);
    const encoding = kEncodings.find(([e, suffix]) => taken.has(e) && fs.existsSync(local + suffix));
    const sent = encoding ? local + encoding[1] : local;
    fs.stat(sent, (err, stat) => {
      if (err || !stat.isFile()) return answer(res, 404);
      // Each encoding is a file of its own, with a tag of its own.
      const tag = `"${Math.floor(stat.mtimeMs).toString(16)}-${stat.size.toString(16)}"`;
      const common = {
        ...(compress ? {"Vary": "Accept-Encoding"} : {}),
        "Cache-Control": "no-cache",
        "ETag": tag,
      };
      const asked = String(req.headers["if-none-match"] || "").split(",").map((t) => t.trim());
      if (asked.includes(tag) || asked.includes("*")) {
        res.writeHead(304, common);
        return res.end();
      }
      fs.readFile(sent, (err, data) => {
        if (err) return answer(res, 404);
        res.writeHead(200, {
          "Content-Type": kTypes[path.extname(name)] || "application/octet-stream",
          "Content-Length": data.length,
          ...(encoding ? {"Content-Encoding": encoding[0]} : {}),
          ...common,
          "X-Content-Type-Options": "nosniff",
          // The page's own policy is a meta tag, which cannot refuse framing.
          "Content-Security-Policy": "frame-ancestors 'none'",
        });
        res.end(req.method === "HEAD" ? undefined : data);
      });
    });
  });
}

// Listens on 127.0.0.1:port and resolves with the site's address.
function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      server.off("error", reject);
      resolve(`http://127.0.0.1:${server.address().port}/`);
    });
  });
}

function main(args) {
  const usage = () => {
    console.error("usage: node tools/site-server.js [--port N] SITE");
    process.exit(2);
  };
  let port = "8080";
  const rest = [];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--port") {
      if (i + 1 >= args.length) usage();
      port = args[++i];
    } else if (args[i].startsWith("--port=")) {
      port = args[i].slice("--port=".length);
    } else if (args[i].startsWith("-")) {
      usage();
    } else {
      rest.push(args[i]);
    }
  }
  if (rest.length !== 1) usage();
  if (!/^[0-9]{1,5}$/.test(port) || Number(port) > 65535) {
    console.error(`site-server: bad port ${JSON.stringify(port.slice(0, 80))}`);
    process.exit(2);
  }
  let server;
  try {
    server = createSiteServer(path.resolve(rest[0]));
  } catch (e) {
    console.error(`site-server: ${e.message}`);
    process.exit(1);
  }
  listen(server, Number(port)).then((url) => {
    console.log(`Halka (web) at ${url}  (Ctrl-C stops the server)`);
  }, (e) => {
    console.error(`site-server: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
}

if (require.main === module) main(process.argv.slice(2));

module.exports = {createSiteServer, listen, readFileList};
