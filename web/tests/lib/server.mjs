// A static file server on loopback for the browser tests: each test starts its own on a free
// port, so tests never share state. `prefix` mounts the site in a sub-folder ("/rvfit/"), as a
// school's web server may.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
};

// The file below `root` that `urlPath` names, or null when it leaves the root or the prefix.
function resolveFile(root, prefix, urlPath) {
  if (!urlPath.startsWith(prefix)) return null;
  let relative = decodeURIComponent(urlPath.slice(prefix.length));
  if (relative === '' || relative.endsWith('/')) relative += 'index.html';
  const file = path.resolve(root, relative);
  return file.startsWith(path.resolve(root) + path.sep) ? file : null;
}

export async function startServer(root, { prefix = '/', contentType = null } = {}) {
  const requests = [];
  const server = http.createServer(async (request, response) => {
    const urlPath = new URL(request.url, 'http://localhost').pathname;
    requests.push(urlPath);
    const file = resolveFile(root, prefix, urlPath);
    try {
      if (!file) throw new Error('outside the site');
      const body = await fs.readFile(file);
      response.writeHead(200, {
        'Content-Type': contentType ?? contentTypes[path.extname(file)] ?? 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}${prefix}`,
    requests,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}
