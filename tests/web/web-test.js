// The web build in a real browser: Debian's Chromium, headless, driven by puppeteer-core.
//
//   node web-test.js SITE_DIR EXPECTED_DIR SCRIPTS_DIR [MORE_SCRIPT...]
//
// SITE_DIR is the built site, EXPECTED_DIR holds what nimro-replay made of the same scripts
// (its screenshots and saved files, and UPLOADED.DAT, the file to upload), SCRIPTS_DIR the
// scripts. The page is served from a local server. The test
//   - runs winter_map.txt in the page (Japanese text through an input method's composition), comparing the canvas at each screenshot item with
//     nimro-replay's picture pixel for pixel, and the file the script saves with
//     nimro-replay's;
//   - reloads the page and finds the saved file still there;
//   - uploads UPLOADED.DAT through the page's button and runs uploaded_map.txt, which loads
//     it through the file dialog;
//   - runs each MORE_SCRIPT in a page of its own with fresh storage, comparing the canvas with
//     what nimro-replay made of it in EXPECTED_DIR/<script name>/.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { readPng } = require('./png.js');

const [siteDir, expectedDir, scriptsDir, ...moreScripts] = process.argv.slice(2);
if (!scriptsDir) {
  console.error('usage: node web-test.js SITE_DIR EXPECTED_DIR SCRIPTS_DIR');
  process.exit(2);
}
const chromium = process.env.NIMRO_CHROMIUM || '/usr/bin/chromium';
const Types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
let failures = 0;
// The observation file winter_map.txt saves, typed in Japanese.
const SavedName = '冬の天気.DAT';

function fail(message) {
  console.error('FAIL: ' + message);
  failures++;
}

function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = path.join(dir, path.normalize(decodeURIComponent(request.url.split('?')[0])));
    const file = name.endsWith(path.sep) ? path.join(name, 'index.html') : name;
    fs.readFile(file, (error, bytes) => {
      if (error) { response.writeHead(404); response.end(); return; }
      response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The script language of nimro-replay, as browser input.
const KeyNames = {
  tab: 'Tab', return: 'Enter', enter: 'Enter', esc: 'Escape', escape: 'Escape', up: 'ArrowUp',
  down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', home: 'Home', end: 'End',
  pageup: 'PageUp', pagedown: 'PageDown', backspace: 'Backspace', delete: 'Delete',
  insert: 'Insert', space: 'Space', grph: 'F10',
};
for (let n = 1; n <= 12; n++) KeyNames['f' + n] = 'F' + n;

async function waitIdle(page) {
  await page.waitForFunction(() => window.nimroPage && window.nimroPage.frames > 0 &&
                                   window.nimroPage.idle(), { polling: 5, timeout: 30000 });
}

async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  const rgba = Buffer.from(base64, 'base64');
  const pixels = new Uint32Array(rgba.length / 4);
  for (let i = 0; i < pixels.length; i++)
    pixels[i] = (rgba[i * 4] << 16) | (rgba[i * 4 + 1] << 8) | rgba[i * 4 + 2];
  return pixels;
}

async function compareCanvas(page, expectedPath, outDir) {
  const folder = path.dirname(expectedPath);
  const expectedName = (folder === expectedDir ? '' : path.basename(folder) + '-') + path.basename(expectedPath);
  const expected = readPng(fs.readFileSync(expectedPath));
  const actual = await canvasPixels(page);
  let differing = 0, first = -1;
  for (let i = 0; i < actual.length; i++) {
    if (actual[i] !== expected.pixels[i]) { differing++; if (first < 0) first = i; }
  }
  if (expected.width !== 640 || expected.height !== 400 || differing > 0) {
    const shot = path.join(outDir, 'browser-' + expectedName);
    const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
    fs.writeFileSync(shot, Buffer.from(url.split(',')[1], 'base64'));
    fail(`${expectedName}: ${differing} pixels differ from nimro-replay's picture (first at x ` +
         `${first % 640}, y ${Math.floor(first / 640)}); the browser's picture is ${shot}`);
  } else {
    console.log(`ok: the canvas equals nimro-replay's ${expectedName}`);
  }
}

// Runs a script; returns the milliseconds each item took to be handled, by line.
async function runScript(page, scriptPath, outDir, options = {}) {
  const name = path.basename(scriptPath);
  const shots = options.expected || expectedDir;
  const lines = fs.readFileSync(scriptPath, 'utf8').split('\n');
  const box = await (await page.$('#screen')).boundingBox();
  const scale = box.width / 640;
  const timings = [];
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i].replace(/\r$/, '').trim();
    if (line === '' || line.startsWith('#')) continue;
    const [verb, ...rest] = line.split(/\s+/);
    const started = Date.now();
    const framesBefore = await page.evaluate(() => window.nimroPage.frames);
    if (verb === 'key') {
      let name = rest[0];
      const held = [];
      for (let m; (m = /^(shift|ctrl|alt)\+(.+)$/i.exec(name)); name = m[2])
        held.push({ shift: 'Shift', ctrl: 'Control', alt: 'Alt' }[m[1].toLowerCase()]);
      const lower = name.toLowerCase();
      for (const key of held) await page.keyboard.down(key);
      if (lower === 'grph' && options.altForGrph && held.length === 0) {
        await page.keyboard.press('Alt');
      } else if (KeyNames[lower]) {
        await page.keyboard.press(KeyNames[lower]);
      } else if (name.length === 1 && held.length > 0) {
        await page.keyboard.press(name);
      } else if (name.length === 1) {
        await page.keyboard.type(name);
      } else {
        throw new Error(`${scriptPath} line ${i + 1}: key ${name} is not driven by this test`);
      }
      for (const key of held.reverse()) await page.keyboard.up(key);
    } else if (verb === 'text') {
      const text = lines[i].replace(/\r$/, '').replace(/^\s*text /, '');
      const textsBefore = await page.evaluate(() => window.nimroPage.texts);
      if (/^[\x20-\x7e]*$/.test(text)) {
        await page.keyboard.sendCharacter(text);
      } else {
        // Japanese goes the way of an input method: a composition, then its commitment.
        const client = await page.createCDPSession();
        await client.send('Input.imeSetComposition',
                          { text: 'かな', selectionStart: 2, selectionEnd: 2 });
        await client.send('Input.insertText', { text });
        await client.detach();
      }
      // The input method may commit after the call returns.
      await page.waitForFunction((n) => window.nimroPage.texts > n, { polling: 5, timeout: 10000 },
                                 textsBefore);
    } else if (verb === 'click') {
      const x = box.x + (Number(rest[0]) * 8 + 4 + 0.5) * scale;
      const y = box.y + (Number(rest[1]) * 16 + 8 + 0.5) * scale;
      const button = rest[2] || 'left';
      await page.mouse.move(x, y);
      await waitIdle(page);
      await page.mouse.click(x, y, { button });
    } else if (verb === 'screenshot') {
      await compareCanvas(page, path.join(shots, rest[0]), outDir);
      continue;
    } else {
      throw new Error(`${scriptPath} line ${i + 1}: ${verb} is not driven by this test`);
    }
    await waitIdle(page);
    timings.push({ line: i + 1, text: line, ms: Date.now() - started,
                   busyMs: await page.evaluate(() => window.nimroPage.lastBusyMs),
                   frames: await page.evaluate((n) => window.nimroPage.frames - n, framesBefore) });
  }
  return timings;
}

async function waitForFile(file) {
  for (let tries = 0; tries < 200; tries++) {
    if (fs.existsSync(file)) {
      const bytes = fs.readFileSync(file);
      if (bytes.length > 0) return bytes;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`${file} was not downloaded`);
}

async function storedFile(page, name) {
  return page.evaluate((n) => {
    try { return btoa(String.fromCharCode.apply(null, FS.readFile('/nimro/' + n))); }
    catch (e) { return null; }
  }, name);
}

async function openPage(page, url) {
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await waitIdle(page);
  return Date.now() - started;
}

async function main() {
  let puppeteer;
  try {
    puppeteer = require('puppeteer-core');
  } catch (e) {
    console.error('FAIL: puppeteer-core is not installed (npm ci in tests/web)');
    process.exit(1);
  }
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'nimro-web-profile-'));
  const outDir = fs.mkdtempSync(path.join(os.tmpdir(), 'nimro-web-out-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: chromium, headless: true, userDataDir: profile,
      args: ['--no-sandbox', '--disable-gpu', '--no-first-run'],
    });
  } catch (e) {
    console.error(`FAIL: the browser ${chromium} cannot start: ${e.message.split('\n')[0]}`);
    server.close();
    process.exit(1);
  }
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => fail('page error: ' + e.message));
    page.on('console', (m) => {
      if ((m.type() === 'error' || m.type() === 'warn') && !m.text().startsWith('Canvas2D'))
        console.log('page: ' + m.text());
    });
    await page.setViewport({ width: 1400, height: 1000 });

    const loadMs = await openPage(page, url);
    console.log(`page load to greeting: ${loadMs} ms`);
    const timings = await runScript(page, path.join(scriptsDir, 'winter_map.txt'), outDir);
    // The program's own time for the slowest items (the isobars among them), for the README.
    for (const t of [...timings].sort((a, b) => b.busyMs - a.busyMs).slice(0, 4))
      console.log(`  ${t.busyMs.toFixed(1)} ms in the program for line ${t.line} (${t.text}), ${t.frames} frames shown`);
    const saved = await storedFile(page, SavedName);
    const expectedSave = fs.readFileSync(path.join(expectedDir, SavedName)).toString('base64');
    if (saved !== expectedSave) fail(SavedName + ' in the browser differs from nimro-replay\'s');
    else console.log('ok: the saved observation file equals nimro-replay\'s');

    // The page's buttons take the saved file and a screenshot to the computer.
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'nimro-web-downloads-'));
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.focus('#files'); // the list is filled as the user opens it
    await page.select('#files', SavedName);
    await page.click('#download');
    const downloaded = await waitForFile(path.join(downloads, SavedName));
    if (downloaded.toString('base64') !== expectedSave) fail('the downloaded ' + SavedName + ' differs');
    else console.log('ok: Download gives the saved file');
    await page.click('#screenshot');
    const shotName = await page.waitForFunction(() => {
      const m = /screenshot (nimro-\d{8}-\d{6}\.png)/.exec(document.getElementById('status').textContent);
      return m && m[1];
    }, { timeout: 10000 });
    const shot = readPng(await waitForFile(path.join(downloads, await shotName.jsonValue())));
    const onCanvas = await canvasPixels(page);
    if (shot.width !== 640 || shot.height !== 400 || shot.pixels.some((p, i) => p !== onCanvas[i]))
      fail('the screenshot PNG differs from the canvas');
    else console.log('ok: Screenshot gives the canvas as a PNG file');
    await cdp.detach();
    fs.rmSync(downloads, { recursive: true, force: true });

    await openPage(page, url);
    if (await storedFile(page, SavedName) !== expectedSave)
      fail(SavedName + ' is not there after reloading the page');
    else console.log('ok: the saved file is still there after reloading the page');

    const upload = await page.$('#upload');
    await upload.uploadFile(path.join(expectedDir, 'UPLOADED.DAT'));
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('UPLOADED.DAT'),
                               { timeout: 10000 });
    await runScript(page, path.join(scriptsDir, 'uploaded_map.txt'), outDir, { altForGrph: true });
    await page.close();

    for (const script of moreScripts) {
      const context = await browser.createBrowserContext();
      const own = await context.newPage();
      own.on('pageerror', (e) => fail(script + ': page error: ' + e.message));
      await own.setViewport({ width: 1400, height: 1000 });
      await openPage(own, url);
      await runScript(own, script, outDir,
                      { expected: path.join(expectedDir, path.basename(script, '.txt')) });
      await context.close();
    }
  } catch (e) {
    fail(e.stack || String(e));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures > 0) {
    console.error(`${failures} check(s) failed`);
    process.exit(1);
  }
  fs.rmSync(outDir, { recursive: true, force: true });
  console.log('web test passed');
}

main();
