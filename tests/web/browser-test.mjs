// The web build in headless Chromium, driven over the DevTools protocol: the bot wins two
// levels (their lines read from the console), a screenshot must not be blank, and after a
// reload the game starts the saved level. With a native binary, its level lines must
// match and the frame times are compared (the native build timed before the page and after).
// Usage: node browser-test.mjs PAGE_DIR OUT_DIR [NATIVE_BINARY]
// Exit 0 on success and when Chromium cannot start (skipped, said so); 1 on failure.
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, writeFileSync, rmSync, existsSync, statSync } from 'node:fs';
import { join, extname, resolve } from 'node:path';
import { tmpdir, availableParallelism, cpus } from 'node:os';

const [pageDir, outDir, native] = process.argv.slice(2);
const LEVELS = 2;
const TIMEOUT_MS = 15 * 60 * 1000;  // a slow software renderer on a busy machine
const fail = (why) => { console.error(`web test: FAILED: ${why}`); cleanup(); process.exit(1); };

let chromium = null;
let server = null;
const profile = mkdtempSync(join(tmpdir(), 'tl-chromium-'));
function cleanup() {
  if (chromium) chromium.kill('SIGKILL');
  if (server) server.close();
  // Chromium may still be writing its profile as it goes down; a leftover is only a temp dir.
  try { rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); } catch { /* left in tmp */ }
}
setTimeout(() => fail(`no result within ${TIMEOUT_MS / 60000} minutes`), TIMEOUT_MS).unref();
// A throw anywhere (an unwritable OUT_DIR, say) must not leave Chromium spinning behind us.
process.on('uncaughtException', (e) => fail(e.stack || String(e)));
process.on('unhandledRejection', (e) => fail(e?.stack || String(e)));

// --- the page, served from PAGE_DIR on a free local port ---
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
server = createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
  const file = join(pageDir, name);
  if (name.includes('..') || !existsSync(file) || !statSync(file).isFile()) { res.writeHead(404).end(); return; }
  res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' }).end(readFileSync(file));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const origin = `http://127.0.0.1:${server.address().port}`;

// --- the native build: the same levels, before the page plays and again after it ---
// "frame time: A ms apart, B ms busy, ...": start to start (what a player sees), and the
// part spent in our code (in the browser, drawing is mostly the GPU process's, outside it).
const frameTimes = (line) => {
  const m = line.match(/^frame time: ([\d.]+) ms apart, ([\d.]+) ms busy/);
  if (!m) fail(`cannot read "${line}"`);
  return { apart: parseFloat(m[1]), busy: parseFloat(m[2]) };
};
const levelStart = (l) => /^analytics: level_start level=\d+/.test(l);
const hasNative = Boolean(native && existsSync(native));
// The same two runs as the page's: two levels from a fresh save (drawn, as the page draws
// every frame; a headless run draws only when asked), then the next level from the save.
const timeNative = (size) => {
  const data = mkdtempSync(join(tmpdir(), 'tl-native-'));
  const run = (levels, extra = []) => execFileSync(native, ['--headless', '--autoplay', '--levels', String(levels),
    '--size', size, '--data-dir', data, ...extra], { encoding: 'utf8', timeout: 600000 });
  const out = run(LEVELS, ['--frame-time', '--draw']);
  const again = run(1).split('\n').find(levelStart);
  rmSync(data, { recursive: true, force: true });
  return {
    size, again, levels: out.split('\n').filter((l) => /^level \d+: /.test(l)),
    frame: frameTimes(out.split('\n').find((l) => l.startsWith('frame time: ')) || ''),
  };
};
// The machine is shared and its load drifts over the minutes a run takes: timed on both
// sides of the page, the native build meets that drift as the page does. Both runs go
// while no Chromium is up: nothing of it then takes the cores from the native build (with
// unthrottled display frames an idle Chromium once took more than one of the two). The first run assumes the game's default size,
// the page's unless its Chromium cannot set it.
const nativeBefore = hasNative ? timeNative('540x960') : null;

// --- Chromium; a machine where it cannot start skips the test ---
// Pinned to fewer CPUs than the machine has (CI: taskset -c 0,1), the native build's
// llvmpipe starts a thread per CPU it may use, while SwiftShader in Chromium's GPU process
// counts every CPU of the machine: fifteen workers on two cores spent a third of that
// process's time yielding to each other. Preloaded, tests/web/cpu-count.c makes Chromium
// count the CPUs it may use, as on a machine that has only those.
const chromiumEnv = { ...process.env };
if (availableParallelism() < cpus().length) {
  const library = resolve(outDir, 'cpu-count.so');  // absolute: Chromium's processes change directory
  try {
    execFileSync(process.env.CC || 'cc', ['-shared', '-fPIC', '-O2', '-o', library,
      new URL('cpu-count.c', import.meta.url).pathname, '-ldl'], { stdio: 'pipe' });
    chromiumEnv.LD_PRELOAD = [library, process.env.LD_PRELOAD].filter(Boolean).join(':');
    console.log(`web test: ${availableParallelism()} of ${cpus().length} CPUs allowed: Chromium counts ${availableParallelism()}`);
  } catch (e) {
    console.log(`web test: no C compiler for the CPU count (${e.message.split('\n')[0]}): Chromium counts all ${cpus().length} CPUs`);
  }
}
const skip = (why) => { console.log(`web test: SKIPPED: Chromium cannot start here (${why})`); cleanup(); process.exit(0); };
const browserCommand = process.env.TL_CHROMIUM || 'chromium';
const wsUrl = await new Promise((ok) => {
  try {
    chromium = spawn(browserCommand, [
      '--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--window-size=540,960',
      '--no-first-run', '--autoplay-policy=no-user-gesture-required',
      // The timed page (?frame-time=1) runs its frames back to back, each waiting for its
      // drawing, as the native build's offscreen frames do, so no display rate paces it.
      // Unthrottled display frames (--disable-frame-rate-limit) are no way to the same end:
      // Chromium's compositor then spins on one of the two cores while it waits for the page.
      '--disable-gpu-vsync', 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'], env: chromiumEnv });
  } catch (e) { skip(e.message); }
  let err = '';
  chromium.on('error', (e) => skip(e.message));
  chromium.on('exit', (code) => skip(`exited with ${code}: ${err.trim().split('\n').slice(-2).join(' / ')}`));
  // Only the start may take this long: once DevTools answers, a slow run is no skip.
  const startLimit = setTimeout(() => skip('no DevTools address within 90 s'), 90000);
  startLimit.unref();
  chromium.stderr.on('data', (d) => {
    err += d;
    const m = err.match(/DevTools listening on (ws:\/\/\S+)/);
    if (m) {
      clearTimeout(startLimit);
      ok(m[1]);
    }
  });
});
chromium.removeAllListeners('exit');
chromium.on('exit', (code) => fail(`Chromium exited with ${code}`));

// --- a small DevTools protocol client ---
const ws = new WebSocket(wsUrl);
await new Promise((ok, ko) => { ws.onopen = ok; ws.onerror = () => ko(new Error('cannot connect to DevTools')); });
let nextId = 1;
const pending = new Map();
const listeners = [];
ws.onmessage = (event) => {
  const msg = JSON.parse(event.data);
  if (msg.id && pending.has(msg.id)) {
    const { ok, ko } = pending.get(msg.id);
    pending.delete(msg.id);
    if (msg.error) ko(new Error(JSON.stringify(msg.error))); else ok(msg.result);
  } else if (msg.method) {
    for (const l of listeners) l(msg);
  }
};
const send = (method, params = {}, sessionId) => new Promise((ok, ko) => {
  const id = nextId++;
  pending.set(id, { ok, ko });
  ws.send(JSON.stringify({ id, method, params, sessionId }));
});

const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
// The page gets the game's default 540x960: the window holds more than its page. Chromium
// versions without this call keep a smaller page; the native run below uses its size.
const { windowId } = await send('Browser.getWindowForTarget', { targetId });
await send('Browser.setContentsSize', { windowId, width: 540, height: 960 }).catch(() => {});
let lines = [];
let shooting = null;
listeners.push((msg) => {
  if (msg.sessionId !== sessionId) return;
  if (msg.method === 'Runtime.consoleAPICalled') {
    const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
    lines.push(text);
    if (process.env.TL_WEB_TEST_VERBOSE) console.log(`  console: ${text}`);
    // A frame for the non-blank check and for people to see, asked for as the second level
    // starts (with frames unthrottled Chromium may hand over a later one: its result screen).
    if (!shooting && text.includes('level_start level=2')) shooting = page('Page.captureScreenshot', { format: 'png' });
  } else if (msg.method === 'Runtime.exceptionThrown') {
    lines.push(`exception: ${msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text}`);
  }
});
await page('Runtime.enable');
await page('Page.enable');

const waitFor = (what, test, ms) => new Promise((ok) => {
  const start = Date.now();
  const poll = setInterval(() => {
    const exception = lines.find((l) => l.startsWith('exception:') || l.startsWith('Aborted'));
    if (exception) fail(`${what}: the page failed: ${exception}`);
    const found = lines.find(test);
    if (found) { clearInterval(poll); ok(found); }
    if (Date.now() - start > ms) fail(`${what}: not seen within ${ms / 1000} s; the console's last lines:\n  ${lines.slice(-15).join('\n  ')}`);
  }, 100);
});
const levelLines = () => lines.filter((l) => /^level \d+: /.test(l));

// --- the bot plays two levels from a fresh save ---
const started = Date.now();
await page('Page.navigate', { url: `${origin}/index.html?autoplay=1&levels=${LEVELS}&frame-time=1` });
await waitFor('the first level line', (l) => /^level 1: /.test(l), TIMEOUT_MS);
await waitFor('the second level', (l) => l.includes('level_start level=2'), TIMEOUT_MS);
const shot = await shooting;
// The native build draws the same pixels as the page.
const { result: { value: pageSize } } = await page('Runtime.evaluate', {
  returnByValue: true, expression: `(() => { const c = document.getElementById('canvas'); return c.width + 'x' + c.height; })()`,
});
writeFileSync(join(outDir, 'web-level2.png'), Buffer.from(shot.data, 'base64'));
const frameLine = await waitFor('the frame time line', (l) => l.startsWith('frame time: '), TIMEOUT_MS);
const seconds = ((Date.now() - started) / 1000).toFixed(1);
const webLevels = levelLines();
console.log(`web test: ${webLevels.length} level lines in ${seconds} s:\n  ${webLevels.join('\n  ')}`);
if (webLevels.length !== LEVELS || !webLevels.every((l) => l.includes(': won in '))) fail('the bot did not win both levels');
if (!lines.some((l) => l.startsWith('state: ')) || !lines.some((l) => l.startsWith('window: '))) {
  fail('no state: / window: lines on the console');
}

// The screenshot is looked at in the page itself (a 2D canvas reads the PNG back): a blank
// frame is one colour, or nearly.
const { result } = await page('Runtime.evaluate', {
  awaitPromise: true, returnByValue: true,
  expression: `new Promise((ok) => { const img = new Image(); img.onload = () => {
    const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
    const g = c.getContext('2d'); g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data; const counts = new Map();
    for (let i = 0; i < d.length; i += 4) { const k = (d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | d[i + 2] >> 3; counts.set(k, (counts.get(k) || 0) + 1); }
    const top = Math.max(...counts.values());
    ok({ width: c.width, height: c.height, colours: counts.size, others: 1 - top / (d.length / 4) }); };
    img.src = 'data:image/png;base64,${shot.data}'; })`,
});
const look = result.value;
console.log(`web test: screenshot ${look.width}x${look.height}, ${look.colours} colours, ${(look.others * 100).toFixed(1)} % off the main one`);
if (look.colours < 16 || look.others < 0.05) fail('the screenshot is blank');

// --- the reload goes on at the saved level ---
// The level that starts says where the save left off; playing it through shows nothing more.
lines = [];
await page('Page.navigate', { url: `${origin}/index.html?autoplay=1&levels=1` });
const resumed = await waitFor('a level start after the reload', levelStart, TIMEOUT_MS);
console.log(`web test: after the reload: ${resumed}`);
if (resumed !== `analytics: level_start level=${LEVELS + 1}`) fail(`the reload did not go on at level ${LEVELS + 1}`);
// The page would play on, drawing on the cores the native run below is timed on.
await page('Page.navigate', { url: 'about:blank' });
ws.close();

// --- the native build's lines and frame time against the page's ---
const web = frameTimes(frameLine);
if (hasNative) {
  chromium.removeAllListeners('exit');
  await new Promise((ok) => { chromium.once('exit', ok); chromium.kill('SIGKILL'); });
  chromium = null;
  const after = timeNative(pageSize);
  for (const nat of [nativeBefore, after]) {
    if (nat.levels.join('\n') !== webLevels.join('\n')) {
      fail(`the native build's level lines differ:\n  ${nat.levels.join('\n  ')}`);
    }
    if (nat.again !== resumed) fail(`after the reload the native build says "${nat.again}"`);
  }
  console.log('web test: the level lines match the native build\'s, before and after the reload');
  const timed = nativeBefore.size === pageSize ? [nativeBefore, after] : [after];
  const mean = (key) => timed.reduce((sum, nat) => sum + nat.frame[key], 0) / timed.length;
  console.log(`web test: frame time at ${pageSize} web ${web.apart.toFixed(3)} ms apart (${web.busy.toFixed(3)} busy), ` +
    `native ${mean('apart').toFixed(3)} ms apart (${mean('busy').toFixed(3)} busy; ` +
    `${timed.map((nat) => nat.frame.apart.toFixed(3)).join(' before the page, ')} after)`);
  console.log(`ratio web/native frame time: ${(web.apart / mean('apart')).toFixed(2)}`);
} else {
  console.log(`web test: frame time web ${web.apart.toFixed(3)} ms apart (no native binary given: no ratio)`);
}
console.log('web test: passed');
cleanup();
process.exit(0);
