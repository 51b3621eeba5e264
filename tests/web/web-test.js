// The web build in a real browser: Debian's Chromium, headless, driven by puppeteer-core.
//
//   node web-test.js SITE_DIR EXPECTED_DIR SCRIPTS_DIR [MORE_SCRIPT...]
//
// SITE_DIR is the built site, EXPECTED_DIR holds what nimro-replay made of the same scripts
// (its screenshots and saved files, and UPLOADED.DAT, the file to upload), SCRIPTS_DIR the
// scripts. The page is served from a local server, compressed with gzip. The test
//   - runs winter_map.txt in the page (Japanese text through an input method's composition),
//     comparing the canvas at each screenshot item with nimro-replay's picture pixel for pixel,
//     and the file the script saves with nimro-replay's; checks the tab's title and that an
//     idle page does no work;
//   - reloads the page and finds the saved file still there, and a deleted sample still gone;
//   - uploads UPLOADED.DAT through the page's button and runs uploaded_map.txt, which loads
//     it through the file dialog; an upload over it asks first;
//   - runs each MORE_SCRIPT in a page of its own with fresh storage, comparing the canvas with
//     what nimro-replay made of it in EXPECTED_DIR/<script name>/, and the ones with clicks and
//     drags again by touch on a phone's screen;
//   - checks a drag released outside the canvas, two tabs saving at once, a save outside the
//     stored folder, the picture's fit on several screens, the keys the page leaves to the
//     browser and its buttons by keyboard, the end of the program, offline use, the install
//     criteria and a new version, a tiny quota and a full storage, no IndexedDB, storage
//     refused by the browser's settings and the page opened as a file.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { readPng } = require('./png.js');

const [siteDir, expectedDir, scriptsDir, ...moreScripts] = process.argv.slice(2);
if (!scriptsDir) {
  console.error('usage: node web-test.js SITE_DIR EXPECTED_DIR SCRIPTS_DIR');
  process.exit(2);
}
const chromium = process.env.NIMRO_CHROMIUM || '/usr/bin/chromium';
const Types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
let failures = 0;
// The observation file winter_map.txt saves, typed in Japanese.
const SavedName = '冬の天気.DAT';

function fail(message) {
  console.error('FAIL: ' + message);
  failures++;
}

// Serves the site; compressed with gzip when the browser accepts it, as a web server should.
// `overrides` replaces the text of some files (a new version of the site). The bytes sent for
// each file are added up in server.sent.
const compressed = new Map(); // the gzip of each file served, by file and content

function serve(dir, port = 0, overrides = {}) {
  const server = http.createServer((request, response) => {
    const name = path.join(dir, path.normalize(decodeURIComponent(request.url.split('?')[0])));
    const file = name.endsWith(path.sep) ? path.join(name, 'index.html') : name;
    const send = (bytes) => {
      const headers = { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache' };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        const key = file + ' ' + bytes.length + ' ' + bytes.subarray(0, 64).toString('hex');
        if (!compressed.has(key) || !compressed.get(key).source.equals(bytes))
          compressed.set(key, { source: bytes, gzip: zlib.gzipSync(bytes, { level: 9 }) });
        bytes = compressed.get(key).gzip;
        headers['Content-Encoding'] = 'gzip';
      }
      server.sent[path.basename(file)] = bytes.length;
      response.writeHead(200, headers);
      response.end(bytes);
    };
    if (overrides[path.basename(file)] !== undefined) { send(Buffer.from(overrides[path.basename(file)])); return; }
    fs.readFile(file, (error, bytes) => {
      if (error) { response.writeHead(404); response.end(); return; }
      send(bytes);
    });
  });
  server.sent = {};
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

function stop(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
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

async function compareCanvas(page, expectedPath, outDir, label) {
  const folder = path.dirname(expectedPath);
  const expectedName = (label ? label + ' ' : '') +
      (folder === expectedDir ? '' : path.basename(folder) + '-') + path.basename(expectedPath);
  const expected = readPng(fs.readFileSync(expectedPath));
  const actual = await canvasPixels(page);
  let differing = 0, first = -1;
  for (let i = 0; i < actual.length; i++) {
    if (actual[i] !== expected.pixels[i]) { differing++; if (first < 0) first = i; }
  }
  if (expected.width !== 640 || expected.height !== 400 || differing > 0) {
    const shot = path.join(outDir, 'browser-' + expectedName.replace(/ /g, '-'));
    const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
    fs.writeFileSync(shot, Buffer.from(url.split(',')[1], 'base64'));
    fail(`${expectedName}: ${differing} pixels differ from nimro-replay's picture (first at x ` +
         `${first % 640}, y ${Math.floor(first / 640)}); the browser's picture is ${shot}`);
  } else {
    console.log(`ok: the canvas equals nimro-replay's ${expectedName}`);
  }
}

// A position of the script (a column and a row) on the page.
function scriptPoint(box, column, row) {
  const scale = box.width / 640;
  return { x: box.x + (Number(column) * 8 + 4 + 0.5) * scale,
           y: box.y + (Number(row) * 16 + 8 + 0.5) * scale };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Longer than the page takes for a long press (the right button).
const LongPress_ms = 800;

// The mouse verbs of a script, by mouse or (options.touch) by touch: a tap for a left click,
// a long press for a right one, a touch drag for press, move and release.
async function pointer(page, verb, point, button, options) {
  if (options.touch) {
    if (verb === 'click' && button === 'left') {
      await page.touchscreen.tap(point.x, point.y);
    } else if (verb === 'click' || verb === 'press') {
      if (button !== 'left' && verb === 'press') throw new Error('a touch drag holds the left button');
      await page.touchscreen.touchStart(point.x, point.y);
      if (verb === 'click') {
        await sleep(LongPress_ms);
        await page.touchscreen.touchEnd();
      }
    } else if (verb === 'move') {
      await page.touchscreen.touchMove(point.x, point.y);
    } else if (verb === 'release') {
      await page.touchscreen.touchEnd();
    }
    return;
  }
  if (verb === 'click') {
    await page.mouse.move(point.x, point.y);
    await waitIdle(page);
    await page.mouse.click(point.x, point.y, { button });
  } else if (verb === 'press') {
    await page.mouse.move(point.x, point.y);
    await page.mouse.down({ button });
  } else if (verb === 'move') {
    await page.mouse.move(point.x, point.y);
  } else {
    await page.mouse.move(point.x, point.y);
    await page.mouse.up({ button });
  }
}

// Runs a script; returns the milliseconds each item took to be handled, by line.
async function runScript(page, scriptPath, outDir, options = {}) {
  const lines = fs.readFileSync(scriptPath, 'utf8').split('\n');
  return runLines(page, lines, scriptPath, outDir, options);
}

async function runLines(page, lines, scriptPath, outDir, options = {}) {
  const shots = options.expected || expectedDir;
  const box = await (await page.$('#screen')).boundingBox();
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
    } else if (['click', 'press', 'move', 'release'].includes(verb)) {
      await pointer(page, verb, scriptPoint(box, rest[0], rest[1]), rest[2] || 'left', options);
    } else if (verb === 'screenshot') {
      await compareCanvas(page, path.join(shots, rest[0]), outDir, options.label);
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


// Saving and loading by the program's menus, as a user would.
const LoadLines = (name) => ['key GRPH', 'key Down', 'key Return', 'text ' + name, 'key Return'];
const SaveLines = (name) => ['key GRPH', 'key Down', 'key Down', 'key Return', 'text ' + name,
                             'key Return'];
const EndLines = ['key GRPH', 'key Right', 'key Right', 'key Right', 'key Right', 'key Down',
                  'key Return'];

// The files the page's storage holds (IndexedDB), as base64 by name.
async function storageFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('nimro10');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction('files').objectStore('files');
      const keys = store.getAllKeys();
      const values = store.getAll();
      values.onsuccess = () => {
        const files = {};
        keys.result.forEach((name, i) => {
          const bytes = new Uint8Array(values.result[i]);
          let text = '';
          for (let at = 0; at < bytes.length; at += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
          files[name] = btoa(text);
        });
        open.result.close();
        resolve(files);
      };
    };
  }));
}

async function folderNames(page) {
  // The user's files: the program's own state folder (.state, the recovery copy) aside.
  return page.evaluate(() => FS.readdir('/nimro').filter((n) => !n.startsWith('.')).sort());
}

async function newPage(owner, name, viewport = { width: 1400, height: 1000 }) {
  const page = await owner.newPage();
  page.on('pageerror', (e) => fail(name + ': page error: ' + e.message));
  page.on('dialog', (d) => { page.lastDialog = d.message(); d[page.answer || 'dismiss'](); });
  await page.setViewport(viewport);
  return page;
}

function check(condition, what, detail = '') {
  if (condition) console.log('ok: ' + what);
  else fail(what + (detail ? ': ' + detail : ''));
}

async function shown(page, id) {
  return page.evaluate((i) => {
    const e = document.getElementById(i);
    return e && !e.hidden && e.offsetHeight > 0 ? e.textContent : '';
  }, id);
}

// Two tabs of one profile each save their own files, and one file of the same name.
async function twoTabs(context, url, outDir) {
  const a = await newPage(context, 'tab A');
  const b = await newPage(context, 'tab B');
  await openPage(a, url);
  await openPage(b, url);
  await runLines(a, ['key Return', ...LoadLines('WINTER.DAT'), ...SaveLines('ONLY_A.DAT')], 'tab A', outDir);
  await runLines(b, ['key Return', ...LoadLines('SPRING.DAT'), ...SaveLines('ONLY_B.DAT')], 'tab B', outDir);
  let stored = await storageFiles(a);
  check(stored['ONLY_A.DAT'] && stored['ONLY_B.DAT'], 'two tabs: the storage holds both tabs\' files',
        Object.keys(stored).join(' '));
  await runLines(a, ['key GRPH', 'key Down', 'key Return'], 'tab A', outDir); // the load dialog
  check((await folderNames(a)).includes('ONLY_B.DAT'), 'two tabs: a tab\'s file dialog lists the other tab\'s save');
  await runLines(a, ['key Escape'], 'tab A', outDir);
  await runLines(a, SaveLines('SAME.DAT'), 'tab A', outDir);
  await runLines(b, SaveLines('SAME.DAT'), 'tab B', outDir);
  const bSame = (await storageFiles(b))['SAME.DAT'];
  await runLines(a, SaveLines('OTHER.DAT'), 'tab A', outDir);
  stored = await storageFiles(a);
  check(stored['SAME.DAT'] === bSame && stored['SAME.DAT'] !== stored['ONLY_A.DAT'],
        'two tabs: the last save of a name stays, another file\'s save leaves it alone');
  check(stored['ONLY_B.DAT'] && stored['OTHER.DAT'] && stored['ONLY_A.DAT'],
        'two tabs: no tab\'s save removes the other\'s files');
  await a.close();
  await b.close();
}

// A save outside the stored folder is refused, and nothing appears there.
async function saveOutside(context, url, outDir) {
  const page = await newPage(context, 'outside');
  await openPage(page, url);
  await runLines(page, ['key Return', ...LoadLines('WINTER.DAT'), ...SaveLines('/tmp/OUT.DAT')], 'outside', outDir);
  const before = await canvasPixels(page);
  await runLines(page, ['key Return'], 'outside', outDir); // closes the message
  const after = await canvasPixels(page);
  const exists = await page.evaluate(() => FS.analyzePath('/tmp/OUT.DAT').exists);
  check(!exists && before.some((p, i) => p !== after[i]),
        'a save outside the stored folder is refused with a message');
  await page.close();
}

// The whole picture is in view, a whole number of screen pixels to each picture pixel, except
// on a screen too small for that and on a touch screen where that would leave it below three
// quarters of the largest size that fits.
async function fitting(browser, url) {
  const screens = [
    { width: 1400, height: 1000, deviceScaleFactor: 1, even: true },
    { width: 1280, height: 720, deviceScaleFactor: 1.25, even: true },
    { width: 1100, height: 800, deviceScaleFactor: 1, even: true },
    { width: 500, height: 700, deviceScaleFactor: 1, even: false },
    { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true, even: false },
    { width: 740, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, even: true },
    { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, even: false },
    { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, even: true },
    { width: 600, height: 380, deviceScaleFactor: 1.5, even: true },
  ];
  const context = await browser.createBrowserContext();
  const page = await newPage(context, 'fitting');
  for (const screen of screens) {
    await page.setViewport(screen);
    await openPage(page, url);
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
               innerWidth: window.innerWidth, innerHeight: window.innerHeight };
    });
    const name = `${screen.width} x ${screen.height} at ${screen.deviceScaleFactor}`;
    const perPixel = box.width * screen.deviceScaleFactor / 640;
    const inView = box.left >= 0 && box.top >= 0 && box.right <= box.innerWidth + 0.01 &&
                   box.bottom <= box.innerHeight + 0.01;
    const even = perPixel >= 0.99 && Math.abs(perPixel - Math.round(perPixel)) * 640 < 0.5;
    const wide = box.width >= 0.95 * box.innerWidth;
    check(inView && (screen.even ? even : wide),
          `${name}: the whole picture is in view, ${screen.even ? 'with even pixels' : 'as wide as the screen'}`,
          JSON.stringify(box));
  }
  await context.close();
}

// After the first visit the page loads and works without the server; a browser may install
// it; a new version of the site replaces the kept one on the next visit with the server up.
async function offline(browser, siteDir, expected, session, outDir) {
  let server = await serve(siteDir);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/`;
  const context = browser.defaultBrowserContext();
  const page = await newPage(context, 'offline');
  await openPage(page, url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
  const sizes = Object.entries(server.sent);
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, 'the page meets the browser\'s install criteria (manifest and worker)',
        JSON.stringify(installabilityErrors));
  const manifest = await cdp.send('Page.getAppManifest');
  check(manifest.errors.length === 0 && /"display": "fullscreen"/.test(manifest.data),
        'the manifest is read without errors', JSON.stringify(manifest.errors));
  await cdp.detach();

  await stop(server);
  await openPage(page, url);
  await runScript(page, session, outDir, { expected, label: 'offline' });
  check(!(await shown(page, 'notice')), 'no notice after an offline reload');

  const newVersion = 'f'.repeat(16);
  const worker = fs.readFileSync(path.join(siteDir, 'sw.js'), 'utf8').replace(/const Version = '[^']*'/, `const Version = '${newVersion}'`);
  server = await serve(siteDir, port, { 'sw.js': worker,
                                        'nimro-version.js': `window.nimroVersion = '${newVersion}';\n` });
  await openPage(page, url);
  check(/updated/.test(await shown(page, 'notice')), 'the page says when a new version replaced the kept one');
  await page.waitForFunction(async (v) => (await caches.keys()).includes('nimro10-' + v),
                             { timeout: 20000 }, newVersion);
  await page.waitForFunction(async (v) => (await caches.keys()).length === 1, { timeout: 20000 });
  await stop(server);
  await openPage(page, url);
  check(await page.evaluate(() => window.nimroVersion) === newVersion,
        'offline, the new version is the one kept');
  await page.close();
  return sizes;
}

// A storage quota too small for anything: the program still starts; a full storage fails a
// save with the ordinary message and loses nothing stored before. (Each part on a server of its
// own, so that the quota is that of a new site.)
async function quotas(browser, siteDir, outDir) {
  let server = await serve(siteDir);
  let url = `http://127.0.0.1:${server.address().port}/`;
  const tiny = await newPage(browser, 'tiny quota');
  const cdp = await tiny.createCDPSession();
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 1 });
  await openPage(tiny, url);
  check(/full/.test(await shown(tiny, 'notice')), 'with a tiny quota the program starts and the page says the storage is full');
  await runLines(tiny, ['key Return', ...LoadLines('WINTER.DAT'), ...SaveLines('FULL.DAT')], 'tiny quota', outDir);
  check(await tiny.evaluate(() => window.nimroPage.refusedSaves) === 1 &&
        !(await folderNames(tiny)).includes('FULL.DAT'),
        'with a tiny quota a save fails and leaves no file');
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin });
  await tiny.close();
  await stop(server);
  url = `http://127.0.0.1:${(server = await serve(siteDir)).address().port}/`;

  // The browser sets a site's quota when the site is first used in a session: the files are
  // stored in one session, and the quota is used up in the next.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'nimro-web-full-'));
  let full = await launchBrowser(profile);
  let page = await newPage(full, 'full storage');
  await openPage(page, url);
  await runLines(page, ['key Return', ...LoadLines('WINTER.DAT'), ...SaveLines('KEPT.DAT')], 'full quota', outDir);
  const before = await storageFiles(page);
  await full.close();
  full = await launchBrowser(profile);
  page = await newPage(full, 'full storage');
  const session = await page.createCDPSession();
  await session.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 1 });
  await openPage(page, url);
  await runLines(page, ['key Return', ...LoadLines('SPRING.DAT'), ...SaveLines('KEPT.DAT')], 'full quota', outDir);
  const refused = await page.evaluate(() => window.nimroPage.refusedSaves);
  await runLines(page, ['key Return', ...SaveLines('NEW.DAT'), 'key Return'], 'full quota', outDir);
  await session.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin });
  const after = await storageFiles(page);
  check(refused === 1 && JSON.stringify(after) === JSON.stringify(before),
        'a full storage fails the save and loses nothing stored before',
        `${refused} refused; stored before ${Object.keys(before)}, after ${Object.keys(after)}`);
  check(await storedFile(page, 'KEPT.DAT') === before['KEPT.DAT'] &&
        !(await folderNames(page)).includes('NEW.DAT'),
        'after a refused save the folder holds what the storage holds');
  await full.close();
  fs.rmSync(profile, { recursive: true, force: true });
  await stop(server);
}

// A browser that keeps no files for the page: it says so at start and at every save.
async function noStorage(page, url, outDir, what) {
  await openPage(page, url);
  check(/last only until the page is closed/.test(await shown(page, 'notice')), what + ': the page says so at start');
  await runLines(page, ['key Return', ...LoadLines('WINTER.DAT'), ...SaveLines('VISIT.DAT')], what, outDir);
  check(/VISIT\.DAT: saved for this visit only/.test(await shown(page, 'notice')) &&
        (await folderNames(page)).includes('VISIT.DAT'), what + ': a save says it is for this visit only');
}

// A drag of a scroll bar ends at a release below the picture: moving back over the canvas with
// no button held changes nothing.
async function releaseOutside(browser, url, outDir) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, 'release outside');
  await openPage(page, url);
  await runLines(page, ['key Return', 'key GRPH', 'key Right', 'key Down', 'key Return'], 'release outside', outDir);
  const box = await (await page.$('#screen')).boundingBox();
  const thumb = scriptPoint(box, 68, 18);
  await page.mouse.move(thumb.x, thumb.y);
  await page.mouse.down();
  await page.mouse.move(thumb.x, box.y + box.height + 40, { steps: 4 });
  await page.mouse.up();
  await waitIdle(page);
  const released = await canvasPixels(page);
  for (const row of [15, 10, 5]) {
    const back = scriptPoint(box, 68, row);
    await page.mouse.move(back.x, back.y);
    await waitIdle(page);
  }
  const after = await canvasPixels(page);
  check(released.every((p, i) => p === after[i]), 'a release outside the canvas ends the drag');
  await context.close();
}

// Only the keys the program uses are taken from the browser; F6 reaches the page's buttons
// and Esc goes back to the program.
async function keys(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, 'keys');
  await openPage(page, url);
  const cases = [
    ['F5', {}, false], ['F11', {}, false], ['r', { ctrlKey: true }, false],
    ['l', { ctrlKey: true }, false], ['+', { ctrlKey: true }, false], ['0', { ctrlKey: true }, false],
    ['Tab', { ctrlKey: true }, false], ['F3', {}, false],
    ['Escape', {}, true], ['Tab', {}, true], ['F10', {}, true], ['ArrowDown', {}, true],
  ];
  for (const [key, mods, taken] of cases) {
    const prevented = await page.evaluate((k, m) => {
      const down = new KeyboardEvent('keydown', Object.assign({ key: k, bubbles: true, cancelable: true }, m));
      document.getElementById('typing').dispatchEvent(down);
      document.getElementById('typing').dispatchEvent(
          new KeyboardEvent('keyup', Object.assign({ key: k, bubbles: true, cancelable: true }, m)));
      return down.defaultPrevented;
    }, key, mods);
    check(prevented === taken, `${JSON.stringify(mods)} ${key} is ${taken ? '' : 'not '}taken by the page`);
  }
  await page.keyboard.press('Escape');
  await waitIdle(page);
  await page.keyboard.press('F6');
  check(await page.evaluate(() => document.activeElement.id) === 'open', 'F6 takes the focus to the page\'s buttons');
  await page.keyboard.press('Tab');
  check(await page.evaluate(() => document.activeElement.id) === 'files', 'Tab moves between the page\'s buttons');
  await page.keyboard.press('Escape');
  check(await page.evaluate(() => document.activeElement.id) === 'typing', 'Esc gives the keys back to the program');
  await page.evaluate(() => document.activeElement.blur()); // a click beside the picture
  await page.keyboard.press('Tab');
  check(await page.evaluate(() => document.activeElement.id) === 'open',
        'with the focus beside the picture, Tab reaches the page\'s buttons');
  await page.click('#keyboard');
  check(await page.evaluate(() => document.activeElement.id) === 'typing',
        'Keyboard gives the input element the focus (a touch screen\'s keyboard opens)');
  await context.close();
}

// After 終了 → 終了ｏｋ？ the page says that the program has ended and how to start it again.
async function ending(browser, url, outDir) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, 'end');
  await openPage(page, url);
  await runLines(page, ['key Return', ...EndLines.slice(0, -1)], 'end', outDir);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('ended').hidden, { timeout: 10000 });
  check(/ended/.test(await shown(page, 'ended')) && /Start again/.test(await shown(page, 'ended')),
        'the page says the program has ended and how to start it again');
  await page.click('#restart');
  await waitIdle(page);
  check(await shown(page, 'ended') === '', 'Start again starts the program again');
  await context.close();
}

// Headless Chromium with its own profile.
function launchBrowser(profile) {
  return require('puppeteer-core').launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
}

// Site data blocked for every site, a setting of the browser's own.
async function refusedStorage(url, outDir) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'nimro-web-blocked-'));
  fs.mkdirSync(path.join(profile, 'Default'));
  fs.writeFileSync(path.join(profile, 'Default', 'Preferences'),
                   JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
  const blocked = await launchBrowser(profile);
  try {
    const page = await newPage(blocked, 'refused storage');
    await noStorage(page, url, outDir, 'refused storage');
  } finally {
    await blocked.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// What a visit downloads, as the site's files and as the test's server sent them (gzip -9).
function reportSizes(siteDir, sent) {
  const kB = (n) => (n / 1000).toFixed(0) + ' kB';
  let raw = 0, compressed = 0;
  const parts = [];
  for (const [name, bytes] of sent) {
    const size = fs.statSync(path.join(siteDir, name === '' ? 'index.html' : name)).size;
    raw += size;
    compressed += bytes;
    parts.push(`${name || 'index.html'} ${kB(size)} → ${kB(bytes)}`);
  }
  console.log(`the first visit downloads ${kB(raw)}, ${kB(compressed)} sent with gzip -9: ${parts.join(', ')}`);
}

// Files kept by an earlier version of the page, in a database of the folder's name, are taken
// over on the first visit, in place of the samples.
async function earlierFiles(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, 'earlier files');
  await page.goto(url + 'manifest.webmanifest'); // a page of the site that runs nothing
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/nimro', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction('FILE_DATA', 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      store.put({ timestamp: new Date(), mode: 16877 }, '/nimro');
      store.put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array([49, 50, 51]) }, '/nimro/MINE.DAT');
      transaction.oncomplete = () => { open.result.close(); resolve(); };
    };
  }));
  await openPage(page, url);
  check(JSON.stringify(await folderNames(page)) === '["MINE.DAT"]' &&
        (await storageFiles(page))['MINE.DAT'] === 'MTIz',
        'files kept by an earlier version of the page are taken over');
  await context.close();
}

// A row typed and never saved is kept in the page's storage as the recovery copy, and the next
// visit brings it back: saved under a new name it is the copy byte for byte.
async function recoveryAcrossVisits(browser, url, outDir) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, 'recovery');
  await openPage(page, url);
  await runLines(page, ['key Return', 'key GRPH', 'key Right', 'key Down', 'key Return', 'key Tab',
                        'text 3', 'key Tab', 'key Tab', 'text 1012', 'key Tab', 'text 24',
                        'key Tab', 'key Return'], 'recovery', outDir);
  const copy = (await storageFiles(page))['.state/recovery.DAT'];
  check(copy, 'a typed row is kept in the browser\'s storage as the recovery copy');
  await openPage(page, url);
  await runLines(page, ['key Return', 'key Return', ...SaveLines('BACK.DAT')], 'recovery', outDir);
  const stored = await storageFiles(page);
  check(copy && stored['BACK.DAT'] === copy,
        'the next visit offers the recovery copy back, and はい brings the typed row back');
  await context.close();
}

async function main() {
  try {
    require('puppeteer-core');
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
    browser = await launchBrowser(profile);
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
    check(/^Nimro10 — .+\.DAT$/.test(await page.title()), 'the tab\'s title names the file', await page.title());
    const wakes = await page.evaluate(() => window.nimroPage.wakes);
    await sleep(500);
    check(await page.evaluate(() => window.nimroPage.wakes) === wakes, 'an idle page does no work');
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

    // A sample deleted stays deleted: the samples are copied on the first visit only.
    await page.evaluate(() => { FS.unlink('/nimro/SUMMER.DAT'); return window.nimroPage.storage.flush(); });
    await openPage(page, url);
    if (await storedFile(page, SavedName) !== expectedSave)
      fail(SavedName + ' is not there after reloading the page');
    else console.log('ok: the saved file is still there after reloading the page');
    check(!(await folderNames(page)).includes('SUMMER.DAT'), 'a deleted sample does not come back');

    const upload = await page.$('#upload');
    await upload.uploadFile(path.join(expectedDir, 'UPLOADED.DAT'));
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('UPLOADED.DAT'),
                               { timeout: 10000 });
    await runScript(page, path.join(scriptsDir, 'uploaded_map.txt'), outDir, { altForGrph: true });
    // An upload of a name that is there asks first.
    page.on('dialog', (d) => { page.lastDialog = d.message(); d[page.answer || 'dismiss'](); });
    for (const answer of ['dismiss', 'accept']) {
      page.answer = answer;
      page.lastDialog = '';
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
      await upload.uploadFile(path.join(expectedDir, 'UPLOADED.DAT'));
      const status = await page.waitForFunction(() => document.getElementById('status').textContent, { timeout: 10000 });
      check(/UPLOADED\.DAT/.test(page.lastDialog) &&
            (await status.jsonValue()) === (answer === 'accept' ? 'stored UPLOADED.DAT' : 'nothing uploaded'),
            `an upload over a file asks first (${answer})`, await status.jsonValue());
    }
    await page.close();

    for (const script of moreScripts) {
      const context = await browser.createBrowserContext();
      const own = await newPage(context, script);
      await openPage(own, url);
      await runScript(own, script, outDir,
                      { expected: path.join(expectedDir, path.basename(script, '.txt')) });
      await context.close();
    }
    // By touch on a phone held sideways: taps, long presses and drags for clicks and drags.
    for (const script of moreScripts.filter((m) => /isobar_correction|scroll_drag/.test(m))) {
      const context = await browser.createBrowserContext();
      const own = await newPage(context, 'touch ' + script,
                                { width: 740, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await openPage(own, url);
      await runScript(own, script, outDir, { touch: true, label: 'touch',
                                             expected: path.join(expectedDir, path.basename(script, '.txt')) });
      await context.close();
    }
    await releaseOutside(browser, url, outDir);
    await earlierFiles(browser, url);
    await recoveryAcrossVisits(browser, url, outDir);
    await twoTabs(browser.defaultBrowserContext(), url, outDir);
    await saveOutside(browser.defaultBrowserContext(), url, outDir);
    await fitting(browser, url);
    await keys(browser, url, outDir);
    await ending(browser, url, outDir);
    const session = moreScripts.find((m) => /view_3d/.test(m));
    const sizes = await offline(browser, siteDir, path.join(expectedDir, 'view_3d'), session, outDir);
    await quotas(browser, siteDir, outDir);
    const context = await browser.createBrowserContext();
    const without = await newPage(context, 'no IndexedDB');
    await without.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { get: () => undefined }));
    await noStorage(without, url, outDir, 'no IndexedDB');
    await context.close();
    await refusedStorage(url, outDir);
    const local = await newPage(browser, 'file://');
    await local.goto('file://' + path.resolve(siteDir, 'index.html'));
    check(/file:\/\//.test(await shown(local, 'failure')) && /http\.server/.test(await shown(local, 'failure')),
          'opened as a file, the page says what is wrong and what to do');
    await local.close();
    reportSizes(siteDir, sizes);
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
