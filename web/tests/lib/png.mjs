// A small PNG reader for the pictures rvfit writes (8-bit RGB or RGBA, not interlaced), so the
// tests compare pixels without another dependency. Returns { width, height, rgba }.
import zlib from 'node:zlib';

const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function readChunks(bytes) {
  const chunks = [];
  for (let at = signature.length; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    chunks.push({ type: bytes.toString('latin1', at + 4, at + 8), data: bytes.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return chunks;
}

// The Paeth predictor of the PNG filters.
function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

function predict(filter, left, up, upLeft) {
  switch (filter) {
    case 0: return 0;
    case 1: return left;
    case 2: return up;
    case 3: return (left + up) >> 1;
    case 4: return paeth(left, up, upLeft);
    default: throw new Error(`PNG: unknown filter ${filter}`);
  }
}

function unfilter(raw, width, height, channels) {
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[out + x - channels] : 0;
      const up = y > 0 ? pixels[out - stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[out - stride + x - channels] : 0;
      pixels[out + x] = (line[x] + predict(filter, left, up, upLeft)) & 0xff;
    }
  }
  return pixels;
}

export function decodePng(bytes) {
  bytes = Buffer.from(bytes);
  if (!bytes.subarray(0, 8).equals(signature)) throw new Error('PNG: not a PNG file');
  const chunks = readChunks(bytes);
  const header = chunks.find((chunk) => chunk.type === 'IHDR').data;
  const width = header.readUInt32BE(0);
  const height = header.readUInt32BE(4);
  const [bitDepth, colourType, , , interlace] = header.subarray(8, 13);
  const channels = { 2: 3, 6: 4 }[colourType];
  if (bitDepth !== 8 || !channels || interlace !== 0) {
    throw new Error(`PNG: depth ${bitDepth}, colour type ${colourType}, interlace ${interlace} not read here`);
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks.filter((chunk) => chunk.type === 'IDAT').map((chunk) => chunk.data)));
  const pixels = unfilter(raw, width, height, channels);
  if (channels === 4) return { width, height, rgba: pixels };
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; ++i) pixels.copy(rgba, i * 4, i * 3, i * 3 + 3);
  return { width, height, rgba };
}

// Where two pictures of the same size differ in colour (alpha ignored): the count and the first.
// `ignore` ({ left, top, right, bottom }, inclusive) leaves a rectangle out.
export function comparePictures(a, b, ignore = null) {
  if (a.width !== b.width || a.height !== b.height) {
    return { count: Infinity, first: `size ${a.width}x${a.height} vs ${b.width}x${b.height}` };
  }
  let count = 0;
  let first = null;
  const ignored = (x, y) => ignore && x >= ignore.left && x <= ignore.right && y >= ignore.top && y <= ignore.bottom;
  for (let i = 0; i < a.width * a.height; ++i) {
    if (ignored(i % a.width, Math.floor(i / a.width))) continue;
    const at = i * 4;
    if (a.rgba[at] !== b.rgba[at] || a.rgba[at + 1] !== b.rgba[at + 1] || a.rgba[at + 2] !== b.rgba[at + 2]) {
      count += 1;
      first ??= `(${i % a.width}, ${Math.floor(i / a.width)})`;
    }
  }
  return { count, first };
}
