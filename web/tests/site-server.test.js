// The site server of `./play --web` (tools/site-server.js), run as the command on a small site of
// its own: only the listed files and their compressed copies, no folder listings, 400 for a
// malformed request target, only GET and HEAD, 304 for what the client holds, on 127.0.0.1.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const {spawn} = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const http = require("node:http");
const zlib = require("node:zlib");

const kServer = path.resolve(__dirname, "../../tools/site-server.js");

// A site as the build writes it, with files the build may leave next to it that are not its own.
function makeSite() {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "halka-site-"));
  const files = {
    "index.html": "<!doctype html><title>page</title>",
    "page.js": "// page",
    "files.js": 'self.halkaVersion = "v1";\nself.halkaSite = ["index.html", "page.js", ' +
                '"files.js"];\nself.halkaFiles = {\n  "assets/line.svg": 0,\n  ' +
                '"assets/Sprites/aa/resim0.svg": 1\n};\n' +
                'self.halkaBundle = ["assets/Sprites/all.bundle", "assets/Sprites/"];\n',
    "assets/line.svg": "<svg/>",
    "assets/Sprites/all.bundle": "<svg id='0'/>",
    "assets/Sprites/aa/resim0.svg": "<svg id='0'/>",
    "README.md": "not served",
    "assets/notes.svg": "not listed",
  };
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(site, name)), {recursive: true});
    fs.writeFileSync(path.join(site, name), text);
  }
  // The build's compressed copies, for page.js only.
  fs.writeFileSync(path.join(site, "page.js.gz"), zlib.gzipSync(files["page.js"]));
  fs.writeFileSync(path.join(site, "page.js.br"), zlib.brotliCompressSync(files["page.js"]));
  fs.writeFileSync(path.join(site, "assets/notes.svg.gz"), zlib.gzipSync(files["assets/notes.svg"]));
  return {site, files};
}

// Starts the command and resolves with the address it prints.
function start(args) {
  const child = spawn(process.execPath, [kServer, ...args], {stdio: ["ignore", "pipe", "pipe"]});
  return new Promise((resolve, reject) => {
    let out = "", err = "";
    child.stdout.on("data", (d) => {
      out += d;
      const url = out.match(/http:\/\/[0-9.]+:[0-9]+\//);
      if (url) resolve({child, url: url[0]});
    });
    child.stderr.on("data", (d) => { err += d; });
    child.on("exit", (code) => reject(new Error(`server ended with ${code}: ${err}`)));
  });
}

// Ends the command and resolves with its exit status and error output.
function finish(args) {
  const child = spawn(process.execPath, [kServer, ...args], {stdio: ["ignore", "pipe", "pipe"]});
  let err = "";
  child.stderr.on("data", (d) => { err += d; });
  return new Promise((resolve) => child.on("exit", (code) => resolve({code, err})));
}

// One raw request; the status of the answer, or null when the connection ended without one.
function rawStatus(port, requestLine) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, "127.0.0.1");
    let answer = "";
    socket.on("connect", () => socket.write(`${requestLine}\r\nHost: x\r\nConnection: close\r\n\r\n`));
    socket.on("data", (d) => { answer += d; });
    socket.on("end", () => {
      const status = answer.match(/^HTTP\/1\.1 ([0-9]{3})/);
      resolve(status ? Number(status[1]) : null);
    });
    socket.on("error", reject);
  });
}

let fixture, server;
test.before(async () => {
  fixture = makeSite();
  server = await start(["--port", "0", fixture.site]);
});
test.after(() => {
  server.child.kill();
  fs.rmSync(fixture.site, {recursive: true, force: true});
});

test("serves exactly the listed files, with their types", async () => {
  const cases = [
    ["/", 200, fixture.files["index.html"], "text/html; charset=utf-8"],
    ["/index.html", 200, fixture.files["index.html"], "text/html; charset=utf-8"],
    ["/page.js?v=3", 200, fixture.files["page.js"], "text/javascript; charset=utf-8"],
    ["/files.js", 200, fixture.files["files.js"], "text/javascript; charset=utf-8"],
    ["/assets/line.svg", 200, fixture.files["assets/line.svg"], "image/svg+xml"],
    ["/assets/Sprites/aa/resim0.svg", 200, fixture.files["assets/Sprites/aa/resim0.svg"],
     "image/svg+xml"],
    ["/assets/Sprites%2Faa/resim0.svg", 200, fixture.files["assets/Sprites/aa/resim0.svg"],
     "image/svg+xml"],
    ["/assets/Sprites/all.bundle", 200, fixture.files["assets/Sprites/all.bundle"],
     "application/octet-stream"],
    ["/README.md", 404],
    ["/assets/notes.svg", 404],
    ["/assets/", 404],
    ["/assets", 404],
    ["/assets/Sprites/", 404],
    ["/nowhere.html", 404],
  ];
  for (const [target, status, body, type] of cases) {
    const res = await fetch(server.url.slice(0, -1) + target);
    assert.equal(res.status, status, target);
    const text = await res.text();
    if (status !== 200) {
      assert.ok(!text.includes("not served") && !text.includes("not listed"), target);
      continue;
    }
    assert.equal(text, body, target);
    assert.equal(res.headers.get("content-type"), type, target);
    assert.equal(res.headers.get("x-content-type-options"), "nosniff", target);
    assert.equal(res.headers.get("content-security-policy"), "frame-ancestors 'none'", target);
  }
});

// One request with `headers`; the status, headers and raw body of the answer.
function raw(url, method, headers) {
  return new Promise((resolve, reject) => {
    const req = http.request(url, {method, headers}, (res) => {
      const chunks = [];
      res.on("data", (d) => chunks.push(d));
      res.on("end", () => resolve({status: res.statusCode, headers: res.headers,
                                   body: Buffer.concat(chunks)}));
    });
    req.on("error", reject);
    req.end();
  });
}

test("sends the build's compressed copy to a client that takes it, the file to any other",
     async () => {
  const page = Buffer.from(fixture.files["page.js"]);
  const cases = [
    ["page.js", "gzip, deflate, br", "br"],
    ["page.js", "br;q=1.0, gzip;q=0.5", "br"],
    ["page.js", "gzip", "gzip"],
    ["page.js", "br;q=0, gzip", "gzip"],
    ["page.js", "gzip;q=0, br;q=0", undefined],
    ["page.js", "identity", undefined],
    ["page.js", "", undefined],
    ["index.html", "gzip, br", undefined],
  ];
  const decode = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync};
  for (const [name, accept, encoding] of cases) {
    const res = await raw(server.url + name, "GET", accept ? {"Accept-Encoding": accept} : {});
    const what = `${name} with "${accept}"`;
    assert.equal(res.status, 200, what);
    assert.equal(res.headers["content-encoding"], encoding, what);
    assert.equal(res.headers["vary"], "Accept-Encoding", what);
    assert.equal(Number(res.headers["content-length"]), res.body.length, what);
    const body = encoding ? decode[encoding](res.body) : res.body;
    assert.equal(body.toString(), fixture.files[name], what);
    if (encoding) assert.ok(!res.body.equals(page), what);
  }
  const head = await raw(server.url + "page.js", "HEAD", {"Accept-Encoding": "gzip"});
  assert.equal(head.headers["content-encoding"], "gzip");
  assert.equal(Number(head.headers["content-length"]),
               fs.statSync(path.join(fixture.site, "page.js.gz")).size);
  assert.equal(head.body.length, 0);
  // A copy asked for by its own name is a file of its own, sent as it is whatever the client
  // takes; only the listed files' copies are served, and only those the build wrote.
  for (const accept of ["gzip, br", ""]) {
    const copy = await raw(server.url + "page.js.gz", "GET", accept ? {"Accept-Encoding": accept} : {});
    assert.equal(copy.status, 200, accept);
    assert.equal(copy.headers["content-type"], "application/gzip", accept);
    assert.equal(copy.headers["content-encoding"], undefined, accept);
    assert.ok(copy.body.equals(fs.readFileSync(path.join(fixture.site, "page.js.gz"))), accept);
  }
  for (const name of ["index.html.gz", "assets/notes.svg.gz", "page.js.gz.gz"]) {
    assert.equal((await raw(server.url + name, "GET", {})).status, 404, name);
  }
});

test("what the client holds gets 304, each encoding with a tag of its own", async () => {
  const tags = new Set();
  for (const accept of ["br", "gzip", ""]) {
    const headers = accept ? {"Accept-Encoding": accept} : {};
    const first = await raw(server.url + "page.js", "GET", headers);
    const tag = first.headers["etag"];
    assert.match(tag, /^"[^"]+"$/, accept);
    tags.add(tag);
    const again = await raw(server.url + "page.js", "GET", {...headers, "If-None-Match": tag});
    assert.equal(again.status, 304, accept);
    assert.equal(again.body.length, 0, accept);
    assert.equal(again.headers["etag"], tag, accept);
    const other = await raw(server.url + "page.js", "GET", {...headers, "If-None-Match": '"x"'});
    assert.equal(other.status, 200, accept);
  }
  assert.equal(tags.size, 3);
  // A file changed on disk is sent again.
  const file = path.join(fixture.site, "assets/line.svg");
  const before = (await raw(server.url + "assets/line.svg", "GET", {})).headers["etag"];
  fs.writeFileSync(file, "<svg />");
  const after = await raw(server.url + "assets/line.svg", "GET", {"If-None-Match": before});
  fs.writeFileSync(file, fixture.files["assets/line.svg"]);
  assert.equal(after.status, 200);
  assert.equal(after.body.toString(), "<svg />");
});

test("a malformed request target gets 400, whatever lies behind it", async () => {
  const port = Number(new URL(server.url).port);
  const targets = ["/%00", "/index.html%00", "/index.html%00.svg", "/a%00b", "/%zz", "/%",
                   "/assets/..%2f..%2fREADME.md", "/../README.md", "/assets/../index.html",
                   "/./index.html", "//index.html", "/assets//line.svg", "/%5cindex.html",
                   "/index.html%0a", "/%1b[2J", "*"];
  for (const target of targets) {
    assert.equal(await rawStatus(port, `GET ${target} HTTP/1.1`), 400, target);
  }
  // A raw NUL or control byte in the request line: still an answer, not a dropped connection.
  assert.equal(await rawStatus(port, "GET /\0 HTTP/1.1"), 400);
  assert.equal(await rawStatus(port, "GET /\x01index.html HTTP/1.1"), 400);
});

test("only GET and HEAD; HEAD sends no body", async () => {
  const head = await fetch(server.url + "page.js",
                           {method: "HEAD", headers: {"Accept-Encoding": "identity"}});
  assert.equal(head.status, 200);
  assert.equal(head.headers.get("content-length"), String(fixture.files["page.js"].length));
  assert.equal(await head.text(), "");
  for (const method of ["POST", "PUT", "DELETE"]) {
    const res = await fetch(server.url + "index.html", {method});
    assert.equal(res.status, 405, method);
    assert.equal(res.headers.get("allow"), "GET, HEAD");
  }
});

test("listens on 127.0.0.1 only", async () => {
  assert.match(server.url, /^http:\/\/127\.0\.0\.1:[0-9]+\/$/);
  const port = Number(new URL(server.url).port);
  // Not on the IPv6 loopback either (refused, or no such address here).
  await assert.rejects(fetch(`http://[::1]:${port}/`));
});

test("refuses a site without the build's file list, and a bad port", async () => {
  const empty = fs.mkdtempSync(path.join(os.tmpdir(), "halka-site-"));
  try {
    const noList = await finish(["--port", "0", empty]);
    assert.equal(noList.code, 1);
    assert.match(noList.err, /files\.js/);
    for (const port of ["65536", "80x", "-1", ""]) {
      const bad = await finish(["--port", port, fixture.site]);
      assert.equal(bad.code, 2, port);
    }
    assert.equal((await finish([])).code, 2);
  } finally {
    fs.rmSync(empty, {recursive: true, force: true});
  }
});
