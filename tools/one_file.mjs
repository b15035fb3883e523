// Writes rvfit.html: the whole web edition in one file for a USB stick, a download folder, an
// e-mail attachment or a learning platform. A page opened from a folder may fetch nothing, not
// even a file beside it, so everything is inside: the modules bundled into one inline script
// (esbuild), the core's wasm as base64 in a data block that the script decodes (no script has to
// parse megabytes of string), the styles with the fonts and the pictures as data: URLs. A
// Content-Security-Policy with the hashes of the two scripts and the style lets the file load
// nothing from anywhere.
// usage: node tools/one_file.mjs SITE_DIR OUTPUT_HTML
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import * as esbuild from 'esbuild';

const [siteDir, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node tools/one_file.mjs SITE_DIR OUTPUT_HTML');
  process.exit(2);
}

const mediaTypes = { '.png': 'image/png', '.jpg': 'image/jpeg', '.ttf': 'font/ttf' };

function dataUrl(file) {
  const type = mediaTypes[path.extname(file)];
  if (!type) throw new Error(`no media type for ${file}`);
  return `data:${type};base64,${fs.readFileSync(file).toString('base64')}`;
}

const WASM_BLOCK = 'rvfit-core-wasm';

// The page's assets module, holding every picture of the site and reading the core's wasm from
// its data block.
function assetsModule() {
  const pictures = fs.readdirSync(path.join(siteDir, 'pictures')).sort()
    .map((name) => [`pictures/${name}`, dataUrl(path.join(siteDir, 'pictures', name))]);
  return `const files = new Map(${JSON.stringify(pictures)});
export const inlined = true;
export function assetUrl(name) {
  const url = files.get(name);
  if (url === undefined) throw new Error(\`\${name} is not in rvfit.html\`);
  return url;
}
export function wasmBinary() {
  const text = atob(document.getElementById('${WASM_BLOCK}').textContent);
  const bytes = new Uint8Array(text.length);
  for (let at = 0; at < text.length; ++at) bytes[at] = text.charCodeAt(at);
  return bytes;
}
`;
}

// The site's modules as one, its assets module swapped for the one-file version.
async function bundleScripts() {
  const oneFile = {
    name: 'one-file',
    setup(build) {
      build.onResolve({ filter: /\/assets\.js$/ }, () => ({ path: 'assets', namespace: 'one-file' }));
      build.onLoad({ filter: /.*/, namespace: 'one-file' }, () => ({ contents: assetsModule(), loader: 'js' }));
    },
  };
  const result = await esbuild.build({
    entryPoints: [path.join(siteDir, 'src/main.js')],
    bundle: true,
    format: 'esm',
    minify: true,
    legalComments: 'none',
    write: false,
    logLevel: 'warning',
    plugins: [oneFile],
  });
  return result.outputFiles[0].text;
}

function styles() {
  return fs.readFileSync(path.join(siteDir, 'style.css'), 'utf8')
    .replace(/url\("(fonts\/[^"]+)"\)/g, (whole, file) => `url("${dataUrl(path.join(siteDir, file))}")`);
}

// Text that may stand inside <script> or <style>: nothing in it may end the element early.
function inline(text, tag) {
  return text.replace(new RegExp(`</(${tag})`, 'gi'), '<\\/$1').replace(/<!--/g, '<\\!--');
}

const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;

async function main() {
  const startScript = inline(fs.readFileSync(path.join(siteDir, 'start.js'), 'utf8'), 'script');
  const moduleScript = inline(await bundleScripts(), 'script');
  const style = inline(styles(), 'style');
  const wasm = fs.readFileSync(path.join(siteDir, 'rvfit_core.wasm')).toString('base64');
  const policy = ["default-src 'none'", `script-src ${hash(startScript)} ${hash(moduleScript)} 'wasm-unsafe-eval'`,
    `style-src ${hash(style)}`, 'img-src data: blob:', 'media-src blob:', 'font-src data:'].join('; ');

  let page = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
  // The site's own file links go: preloads, manifest, offline copy, the files now inlined.
  page = page.replace(/^<link rel="(?:preload|modulepreload|manifest|stylesheet)"[^>]*>\n/gm, '')
    .replace(/^<!--[^]*?-->\n/gm, '')
    .replace(/^<script src="offline\.js"[^>]*><\/script>\n/m, '')
    .replace(/^<script type="module" src="src\/main\.js"><\/script>\n/m, '');
  const replacements = [
    [/<html lang="de">/, '<html lang="de" data-one-file="">'],
    [/<meta http-equiv="Content-Security-Policy" content="[^"]*">/,
      `<meta http-equiv="Content-Security-Policy" content="${policy}">`],
    [/<link rel="icon" href="pictures\/icon32\.png">/,
      `<link rel="icon" href="${dataUrl(path.join(siteDir, 'pictures/icon32.png'))}">`],
    [/<script src="start\.js"><\/script>/, () => `<style>${style}</style>\n<script>${startScript}</script>`],
    // At the end, so that the start screen above it shows while the megabytes of the program
    // (its core's wasm among them) are still being read.
    [/<\/body>/, () => `<script type="application/octet-stream" id="${WASM_BLOCK}">${wasm}</script>\n`
      + `<script type="module">${moduleScript}</script>\n</body>`],
  ];
  for (const [pattern, replacement] of replacements) {
    if (!pattern.test(page)) throw new Error(`index.html: ${pattern} not found`);
    page = page.replace(pattern, replacement);
  }
  const left = page.match(/(?:href|src)="(?!data:)[^"]*"/g);
  if (left) throw new Error(`index.html still names files: ${left.join(', ')}`);
  fs.mkdirSync(path.dirname(output), { recursive: true });
  fs.writeFileSync(output, page);
}

await main();
