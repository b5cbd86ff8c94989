// Reading PNG files (8-bit RGB or RGBA, not interlaced, as the capture runner and the browser
// write them) into RGB bytes, to compare pictures pixel for pixel.
import {inflateSync} from 'node:zlib';

export function decodePng(bytes) {
  const signature = '89504e470d0a1a0a';
  if (bytes.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG file');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = {2: 3, 6: 4}[colour];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
      }
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
      }
      pixels[y * stride + x] = (line[x] + predicted) & 0xFF;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    pixels.copy(rgb, i * 3, i * channels, i * channels + 3);
  }
  return {width, height, rgb};
}

// How many pixels differ, and the first that does.
export function comparePictures(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    return {sizeDiffers: true, differing: a.width * a.height, first: null};
  }
  let differing = 0, first = null;
  for (let i = 0; i < a.width * a.height; ++i) {
    const j = i * 3;
    if (a.rgb[j] !== b.rgb[j] || a.rgb[j + 1] !== b.rgb[j + 1] || a.rgb[j + 2] !== b.rgb[j + 2]) {
      if (first === null) first = {x: i % a.width, y: Math.floor(i / a.width)};
      ++differing;
    }
  }
  return {sizeDiffers: false, differing, first};
}
