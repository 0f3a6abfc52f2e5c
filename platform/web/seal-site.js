#!/usr/bin/env node
// Seals a site written by site.cmake: gives it its version and what the service worker checks,
// and compresses every file, as the last step of the site build.
//
//   node seal-site.js SITE [ZOPFLI]
//
// The site's files are those of its files.js (halkaSite and the pictures of halkaFiles). Their
// version is a hash of all of them, names and bytes, without what this script writes, so sealing
// a site again gives the same bytes. It is written into
//   files.js    self.halkaVersion = "…";            (the first statement)
//   halka.js    self.halkaScriptVersion = "…";      (its first line)
//   halka.wasm  a custom section "halka-version"    (its last)
//   sw.js       self.halkaVersion and self.halkaIntegrity, every other file's [size, hash]
//               (the SHA-256 of its bytes, the first 32 hex digits), in its first two lines,
//               then self.halkaBundle when files.js names one
// so that the page can tell a script or WebAssembly of another build, and the worker stores only
// files that are exactly the build's; any change of any file changes sw.js, which is what a
// browser compares to find an update. The bundle that files.js names (halkaBundle: [name,
// folder]) is the folder's files one after the other, in the order of halkaIntegrity, so that the
// worker cuts it by their sizes; it holds nothing that is not already hashed, so it is no part of
// the version. Each file then gets a .gz and a .br (brotli, quality 11)
// beside it, which the site server sends to a browser that accepts them; stale ones of files the
// site no longer has are removed. The .gz of a file that a first visit waits for before its first
// board (kFirstVisit) is made by ZOPFLI, the zopfli program, when given (the web build always
// gives it): it finds a smaller deflate stream than zlib at a hundred times zlib's time (the
// WebAssembly's is 9 KB smaller, a fifth of a second on a 400 kbit/s link, for about a second and
// a half of build). The others, which the service worker fetches while the player plays, are
// zlib's gzip -9.
"use strict";
const {execFileSync} = require("node:child_process");
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");
const zlib = require("node:zlib");

const kSection = "halka-version";
// What a first visit fetches before its first board: the first screen's pictures come inside
// files.js, and the service worker waits until the page is idle.
const kFirstVisit = new Set(["index.html", "page.js", "files.js", "halka.js", "halka.wasm"]);
const kScriptLine = /^self\.halkaScriptVersion = "[^"\n]*";\n/;
const kFilesLine = /^self\.halkaVersion = "[^"\n]*";\n/m;
const kWorkerLines = new RegExp('^self\\.halkaVersion = "[^"\\n]*";\\n' +
                                'self\\.halkaIntegrity = [^\\n]*;\\n(self\\.halkaBundle = [^\\n]*;\\n)?');

function readList(site) {
  const sandbox = {self: {}};
  vm.runInNewContext(fs.readFileSync(path.join(site, "files.js"), "utf8"), sandbox);
  const {halkaSite, halkaFiles, halkaBundle} = sandbox.self;
  if (!Array.isArray(halkaSite) || typeof halkaFiles !== "object") {
    throw new Error(`${site}/files.js lists no files`);
  }
  if (halkaBundle !== undefined && !(Array.isArray(halkaBundle) && halkaBundle.length === 2 &&
                                     halkaBundle.every((s) => typeof s === "string"))) {
    throw new Error(`${site}/files.js names no bundle as [name, folder]`);
  }
  return {names: [...halkaSite, ...Object.keys(halkaFiles)].sort(), bundle: halkaBundle};
}

function leb(value) {
  const bytes = [];
  do {
    let byte = value & 0x7f;
    value >>>= 7;
    if (value) byte |= 0x80;
    bytes.push(byte);
  } while (value);
  return Buffer.from(bytes);
}

function readLeb(bytes, at) {
  let value = 0, shift = 0, byte;
  do {
    byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
  } while (byte & 0x80);
  return [value, at];
}

// The module without its "halka-version" sections.
function wasmWithout(bytes) {
  if (bytes.length < 8 || bytes.readUInt32LE(0) !== 0x6d736100) return bytes;
  const kept = [bytes.subarray(0, 8)];
  for (let at = 8; at < bytes.length;) {
    const start = at;
    const id = bytes[at++];
    const [size, body] = readLeb(bytes, at);
    at = body + size;
    if (id === 0) {
      const [length, name] = readLeb(bytes, body);
      if (bytes.toString("utf8", name, name + length) === kSection) continue;
    }
    kept.push(bytes.subarray(start, at));
  }
  return Buffer.concat(kept);
}

function wasmWith(bytes, version) {
  const name = Buffer.from(kSection);
  const payload = Buffer.concat([leb(name.length), name, Buffer.from(version)]);
  return Buffer.concat([bytes, Buffer.from([0]), leb(payload.length), payload]);
}

// A file's bytes without what sealing adds, and with the version put in.
const kinds = {
  "files.js": {
    without: (b) => Buffer.from(b.toString("utf8").replace(kFilesLine, "")),
    with: (b, v) => {
      const text = b.toString("utf8");
      const cut = text.indexOf("\n") + 1;
      return Buffer.from(text.slice(0, cut) + `self.halkaVersion = "${v}";\n` + text.slice(cut));
    },
  },
  "halka.js": {
    without: (b) => Buffer.from(b.toString("utf8").replace(kScriptLine, "")),
    with: (b, v) => Buffer.concat([Buffer.from(`self.halkaScriptVersion = "${v}";\n`), b]),
  },
  "halka.wasm": {without: wasmWithout, with: wasmWith},
  "sw.js": {without: (b) => Buffer.from(b.toString("utf8").replace(kWorkerLines, ""))},
};

const digest = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

function writeIfChanged(file, bytes) {
  if (fs.existsSync(file) && fs.readFileSync(file).equals(bytes)) return;
  fs.writeFileSync(file, bytes);
}

// `bytes` are the file's, as written; `zopfli` the program that gzips it when given.
function compress(file, bytes, zopfli) {
  const text = /\.(html|js|svg|webmanifest)$/.test(file);
  writeIfChanged(file + ".gz", zopfli ?
      execFileSync(zopfli, ["--i15", "-c", file], {maxBuffer: 2 * bytes.length + 65536}) :
      zlib.gzipSync(bytes, {level: 9}));
  writeIfChanged(file + ".br", zlib.brotliCompressSync(bytes, {params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
    [zlib.constants.BROTLI_PARAM_MODE]: text ? zlib.constants.BROTLI_MODE_TEXT :
                                               zlib.constants.BROTLI_MODE_GENERIC,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
  }}));
}

function seal(site, zopfli) {
  const {names, bundle} = readList(site);
  const plain = new Map();
  const hash = crypto.createHash("sha256");
  for (const name of names) {
    const bytes = fs.readFileSync(path.join(site, name));
    const unsealed = kinds[name] ? kinds[name].without(bytes) : bytes;
    plain.set(name, unsealed);
    hash.update(`${name}\0${unsealed.length}\0`).update(unsealed);
  }
  const version = hash.digest("hex").slice(0, 12);
  const integrity = {};
  const sealed = new Map();
  for (const name of names) {
    if (name === "sw.js") continue;
    const bytes = kinds[name] && kinds[name].with ? kinds[name].with(plain.get(name), version) :
                                                    plain.get(name);
    sealed.set(name, bytes);
    integrity[name] = [bytes.length, digest(bytes).slice(0, 32)];
  }
  if (plain.has("sw.js")) {
    sealed.set("sw.js", Buffer.concat([
      Buffer.from(`self.halkaVersion = "${version}";\n` +
                  `self.halkaIntegrity = ${JSON.stringify(integrity)};\n` +
                  (bundle ? `self.halkaBundle = ${JSON.stringify(bundle)};\n` : "")),
      plain.get("sw.js")]));
  }
  if (bundle) {
    const parts = Object.keys(integrity).filter((name) => name.startsWith(bundle[1]));
    if (!parts.length) throw new Error(`the bundle ${bundle[0]} has no files under ${bundle[1]}`);
    sealed.set(bundle[0], Buffer.concat(parts.map((name) => sealed.get(name))));
  }
  for (const [name, bytes] of sealed) {
    const file = path.join(site, name);
    writeIfChanged(file, bytes);
    compress(file, bytes, kFirstVisit.has(name) ? zopfli : null);
  }
  // Compressed copies of files the site no longer has.
  const listed = new Set([...names, ...(bundle ? [bundle[0]] : [])]
                             .map((name) => path.join(site, name)));
  const stale = (dir) => {
    for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        stale(file);
      } else if (/\.(gz|br)$/.test(entry.name) && !listed.has(file.replace(/\.(gz|br)$/, ""))) {
        fs.rmSync(file);
      }
    }
  };
  stale(site);
  return version;
}

if (require.main === module) {
  if (process.argv.length !== 3 && process.argv.length !== 4) {
    console.error("usage: node seal-site.js SITE [ZOPFLI]");
    process.exit(2);
  }
  try {
    seal(path.resolve(process.argv[2]), process.argv[3]);
  } catch (e) {
    console.error(`seal-site: ${e.message}`);
    process.exit(1);
  }
}

module.exports = {seal, wasmWithout, wasmWith};
