// The home-screen icons of the page, cut from the game's own art at build time: a square of a
// generated image (the first menu's neon "T" on its stage), averaged down or stretched to each
// size. Run by the browser build (platform/web/web_app.cmake):
//   node make_icons.mjs SOURCE.png X Y SIDE OUT_FOLDER SIZE...
// writes OUT_FOLDER/icon-SIZE.png for each SIZE. Reads 8-bit RGB or RGBA PNGs without
// interlacing, which is what the asset generator writes; anything else is refused by name.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

function fail(message) {
  console.error(`make_icons: ${message}`);
  process.exit(1);
}

// The pixels of a PNG as RGBA bytes.
function readPng(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.length < 8 || bytes.readUInt32BE(0) !== 0x89504e47) fail(`${file} is not a PNG`);
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at + 8 <= bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = {2: 3, 6: 4}[colour] || 0;
      if (depth !== 8 || !channels || interlace) fail(`${file}: only 8-bit RGB or RGBA without interlacing`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  if (!width || raw.length < height * (stride + 1)) fail(`${file} is cut short`);
  // Undo each row's filter (PNG's five: none, sub, up, average, Paeth).
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0, b = up[i], c = i >= channels ? up[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) fail(`${file}: unknown row filter ${filter}`);
      out[i] = (row[i] + predicted) & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let p = 0; p < width * height; ++p) pixels.copy(rgba, p * 4, p * channels, p * channels + channels);
  return {width, height, rgba};
}

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function writePng(file, side, rgba) {
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])));
    return Buffer.concat([head, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(side * (side * 4 + 1));
  for (let y = 0; y < side; ++y) rgba.copy(rows, y * (side * 4 + 1) + 1, y * side * 4, (y + 1) * side * 4);
  fs.writeFileSync(file, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, {level: 9})), chunk('IEND', Buffer.alloc(0))]));
}

// The square (x0, y0, side) of `image` at `size` pixels a side: each output pixel is the mean of
// the source area it covers (bilinear where the source is smaller than the icon).
function resample(image, x0, y0, side, size) {
  const out = Buffer.alloc(size * size * 4);
  const at = (x, y, c) => image.rgba[(Math.min(image.height - 1, Math.max(0, y)) * image.width +
                                      Math.min(image.width - 1, Math.max(0, x))) * 4 + c];
  const step = side / size;
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      for (let c = 0; c < 4; ++c) {
        let value;
        if (step >= 1) {
          let sum = 0, count = 0;
          for (let sy = Math.floor(y0 + y * step); sy < y0 + (y + 1) * step; ++sy) {
            for (let sx = Math.floor(x0 + x * step); sx < x0 + (x + 1) * step; ++sx) {
              sum += at(sx, sy, c);
              ++count;
            }
          }
          value = sum / count;
        } else {
          const fx = x0 + (x + 0.5) * step - 0.5, fy = y0 + (y + 0.5) * step - 0.5;
          const ix = Math.floor(fx), iy = Math.floor(fy), tx = fx - ix, ty = fy - iy;
          value = (at(ix, iy, c) * (1 - tx) + at(ix + 1, iy, c) * tx) * (1 - ty) +
                  (at(ix, iy + 1, c) * (1 - tx) + at(ix + 1, iy + 1, c) * tx) * ty;
        }
        out[(y * size + x) * 4 + c] = Math.round(value);
      }
    }
  }
  return out;
}

const [source, xText, yText, sideText, folder, ...sizes] = process.argv.slice(2);
if (!folder || !sizes.length) fail('usage: make_icons.mjs SOURCE.png X Y SIDE OUT_FOLDER SIZE...');
const image = readPng(source);
const [x0, y0, side] = [xText, yText, sideText].map(Number);
if (![x0, y0, side].every(Number.isInteger) || x0 < 0 || y0 < 0 || side < 1 ||
    x0 + side > image.width || y0 + side > image.height) {
  fail(`the square ${x0},${y0} of side ${side} is not inside ${source} (${image.width} x ${image.height})`);
}
for (const size of sizes.map(Number)) {
  writePng(path.join(folder, `icon-${size}.png`), size, resample(image, x0, y0, side, size));
}
