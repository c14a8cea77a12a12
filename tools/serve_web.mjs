// Serves the browser build as a web host would: each file with its type, and the text, wasm and
// asset packages gzip-compressed (Content-Encoding) to a browser that takes it. Used by
// tools/web.sh and the browser tests.
//   node tools/serve_web.mjs FOLDER [PORT]   (PORT 0 or none: a free one; the address is printed)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.json': 'application/json', '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8', '.png': 'image/png', '.jpg': 'image/jpeg',
  '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream',
};
// Already compressed: gzip would only cost time.
const kStored = new Set(['.png', '.jpg']);

// File -> {stamp, body}: each file is compressed once a build, for every server of the process.
const compressed = new Map();

// Serves `folder` on 127.0.0.1:`port` (0: a free one). `rewrite(file, bytes)`, where given,
// changes a file's bytes before they are served.
export async function serveFolder(folder, {port = 0, rewrite = null} = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = path.join(root, path.normalize(name.endsWith('/') ? name + 'index.html' : name));
    const stat = file.startsWith(root + path.sep) && fs.existsSync(file) ? fs.statSync(file) : null;
    if (!stat || !stat.isFile()) {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
    const ext = path.extname(file);
    // A new build replaces the files: the browser asks again rather than keep an old one.
    const headers = {'Content-Type': kTypes[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding'};
    const bytes = fs.readFileSync(file);
    let body = rewrite ? rewrite(file, bytes) : bytes;
    if (!kStored.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      // A rewritten file is compressed on its own; the others once, while they stay the same.
      const stamp = `${stat.mtimeMs}:${stat.size}`;
      if (body !== bytes) {
        body = zlib.gzipSync(body, {level: 9});
      } else {
        if (compressed.get(file)?.stamp !== stamp) compressed.set(file, {stamp, body: zlib.gzipSync(bytes, {level: 9})});
        body = compressed.get(file).body;
      }
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port = '0'] = process.argv.slice(2);
  if (!folder || !fs.existsSync(folder) || !fs.statSync(folder).isDirectory() || !/^\d+$/.test(port)) {
    console.error('usage: node tools/serve_web.mjs FOLDER [PORT]: FOLDER must be a folder, PORT a number');
    process.exit(2);
  }
  try {
    const served = await serveFolder(folder, {port: Number(port)});
    console.log(served.url);
  } catch (error) {
    console.error(`tools/serve_web.mjs: cannot serve on port ${port}: ${error.message}`);
    process.exit(1);
  }
}
