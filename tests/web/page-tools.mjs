// Helpers of the browser tests: a static server for the built page on
// 127.0.0.1 only, and a look at a screenshot decoded by the page itself.
import {createReadStream, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, normalize} from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
};

// Serves `dir` on a free port of 127.0.0.1; resolves to {url, close()}.
export function startServer(dir) {
  const server = createServer((request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = join(dir, normalize(path).replace(/^(\.\.[/\\])+/, ''));
    let size;
    try {
      size = statSync(file).size;
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-store',
    });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()});
    });
  });
}

// Decodes a base64 PNG screenshot in the page: how many distinct colours it
// has (a blank or single-colour canvas has a handful), and the share of the
// `box` area (page pixels) in the menu's accent colour (bright orange).
export function checkPicture(page, pngBase64, box) {
  return page.evaluate(async (data, b) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const all = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    for (let i = 0; i < all.length; i += 4 * 7) colours.add((all[i] << 16) | (all[i + 1] << 8) | all[i + 2]);
    const x0 = Math.round(b.x - b.w * 0.4), y0 = Math.round(b.y - b.h * 0.3);
    const area = g.getImageData(x0, y0, Math.round(b.w * 0.8), Math.round(b.h * 0.6)).data;
    let accent = 0;
    for (let i = 0; i < area.length; i += 4) {
      const [r, gr, bl] = [area[i], area[i + 1], area[i + 2]];
      if (r > 200 && gr > 120 && gr < 230 && bl < 110) accent++;
    }
    return {colours: colours.size, buttonBright: accent / (area.length / 4)};
  }, pngBase64, box);
}
