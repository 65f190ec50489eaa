// Serves the browser build's folder over HTTP: node tools/web/serve.mjs DIR [--port N] [--lan]
//
// On 127.0.0.1 by default; --lan listens on every address of this machine too, for a phone
// on the same network, and prints them. Only files inside DIR are served, read-only.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const args = process.argv.slice(2);
let root = null;
let port = 8080;
let lan = false;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--port') {
    port = Number(args[++i]);
  } else if (args[i] === '--lan') {
    lan = true;
  } else if (root === null) {
    root = path.resolve(args[i]);
  } else {
    console.error(`serve: unexpected argument ${args[i]}`);
    process.exit(2);
  }
}
if (root === null || !Number.isInteger(port) || port < 0 || port > 65535) {
  console.error('usage: node tools/web/serve.mjs DIR [--port N] [--lan]');
  process.exit(2);
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.json': 'application/json',
};

const server = http.createServer((request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (name === '/') {
    name = '/wildbite.html';
  }
  const file = path.resolve(root, '.' + name);
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(404).end();
    return;
  }
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Content-Length': stat.size,
      // A rebuilt game shows at the next reload.
      'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    fs.createReadStream(file).pipe(response);
  });
});

server.listen(port, lan ? '0.0.0.0' : '127.0.0.1', () => {
  const bound = server.address().port;
  console.log(`serving ${root}`);
  console.log(`play at http://127.0.0.1:${bound}/`);
  if (lan) {
    for (const addresses of Object.values(os.networkInterfaces())) {
      for (const a of addresses ?? []) {
        if (a.family === 'IPv4' && !a.internal) {
          console.log(`on a phone on the same network: http://${a.address}:${bound}/`);
        }
      }
    }
  }
});
