#!/usr/bin/env node
// The reference of bench/live_bench.cpp: a wss:// server on the npm `ws` package that answers every
// OCPP call the way the hub answers a Heartbeat. Prints its port, runs until its standard input ends.
//   node bench/live_ws_server.mjs CERT.pem KEY.pem [workers]
// With a number of workers above 0, node's `cluster` runs that many processes on one port.
import cluster from 'node:cluster';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { WebSocketServer } from 'ws';

const [certFile, keyFile, workerText = '0'] = process.argv.slice(2);
const workers = Number(workerText);

function serve(onListening) {
  const server = createServer({ cert: readFileSync(certFile), key: readFileSync(keyFile), minVersion: 'TLSv1.2' });
  const sockets = new WebSocketServer({
    server,
    perMessageDeflate: false,
    maxPayload: 60000,
    handleProtocols: (offered) => (offered.has('ocpp1.6') ? 'ocpp1.6' : false),
  });
  sockets.on('connection', (socket) => {
    socket.on('message', (data, binary) => {
      let frame;
      try {
        frame = JSON.parse(data.toString());
      } catch {
        socket.terminate();
        return;
      }
      if (binary || !Array.isArray(frame) || frame[0] !== 2) {
        socket.terminate();
        return;
      }
      const currentTime = new Date().toISOString().replace(/\.\d+Z$/, 'Z');
      socket.send(JSON.stringify([3, frame[1], { currentTime }]));
    });
  });
  server.listen(0, '127.0.0.1', () => onListening(server.address().port));
}

if (workers > 0 && cluster.isPrimary) {
  // Workers listening on port 0 share the one port the primary picks.
  let listening = 0;
  for (let i = 0; i < workers; i++) {
    cluster.fork().on('message', (port) => {
      if (++listening === workers) process.stdout.write(`${port}\n`);
    });
  }
  process.stdin.on('end', () => {
    for (const worker of Object.values(cluster.workers)) worker.kill();
    process.exit(0);
  });
  process.stdin.resume();
} else if (workers > 0) {
  serve((port) => process.send(port));
} else {
  serve((port) => process.stdout.write(`${port}\n`));
  process.stdin.on('end', () => process.exit(0));
  process.stdin.resume();
}
