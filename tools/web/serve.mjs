// Serves the browser build's folder over HTTP: node tools/web/serve.mjs DIR [--port N] [--lan]
//
// On 127.0.0.1 by default; --lan listens on every address of this machine too, for a phone
// on the same network, and prints them. Only files inside DIR are served, read-only.
// The browser test and the start benchmark serve the folder the same way (serve()).
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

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

// Serves `folder` on `port` (0: any free one), on every address with `lan`; resolves to the
// listening server once it listens.
export function serve(folder, { port = 8080, lan = false } = {}) {
  const root = path.resolve(folder);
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
      // The browser asks again at every visit (a rebuilt game shows at the next reload) and
      // is told when nothing changed, so it keeps its copy and the code it compiled from it.
      const tag = `"${stat.size}-${Math.floor(stat.mtimeMs)}"`;
      const headers = {
        'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: tag,
        'Last-Modified': stat.mtime.toUTCString(),
      };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      response.writeHead(200, { ...headers, 'Content-Length': stat.size });
      if (request.method === 'HEAD') {
        response.end();
        return;
      }
      fs.createReadStream(file).pipe(response);
    });
  });

  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, lan ? '0.0.0.0' : '127.0.0.1', () => resolve(server));
  });
}

function main(args) {
  let root = null;
  let port = 8080;
  let lan = false;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port') {
      port = Number(args[++i]);
    } else if (args[i] === '--lan') {
      lan = true;
    } else if (root === null) {
      root = args[i];
    } else {
      console.error(`serve: unexpected argument ${args[i]}`);
      process.exit(2);
    }
  }
  if (root === null || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node tools/web/serve.mjs DIR [--port N] [--lan]');
    process.exit(2);
  }

  serve(root, { port, lan }).then((server) => {
    const bound = server.address().port;
    console.log(`serving ${path.resolve(root)}`);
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
  }, (error) => {
    console.error(`serve: cannot listen on port ${port}: ${error.message}`);
    process.exit(1);
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2));
}
