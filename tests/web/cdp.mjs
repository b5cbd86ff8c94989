// A small client of the browser's DevTools protocol over --remote-debugging-pipe: the browser
// reads commands from its fd 3 and writes answers and events to its fd 4, each message one JSON
// text ended by a NUL byte. No package is needed.
import {spawn} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

// The unit of processor times in /proc (USER_HZ), 100 on Linux.
const clockTicksPerSecond = 100;

// Flags without which Debian's chromium keeps reaching for the network on a closed one.
const quietFlags = [
  '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-default-apps', '--disable-extensions', '--mute-audio',
  '--force-color-profile=srgb', '--force-device-scale-factor=1',
  '--autoplay-policy=user-gesture-required',
];

export class Browser {
  // Starts chromium with a fresh profile and a window of `width` x `height`.
  static async launch({width, height, executable = 'chromium'}) {
    const profile = mkdtempSync(join(tmpdir(), 'frelk-chromium-'));
    const child = spawn(executable, [
      ...quietFlags, `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
      '--remote-debugging-pipe', 'about:blank',
    ], {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    const browser = new Browser(child, profile);
    await browser.send('Target.setDiscoverTargets', {discover: true});
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = new Promise(resolve => child.once('exit', resolve));
    child.stderr.on('data', chunk => { this.stderr += chunk; });
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', chunk => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end = buffered.indexOf(0); end >= 0; end = buffered.indexOf(0)) {
        this.receive(JSON.parse(buffered.subarray(0, end).toString('utf8')));
        buffered = buffered.subarray(end + 1);
      }
    });
    child.once('exit', () => {
      for (const {reject} of this.pending.values()) reject(new Error('the browser ended'));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiting) return;
      if (message.error) {
        waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      } else {
        waiting.resolve(message.result);
      }
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) { this.listeners.push(listener); }

  // A new tab with its own session; `width` x `height` CSS pixels, one device pixel each.
  async newPage({width, height}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId);
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    {width, height, deviceScaleFactor: 1, mobile: false});
    return page;
  }

  // Processor time (user and system, in seconds) the browser and every process it started have
  // used so far, from /proc.
  cpuSeconds() {
    const children = new Map();
    const used = new Map();
    for (const entry of readdirSync('/proc')) {
      if (!/^[0-9]+$/.test(entry)) continue;
      let stat;
      try {
        stat = readFileSync(`/proc/${entry}/stat`, 'latin1');
      } catch {
        continue;  // ended meanwhile
      }
      // The fields after the command's name, which is in parentheses and may hold anything.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
      used.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    }
    let ticks = 0;
    for (const pending = [this.child.pid]; pending.length > 0;) {
      const pid = pending.pop();
      ticks += used.get(pid) ?? 0;
      pending.push(...(children.get(pid) ?? []));
    }
    return ticks / clockTicksPerSecond;
  }

  // Ends the browser by its own process id and removes its profile.
  async close() {
    if (this.child.exitCode === null) {
      try {
        await Promise.race([this.send('Browser.close'), this.exited]);
      } catch {
        // Ended meanwhile.
      }
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 10000);
      await this.exited;
      clearTimeout(timer);
    }
    rmSync(this.profile, {recursive: true, force: true});
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.errors = [];  // console errors and uncaught exceptions, as text
    browser.on(message => {
      if (message.sessionId !== sessionId) return;
      const {method, params} = message;
      if (method === 'Runtime.consoleAPICalled' && params.type === 'error') {
        this.errors.push(params.args.map(arg => arg.value ?? arg.description).join(' '));
      } else if (method === 'Runtime.exceptionThrown') {
        const details = params.exceptionDetails;
        this.errors.push(details.exception?.description ?? details.text);
      } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
        this.errors.push(`${params.entry.text} ${params.entry.url ?? ''}`.trim());
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async navigate(url) { await this.send('Page.navigate', {url}); }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const {result, exceptionDetails} = await this.send(
      'Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ??
                                        exceptionDetails.text}`);
    }
    return result.value;
  }

  // Polls `expression` until it is truthy; its value, or an error after `seconds`.
  async waitFor(expression, seconds, what = expression) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
      await new Promise(resolve => setTimeout(resolve, 20));
    }
  }

  // Takes screenshots of `clip` until `accept` takes one; that one, or an error after `seconds`.
  async waitForScreenshot(clip, accept, seconds, what) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const shot = await this.screenshot(clip);
      if (accept(shot)) return shot;
      if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    }
  }

  async click(x, y) {
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', {type, x, y, button: 'left', clickCount: 1});
    }
  }

  // A key as a keyboard sends it: `code` names the key, `key` what it types; `modifiers` held.
  async press({code, key, keyCode, text, modifiers = 0}) {
    const common = {code, key, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
                    modifiers};
    await this.send('Input.dispatchKeyEvent', {type: 'keyDown', ...common, text});
    await this.send('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
  }

  // The page's pixels in a rectangle, as PNG bytes.
  async screenshot(clip) {
    const {data} = await this.send('Page.captureScreenshot',
                                   {format: 'png', clip: {...clip, scale: 1}, fromSurface: true});
    return Buffer.from(data, 'base64');
  }
}

export const keys = {
  enter: {code: 'Enter', key: 'Enter', keyCode: 13, text: '\r'},
  down: {code: 'ArrowDown', key: 'ArrowDown', keyCode: 40},
  up: {code: 'ArrowUp', key: 'ArrowUp', keyCode: 38},
  space: {code: 'Space', key: ' ', keyCode: 32, text: ' '},
  f11: {code: 'F11', key: 'F11', keyCode: 122},
};
// The protocol's modifier bit for Alt.
export const alt = 1;
