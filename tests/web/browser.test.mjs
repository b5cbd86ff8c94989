// The show in a real browser: Debian's chromium, headless, driven over the DevTools protocol. It
// loads the site from a local server, answers the sound set-up, compares frames on the canvas with
// the capture runner's 4:3 snapshots of the same ticks, listens to the music through a tap node,
// checks the frame clock against the wall clock, ends a scene with a key, waits for the closing
// line, plays the whole show on virtual time for its digest, and loads the site with a data file
// missing.
//
// FRELK_SITE: the site (default build-web/site); FRELK_NATIVE_BUILD: the native build whose
// capture runner and data give the expected frames and digest (default build).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {after, before, describe, test} from 'node:test';

import {alt, Browser, keys} from './cdp.mjs';
import {comparePictures, decodePng} from './png.mjs';
import {startServer} from './site_server.mjs';

const project = resolve(import.meta.dirname ?? new URL('.', import.meta.url).pathname, '../..');
const site = resolve(project, process.env.FRELK_SITE ?? 'build-web/site');
const native = resolve(project, process.env.FRELK_NATIVE_BUILD ?? 'build');

// Ticks whose frames are compared: the first picture's hold, the burst picture, the burst in
// flight, the title. Every one is mode 13h, whose 4:3 snapshot is 1600x1200: the page is that size.
const heldTicks = [205, 540, 700, 1000];
const width = 1600;
const height = 1200;
const frameRate = 70.086;

let server;
let browser;
let expected;  // the capture runner's outputs

function capture() {
  const folder = mkdtempSync(join(tmpdir(), 'frelk-web-expected-'));
  execFileSync(join(native, 'src/app/frelkfest-capture'), [
    '--data', join(native, 'data'), '--quiet', '--digest', join(folder, 'digest.txt'),
    '--png-at', heldTicks.join(','), '--png-dir', folder,
  ], {stdio: 'inherit'});
  const snapshot = tick => decodePng(readFileSync(
    join(folder, `tick-${String(tick).padStart(6, '0')}-4x3.png`)));
  const result = {
    digest: readFileSync(join(folder, 'digest.txt'), 'utf8'),
    frames: new Map(heldTicks.map(tick => [tick, snapshot(tick)])),
  };
  rmSync(folder, {recursive: true, force: true});
  return result;
}

// Keeps the level of what the show's sound node puts out, through an analyser beside it.
const tapSource = `(() => {
  const audio = frelkPage.audio();
  if (!audio) return false;
  const analyser = audio.context.createAnalyser();
  analyser.fftSize = 2048;
  audio.node.connect(analyser);
  const samples = new Float32Array(analyser.fftSize);
  const level = {sumSquares: 0, count: 0, peak: 0, clipped: 0};
  setInterval(() => {
    analyser.getFloatTimeDomainData(samples);
    for (const sample of samples) {
      level.sumSquares += sample * sample;
      level.peak = Math.max(level.peak, Math.abs(sample));
      if (Math.abs(sample) >= 0.999) ++level.clipped;
    }
    level.count += samples.length;
  }, 40);
  window.frelkLevel = level;
  return true;
})()`;

before(async () => {
  expected = capture();
  server = await startServer(site);
  browser = await Browser.launch({width, height});
});

after(async () => {
  await browser?.close();
  await server?.close();
});

describe('the show in the page', () => {
  let page;
  const loadedAt = {};
  const whole = {x: 0, y: 0, width, height};
  let setupScreen;  // the first set-up screen as the page shows it, and after Down
  let setupMoved;

  test('loads from the local server with no console error and asks for a start', async () => {
    page = await browser.newPage({width, height});
    await page.navigate(`${server.url}?hold=${heldTicks.join(',')}`);
    await page.waitFor(`window.frelkPage?.state === 'ready'`, 30, 'the start prompt');
    loadedAt.ready = await page.evaluate('performance.now()');
    const prompt = await page.evaluate(`document.getElementById('start').innerText`);
    assert.equal(prompt.trim(), 'click or press a key to start');
    assert.deepEqual(page.errors, []);
    // Only the canvas is compared: the full-screen button stays out of the screenshots.
    await page.evaluate(`document.getElementById('fullscreen').hidden = true`);
  });

  test('the sound set-up comes within 2 s of loading and answers keys', async () => {
    await page.click(width / 2, height / 2);
    const firstFrame = await page.waitFor('frelkPage.firstFrameAt', 10, 'the first set-up screen');
    console.log(`# start prompt after ${loadedAt.ready.toFixed(0)} ms, first set-up screen ` +
                `after ${firstFrame.toFixed(0)} ms`);
    assert.ok(firstFrame < 2000, `first set-up screen after ${firstFrame} ms`);
    // The set-up screens are still pictures: each answer to a key is a change on the canvas.
    const first = await page.screenshot(whole);
    await page.press(keys.down);
    setupMoved = await page.waitForScreenshot(whole, shot => !shot.equals(first), 10,
                                              'an answer to Down');
    await page.press(keys.up);
    setupScreen = await page.waitForScreenshot(whole, shot => shot.equals(first), 10,
                                               'Up to come back to where Down started');
  });

  test('F11 and Alt+Enter switch full screen and never reach the show', async () => {
    const fullscreen = 'document.fullscreenElement !== null';
    for (const key of [keys.f11, {...keys.enter, modifiers: alt}]) {
      await page.press(key);
      await page.waitFor(fullscreen, 10, `full screen after ${key.code}`);
      await page.press(key);
      await page.waitFor(`!(${fullscreen})`, 10, `the window after ${key.code}`);
    }
    // Keys reach the show in order: had an Enter got through, Down would now move on another
    // screen than the first.
    await page.press(keys.down);
    await page.waitForScreenshot(whole, shot => shot.equals(setupMoved), 10,
                                 'Down on the first set-up screen');
    await page.press(keys.up);
    await page.waitForScreenshot(whole, shot => shot.equals(setupScreen), 10, 'Up');
    // The capture runner's answers: the first output, 44100 Hz, 16-bit stereo. The keys wait in
    // the keyboard buffer as on the PC, so they need not wait for the screens.
    for (const key of [keys.enter, keys.down, keys.down, keys.down, keys.enter, keys.enter]) {
      await page.press(key);
    }
  });

  test('frames at chosen ticks equal the capture runner\'s 4:3 snapshots', async () => {
    for (const tick of heldTicks) {
      const held = await page.waitFor(`frelkPage.held`, 60, `the frame of tick ${tick}`);
      assert.equal(held, tick);
      if (tick === heldTicks[0]) assert.ok(await page.evaluate(tapSource), 'no sound node');
      const shot = decodePng(await page.screenshot({x: 0, y: 0, width, height}));
      const difference = comparePictures(shot, expected.frames.get(tick));
      assert.equal(difference.differing, 0,
                   `tick ${tick}: ${difference.differing} pixels differ, the first at ` +
                   JSON.stringify(difference.first));
      await page.evaluate('frelkPage.release()');
    }
  });

  test('the music sounds, neither silent nor clipped', async () => {
    const level = await page.evaluate('window.frelkLevel');
    const rms = Math.sqrt(level.sumSquares / level.count);
    console.log(`# music level: rms ${rms.toFixed(3)}, peak ${level.peak.toFixed(3)}, ` +
                `${level.clipped} of ${level.count} samples at full scale`);
    assert.ok(level.count > 44100, 'less than a second of sound was measured');
    assert.ok(rms > 0.02, `rms ${rms}: silent`);
    assert.ok(level.peak < 1 && level.clipped < level.count / 10000, 'clipped');
  });

  test('a key ends the rings scene at once', async () => {
    // Two seconds into the scene, while its rings fall.
    const ringsTick = await page.waitFor(
      `frelkPage.scenes.find(([name]) => name === 'rings')?.[2]`, 60, 'the rings');
    const busyFrom = {cpu: browser.cpuSeconds(), wall: Date.now()};
    await page.waitFor(`frelkPage.frames.at(-1)[0] >= ${ringsTick + 140}`, 10, 'the rings falling');
    const busy = (browser.cpuSeconds() - busyFrom.cpu) / ((Date.now() - busyFrom.wall) / 1000);
    console.log(`# processor use of the browser while playing the rings: ${(busy * 100).toFixed(0)} %` +
                ' of one core');
    const pressedAt = await page.evaluate('performance.now()');
    await page.press(keys.space);
    const warpAt = await page.waitFor(
      `frelkPage.scenes.find(([name]) => name === 'warp')?.[1]`, 5, 'the warp scene');
    const rings = await page.evaluate(`frelkPage.scenes.find(([name]) => name === 'rings')[1]`);
    console.log(`# rings ended ${(warpAt - pressedAt).toFixed(0)} ms after the key, ` +
                `${((warpAt - rings) / 1000).toFixed(1)} s into the scene`);
    assert.ok(warpAt - pressedAt < 1000);
  });

  test('the frame clock keeps 70.086 Hz', async () => {
    // The whole warp scene, about 15 s, from its second second on.
    const floorTick = await page.waitFor(
      `frelkPage.scenes.find(([name]) => name === 'floor')?.[2]`, 60, 'the floor scene');
    const warpTick = await page.evaluate(`frelkPage.scenes.find(([name]) => name === 'warp')[2]`);
    const frames = await page.evaluate('frelkPage.frames');
    const stretch = frames.filter(([tick]) => tick > warpTick + 70 && tick < floorTick);
    const [firstTick, firstTime] = stretch[0];
    const [lastTick, lastTime] = stretch[stretch.length - 1];
    const rate = (lastTick - firstTick) / ((lastTime - firstTime) / 1000);
    console.log(`# ${lastTick - firstTick} ticks in ${(lastTime - firstTime).toFixed(0)} ms: ` +
                `${rate.toFixed(3)} Hz, ${stretch.length} frames drawn`);
    assert.ok(lastTime - firstTime > 10000, 'less than 10 s of the warp was seen');
    // In step within 1 %: a busy machine may hold picture and music together for a moment.
    assert.ok(Math.abs(rate - frameRate) < frameRate * 0.01, `${rate} Hz`);
  });

  test('the closing line appears at the end', async () => {
    // The other scenes that read keys end on one too, so the test need not sit through them.
    const skippable = ['floor', 'torus', 'credits'];
    for (const scene of skippable) {
      await page.waitFor(`frelkPage.scenes.some(([name]) => name === '${scene}')`, 120, scene);
      await page.press(keys.space);
    }
    await page.waitFor(`frelkPage.state === 'ended'`, 120, 'the end of the show');
    assert.equal(await page.evaluate('frelkPage.status'), 0);
    const message = await page.evaluate(`document.getElementById('message').innerText`);
    assert.equal(message.trim(), 'Frelkfest... Stick it in ya head');
    assert.ok(await page.evaluate(`!document.getElementById('ended').hidden`));
    assert.deepEqual(page.errors, []);
  });

  test('the show plays again from the sound set-up', async () => {
    const button = await page.evaluate(`(() => {
      const box = document.getElementById('again').getBoundingClientRect();
      return {x: box.x + box.width / 2, y: box.y + box.height / 2};
    })()`);
    await page.click(button.x, button.y);
    await page.waitFor(`frelkPage.state === 'playing' && frelkPage.frames.length > 0`, 10,
                       'the set-up again');
    assert.deepEqual(await page.evaluate('frelkPage.scenes.map(([name]) => name)'),
                     ['sound set-up']);
    await page.waitForScreenshot(whole, shot => shot.equals(setupScreen), 10,
                                 'the first set-up screen as before');
    assert.deepEqual(page.errors, []);
  });
});

test('the digest mode matches the capture runner\'s digest byte for byte', async () => {
  const page = await browser.newPage({width: 800, height: 600});
  await page.navigate(`${server.url}?digest`);
  const digest = await page.waitFor(`window.frelkPage?.state === 'ended' && frelkPage.digest`, 300,
                                    'the digest');
  assert.equal(digest.split('\n').length, expected.digest.split('\n').length);
  assert.ok(digest === expected.digest, 'the digests differ');
  assert.deepEqual(page.errors, []);
});

test('a data file that cannot be loaded ends the show with the native program\'s message', async () => {
  const page = await browser.newPage({width: 800, height: 600});
  await page.navigate(`${server.url}without/ppre.vek/`);
  await page.waitFor(`window.frelkPage?.state === 'ready'`, 30, 'the start prompt');
  await page.press(keys.space);
  await page.waitFor('frelkPage.firstFrameAt', 10, 'the set-up');
  for (const key of [keys.enter, keys.enter, keys.enter]) await page.press(key);
  await page.waitFor(`frelkPage.state === 'ended'`, 30, 'the end of the show');
  assert.equal(await page.evaluate('frelkPage.status'), 255);
  const message = await page.evaluate(`document.getElementById('message').innerText`);
  assert.equal(message.trim(), ': No such file or directory');
  // The server's 404 for the missing file is the only error the browser reports.
  assert.ok(page.errors.every(error => /404/.test(error)), page.errors.join('\n'));
});
