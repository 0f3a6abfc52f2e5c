// The built site (build/web/site) as the build wrote it: the same files whichever command builds
// it, sealed with one version, and compressed copies that are the files.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const {execFileSync} = require("node:child_process");
const crypto = require("node:crypto");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const h = require("./harness.js");
const {readFileList} = require("../../tools/site-server.js");
const {wasmWithout} = require("../../platform/web/seal-site.js");

const build = path.resolve(h.site, "..");
const list = readFileList(h.site);
const names = [...list.files, ...list.pictures];

// Every file under `dir`, relative to it.
function filesUnder(dir) {
  const found = [];
  const walk = (at) => {
    for (const entry of fs.readdirSync(at, {withFileTypes: true})) {
      const file = path.join(at, entry.name);
      if (entry.isDirectory()) {
        walk(file);
      } else {
        found.push(path.relative(dir, file));
      }
    }
  };
  walk(dir);
  return found.sort();
}

test("the site step writes the same files again, with nothing of the machine's around it", () => {
  // The step as the build runs it (`./play --web`, `./test web` and a build by hand all run this
  // one), into a folder of its own and with an environment that holds nothing but the PATH: no
  // browser, no test package and no setting of the shell the build ran in can change a byte.
  const commands = execFileSync("ninja", ["-C", build, "-t", "commands", "halka_web_site"],
                                {encoding: "utf8"}).split("\n");
  const step = commands.find((line) => line.includes("site.cmake"));
  assert.ok(step, "the build has a site step");
  const again = fs.mkdtempSync(path.join(os.tmpdir(), "halka-site-again-"));
  try {
    const command = step.replace(/-DSITE=\S+/, `-DSITE=${again}`);
    assert.notEqual(command, step);
    execFileSync("sh", ["-c", command], {env: {PATH: "/usr/bin:/bin"}, stdio: "pipe"});
    const written = filesUnder(h.site).filter((f) => !/\.new$/.test(f));
    assert.deepEqual(filesUnder(again), written);
    for (const file of written) {
      assert.ok(fs.readFileSync(path.join(again, file)).equals(fs.readFileSync(path.join(h.site, file))),
                `${file} differs`);
    }
  } finally {
    fs.rmSync(again, {recursive: true, force: true});
  }
});

test("every file has its .gz and .br beside it, and they are the file", () => {
  for (const name of [...names, list.bundle]) {
    const file = path.join(h.site, name);
    const bytes = fs.readFileSync(file);
    assert.ok(zlib.gunzipSync(fs.readFileSync(file + ".gz")).equals(bytes), `${name}.gz`);
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(file + ".br")).equals(bytes), `${name}.br`);
  }
});

// What a first visit waits for is gzipped harder than zlib can: a build that lost zopfli would still
// pass the test above.
test("the first visit's files are gzipped smaller than gzip -9 makes them", () => {
  for (const name of ["halka.wasm", "halka.js", "files.js", "page.js", "index.html"]) {
    const file = path.join(h.site, name);
    const zlibs = zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
    const ours = fs.statSync(file + ".gz").size;
    assert.ok(ours < zlibs, `${name}.gz is ${ours} B, gzip -9 makes ${zlibs} B`);
  }
});

test("one version in files.js, the game's script, its WebAssembly and the worker's list", () => {
  const read = (name) => fs.readFileSync(path.join(h.site, name));
  const version = list.version;
  assert.match(version, /^[0-9a-f]{12}$/);
  assert.ok(read("halka.js").toString().startsWith(`self.halkaScriptVersion = "${version}";\n`));
  const wasm = read("halka.wasm");
  const sections = WebAssembly.Module.customSections(new WebAssembly.Module(wasm), "halka-version");
  assert.deepEqual(sections.map((s) => Buffer.from(s).toString()), [version]);
  assert.ok(wasmWithout(wasm).length < wasm.length);
  const worker = read("sw.js").toString();
  assert.ok(worker.startsWith(`self.halkaVersion = "${version}";\nself.halkaIntegrity = `));
  const integrity = JSON.parse(worker.split("\n")[1].replace(/^self\.halkaIntegrity = /, "")
                                                    .replace(/;$/, ""));
  // Every file but the worker, with its size and hash.
  assert.deepEqual(Object.keys(integrity).sort(), names.filter((n) => n !== "sw.js").sort());
  for (const [name, [size, hash]] of Object.entries(integrity)) {
    const bytes = read(name);
    assert.equal(size, bytes.length, name);
    assert.equal(hash, crypto.createHash("sha256").update(bytes).digest("hex").slice(0, 32), name);
  }
});

test("the bundle is every picture, one after the other as the worker cuts it", () => {
  const worker = fs.readFileSync(path.join(h.site, "sw.js"), "utf8").split("\n");
  const integrity = JSON.parse(worker[1].replace(/^self\.halkaIntegrity = /, "").replace(/;$/, ""));
  const [name, folder] = JSON.parse(worker[2].replace(/^self\.halkaBundle = /, "")
                                             .replace(/;$/, ""));
  assert.equal(name, list.bundle);
  // The worker takes the files under the folder in the list's order.
  const parts = Object.keys(integrity).filter((file) => file.startsWith(folder));
  assert.deepEqual([...parts].sort(), [...list.pictures].sort());
  const solutions = parts.filter((n) => /^assets\/Sprites\/(aa|bb)\/resim[0-9]+\.svg$/.test(n));
  assert.equal(solutions.length, 70 + 57);
  const bundle = fs.readFileSync(path.join(h.site, name));
  let at = 0;
  for (const part of parts) {
    const [size, hash] = integrity[part];
    const piece = bundle.subarray(at, at += size);
    assert.equal(crypto.createHash("sha256").update(piece).digest("hex").slice(0, 32), hash, part);
  }
  assert.equal(at, bundle.length);
});

test("the page's policy runs its one inline script, and no other", () => {
  const page = fs.readFileSync(path.join(h.site, "index.html"), "utf8");
  const inline = [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
  assert.equal(inline.length, 1);
  const policy = page.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
  const scripts = policy.split(";").map((d) => d.trim()).find((d) => d.startsWith("script-src "));
  const hashes = scripts.split(/\s+/).filter((s) => s.startsWith("'sha256-"));
  const digest = crypto.createHash("sha256").update(inline[0]).digest("base64");
  assert.deepEqual(hashes, [`'sha256-${digest}'`]);
});
