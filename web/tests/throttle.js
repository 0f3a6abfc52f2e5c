// A slow link between the browser and a server on this machine, for measuring a first visit as a
// phone on a slow network meets it: a TCP proxy on 127.0.0.1 whose connections all share one link
// of `kbps` kilobits a second each way, with `rttMs` of round trip. The page, its service worker
// and every connection of theirs go through it alike (the browser's own network throttling leaves
// the service worker's requests out).
//
//   const link = await throttle({port: 8080}, {kbps: 400, rttMs: 400});
//   ... browse link.url ...
//   await link.close();
//
// What it models: a new connection carries data only once its handshake has taken a round trip;
// every byte takes half the round trip to cross, after waiting for the link; the link sends one
// packet of 1460 bytes at a time, taking turns between the connections that have something to
// send, so that they share it as TCP connections do. Nothing is lost or reordered, and there is
// no slow start. A connection that the browser closes (a request it cancelled) still gets the
// round trip's worth of bytes that were on their way, one bandwidth-delay product; the rest of
// what the server had written goes no further, as a reset TCP connection's unsent data.
"use strict";
const net = require("node:net");

const kPacket = 1460;

// Hands the connection's packets over at their times, in the order they were sent.
function arrive(queue, packet, at) {
  queue.flying = queue.flying || [];
  queue.flying.push([Math.max(at, queue.lastAt || 0), packet]);
  queue.lastAt = queue.flying[queue.flying.length - 1][0];
  if (queue.flying.length > 1) return;
  const land = () => {
    const now = Date.now();
    while (queue.flying.length && queue.flying[0][0] <= now) {
      const [, landed] = queue.flying.shift();
      if (landed) {
        queue.deliver(landed);
      } else {
        queue.finish();
      }
    }
    if (queue.flying.length) setTimeout(land, queue.flying[0][0] - now);
  };
  setTimeout(land, queue.flying[0][0] - Date.now());
}

// One direction of the link: packets go out one at a time, in turns between connections.
class Direction {
  constructor(bytesPerMs, delayMs) {
    this.bytesPerMs = bytesPerMs;
    this.delayMs = delayMs;
    this.queues = [];
    this.turn = 0;
    this.busy = false;
  }

  // Queues `data` of a connection (its queue: {packets, readyAt, deliver}).
  send(queue, data) {
    for (let at = 0; at < data.length; at += kPacket) {
      queue.packets.push(data.subarray(at, at + kPacket));
    }
    if (!this.queues.includes(queue)) this.queues.push(queue);
    this.pump();
  }

  pump() {
    if (this.busy) return;
    const now = Date.now();
    let waitUntil = Infinity;
    for (let k = 0; k < this.queues.length; ++k) {
      const i = (this.turn + k) % this.queues.length;
      const queue = this.queues[i];
      if (queue.packets.length === 0) continue;
      if (queue.readyAt > now) {
        waitUntil = Math.min(waitUntil, queue.readyAt);
        continue;
      }
      const packet = queue.packets.shift();
      this.turn = i + 1;
      const sendMs = packet.length / this.bytesPerMs;
      arrive(queue, packet, now + sendMs + this.delayMs);
      this.busy = true;
      setTimeout(() => {
        this.busy = false;
        this.queues = this.queues.filter((q) => q.packets.length > 0 || q.ending);
        this.pump();
      }, sendMs);
      return;
    }
    if (waitUntil !== Infinity) {
      this.busy = true;
      setTimeout(() => {
        this.busy = false;
        this.pump();
      }, waitUntil - now);
    }
  }

  // Ends the connection's side once everything queued before has arrived.
  end(queue, finish) {
    queue.ending = true;
    const check = () => {
      if (queue.packets.length > 0) return setTimeout(check, 5);
      queue.finish = finish;
      arrive(queue, null, Date.now() + this.delayMs);
    };
    check();
  }
}

function throttle(target, {kbps = 400, rttMs = 400} = {}) {
  const bytesPerMs = kbps * 1000 / 8 / 1000;
  const down = new Direction(bytesPerMs, rttMs / 2);
  const up = new Direction(bytesPerMs, rttMs / 2);
  const inFlight = bytesPerMs * rttMs;
  const sockets = new Set();
  const server = net.createServer((client) => {
    const origin = net.connect(target.port, target.host || "127.0.0.1");
    sockets.add(client);
    sockets.add(origin);
    client.setNoDelay(true);
    origin.setNoDelay(true);
    // The handshake: the first request leaves a round trip after the connection was opened.
    const upQueue = {packets: [], readyAt: Date.now() + rttMs,
                     deliver: (p) => origin.destroyed || origin.write(p)};
    const downQueue = {packets: [], readyAt: 0, deliver: (p) => client.destroyed || client.write(p)};
    client.on("data", (d) => up.send(upQueue, d));
    origin.on("data", (d) => down.send(downQueue, d));
    client.on("end", () => up.end(upQueue, () => origin.end()));
    origin.on("end", () => down.end(downQueue, () => client.end()));
    const drop = () => {
      client.destroy();
      origin.destroy();
      sockets.delete(client);
      sockets.delete(origin);
    };
    client.on("error", drop);
    origin.on("error", drop);
    client.on("close", () => {
      sockets.delete(client);
      let kept = 0;
      downQueue.packets = downQueue.packets.filter((p) => (kept += p.length) <= inFlight);
      upQueue.packets.length = 0;
      origin.destroy();
    });
    origin.on("close", () => sockets.delete(origin));
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => {
          for (const s of sockets) s.destroy();
          server.close(done);
        }),
      });
    });
  });
}

module.exports = {throttle};
