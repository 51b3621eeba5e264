// The page around the program: the canvas at a whole number of screen pixels per picture
// pixel, the mouse and touches, the input element that receives typed and composed text, the
// storage that keeps each saved file in IndexedDB, the buttons that move files between the
// computer and the browser's storage, and what the page says when something keeps the program
// from working as it should. The program (nimro10.js, loaded by this script once the browser
// can run it) calls window.nimroPage.

(function () {
'use strict';

const StorageFolder = '/nimro';
const PlaneWidth = 640, PlaneHeight = 400;

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const stage = document.getElementById('stage');
const typing = document.getElementById('typing');
const statusLine = document.getElementById('status');
const noticeLine = document.getElementById('notice');
const fileList = document.getElementById('files');
const controls = document.getElementById('controls');
let frame = null;
let lastScreenshot = null; // { name, blob }
let started = false;       // the program runs
let ended = false;

function setStatus(text) { statusLine.textContent = text; }

function notice(text) {
  noticeLine.textContent = text;
  noticeLine.hidden = false;
  fitCanvas();
}

// A start-up failure: the page shows what is wrong and what to do instead of the program.
function failure(what, todo) {
  const box = document.getElementById('failure');
  box.textContent = '';
  for (const text of [what, todo]) {
    const p = document.createElement('p');
    p.innerHTML = text;
    box.appendChild(p);
  }
  box.hidden = false;
  stage.hidden = true;
  controls.hidden = true;
  document.getElementById('help').hidden = true;
}

// The whole picture always fits the window (or the screen). It is shown at a whole number
// of the screen's pixels for each pixel of the picture, so that every pixel comes out the
// same size; only on a touch screen where that would leave it much smaller than the screen
// allows (a phone held upright: one screen pixel a pixel is far too small to tap), and on a
// screen too small for the picture, it fills the space instead.
const EvenShare = 0.75;
const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)');

function fitCanvas() {
  const full = document.fullscreenElement === stage;
  let reserved = 0;
  if (!full) {
    for (const id of ['controls', 'notice', 'help']) {
      const element = document.getElementById(id);
      if (!element.hidden) reserved += element.offsetHeight;
    }
    reserved += 6;
  }
  const ratio = window.devicePixelRatio || 1;
  const width = document.documentElement.clientWidth || window.innerWidth;
  const height = Math.max(100, window.innerHeight - reserved);
  const largest = Math.min(width * ratio / PlaneWidth, height * ratio / PlaneHeight);
  const even = Math.floor(largest);
  const touchScreen = coarse && coarse.matches;
  const scale = even >= 1 && (!touchScreen || even >= EvenShare * largest) ? even : largest;
  const shown = PlaneWidth * scale / ratio;
  canvas.style.width = shown + 'px';
  canvas.style.height = (shown * PlaneHeight / PlaneWidth) + 'px';
  stage.style.height = full ? '100%' : (shown * PlaneHeight / PlaneWidth) + 'px';
}

function localTimeName() {
  const d = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return 'nimro-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
         two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.png';
}

function offer(name, blob) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function screenshot() {
  canvas.toBlob((blob) => {
    lastScreenshot = { name: localTimeName(), blob };
    offer(lastScreenshot.name, blob);
    listFiles();
    setStatus('screenshot ' + lastScreenshot.name);
  }, 'image/png');
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else stage.requestFullscreen().catch(() => setStatus('full screen refused by the browser'));
}

// ---- Storage: the folder in memory, each of its files also kept in IndexedDB -------------
//
// A save writes that file to IndexedDB and a delete removes that file; nothing else is
// touched, so tabs of the same page never undo each other's files. Before the program lists
// the folder, the page takes in what other tabs stored or deleted since.

const DatabaseName = 'nimro10';
const FilesStore = 'files';  // file name -> its bytes
const MetaStore = 'meta';    // 'samples' -> true once the samples were copied
const OpenTimeout_ms = 10000;

function requested(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function completed(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error || new Error('aborted'));
  });
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

function openDatabase() {
  return new Promise((resolve, reject) => {
    if (!window.indexedDB) { reject(Object.assign(new Error('no IndexedDB'), { name: 'Missing' })); return; }
    let request;
    try {
      request = indexedDB.open(DatabaseName, 1);
    } catch (e) {
      reject(e);
      return;
    }
    request.onupgradeneeded = () => {
      request.result.createObjectStore(FilesStore);
      request.result.createObjectStore(MetaStore);
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(Object.assign(new Error('blocked'), { name: 'Blocked' }));
    // A browser that never answers is taken as one that refuses, so that the program starts.
    setTimeout(() => reject(Object.assign(new Error('no answer'), { name: 'NoAnswer' })),
               OpenTimeout_ms);
  });
}

const storage = {
  database: null,
  lasting: false,
  known: new Map(),    // what the storage holds, as last read or written by this tab
  unstored: new Map(), // samples in the folder that a full storage could not take
  queue: Promise.resolve(),

  // One storage task at a time: the program's and the page's (uploads) take turns.
  serial(task) {
    const done = this.queue.then(task);
    this.queue = done.catch(() => {});
    return done;
  },

  path(name) { return StorageFolder + '/' + name; },

  // The folder's files, by name, and those of the folders in it by their path from it (the
  // recovery copy is '.state/recovery.DAT').
  folderFiles() {
    const files = new Map();
    const walk = (folder, prefix) => {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const mode = FS.stat(folder + '/' + name).mode;
        if (FS.isFile(mode)) files.set(prefix + name, FS.readFile(folder + '/' + name));
        else if (FS.isDir(mode)) walk(folder + '/' + name, prefix + name + '/');
      }
    };
    walk(StorageFolder, '');
    return files;
  },

  // Writes a file of the folder, making the folders on its way.
  put(name, bytes) {
    let folder = StorageFolder;
    for (const part of name.split('/').slice(0, -1)) {
      folder += '/' + part;
      if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    }
    FS.writeFile(this.path(name), bytes);
  },

  async storedFiles() {
    const store = this.database.transaction(FilesStore).objectStore(FilesStore);
    const [names, contents] = await Promise.all([requested(store.getAllKeys()),
                                                 requested(store.getAll())]);
    return new Map(names.map((name, i) => [name, new Uint8Array(contents[i])]));
  },

  // Resolves 1 when the files last, 0 when they last this visit only.
  open(folder, samples) {
    return this.serial(async () => {
      FS.mkdir(folder);
      try {
        this.database = await openDatabase();
        const stored = await this.storedFiles();
        for (const [name, bytes] of stored) this.put(name, bytes);
        this.known = stored;
        const meta = this.database.transaction(MetaStore).objectStore(MetaStore);
        if (!(await requested(meta.get('samples')))) {
          if (!(await this.takeEarlierFiles(folder))) await this.copySamples(samples);
        }
        this.lasting = true;
      } catch (e) {
        this.database = null;
        this.copySamplesForThisVisit(samples);
        storageRefused(e);
      }
      return this.lasting ? 1 : 0;
    });
  },

  // Earlier versions of the page kept the whole folder in a database of its own (named after
  // the folder, one record per path). Its files are taken over once, in place of the samples,
  // which those versions had copied already. Resolves true when there were any.
  async takeEarlierFiles(folder) {
    if (!indexedDB.databases || !(await indexedDB.databases()).some((d) => d.name === folder))
      return false;
    const earlier = await new Promise((resolve, reject) => {
      const request = indexedDB.open(folder);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const files = new Map();
    try {
      if (earlier.objectStoreNames.contains('FILE_DATA')) {
        const store = earlier.transaction('FILE_DATA').objectStore('FILE_DATA');
        const [paths, entries] = await Promise.all([requested(store.getAllKeys()),
                                                    requested(store.getAll())]);
        paths.forEach((path, i) => {
          const name = String(path).slice(folder.length + 1);
          if (String(path).startsWith(folder + '/') && !name.includes('/') && entries[i].contents)
            files.set(name, new Uint8Array(entries[i].contents));
        });
      }
    } finally {
      earlier.close();
    }
    if (files.size === 0) return false;
    const transaction = this.database.transaction([FilesStore, MetaStore], 'readwrite');
    for (const [name, bytes] of files) {
      transaction.objectStore(FilesStore).put(bytes, name);
      this.put(name, bytes);
    }
    transaction.objectStore(MetaStore).put(true, 'samples');
    await completed(transaction);
    this.known = files;
    return true;
  },

  sampleFiles(samples) {
    const files = new Map();
    for (const name of FS.readdir(samples)) {
      if (name !== '.' && name !== '..') files.set(name, FS.readFile(samples + '/' + name));
    }
    return files;
  },

  copySamplesForThisVisit(samples) {
    const present = this.folderFiles();
    for (const [name, bytes] of this.sampleFiles(samples))
      if (!present.has(name)) this.put(name, bytes);
  },

  // The first visit only: the samples, unless a file of that name is stored already.
  async copySamples(samples) {
    const copies = new Map();
    for (const [name, bytes] of this.sampleFiles(samples)) {
      if (this.known.has(name)) continue;
      copies.set(name, bytes);
      this.put(name, bytes);
    }
    try {
      const transaction = this.database.transaction([FilesStore, MetaStore], 'readwrite');
      for (const [name, bytes] of copies) transaction.objectStore(FilesStore).put(bytes, name);
      transaction.objectStore(MetaStore).put(true, 'samples');
      await completed(transaction);
      for (const [name, bytes] of copies) this.known.set(name, bytes);
    } catch (e) {
      this.unstored = copies;
      notice('The browser\'s storage for this page is full: the sample files are here for ' +
             'this visit only, and saves fail until there is room (' + e.name + ').');
    }
  },

  // Writes what changed in the folder since it was last stored, file by file. Resolves 1
  // when stored; 0 when the storage refused, after the folder is put back as stored.
  flush() {
    return this.serial(async () => {
      const files = this.folderFiles();
      const written = [], removed = [];
      for (const [name, bytes] of files) {
        const before = this.known.get(name) || this.unstored.get(name);
        if (!before || !sameBytes(before, bytes)) written.push([name, bytes]);
      }
      for (const name of this.known.keys()) if (!files.has(name)) removed.push(name);
      for (const name of [...this.unstored.keys()]) if (!files.has(name)) this.unstored.delete(name);
      if (written.length === 0 && removed.length === 0) return 1;
      if (!this.lasting) {
        for (const [name, bytes] of written) this.known.set(name, bytes);
        for (const name of removed) this.known.delete(name);
        if (written.length > 0)
          notice(written.map(([name]) => name).join(', ') + ': saved for this visit only. ' +
                 keepingAdvice());
        listFiles();
        return 1;
      }
      try {
        const transaction = this.database.transaction(FilesStore, 'readwrite');
        const store = transaction.objectStore(FilesStore);
        for (const [name, bytes] of written) store.put(bytes, name);
        for (const name of removed) store.delete(name);
        await completed(transaction);
      } catch (e) {
        // Nothing stored before is lost: the folder goes back to what the storage holds.
        for (const [name] of written) {
          const before = this.known.get(name) || this.unstored.get(name);
          if (before) this.put(name, before);
          else FS.unlink(this.path(name));
        }
        for (const name of removed) this.put(name, this.known.get(name));
        window.nimroPage.refusedSaves++;
        setStatus('the browser\'s storage refused the save (' + (e && e.name) + ')');
        return 0;
      }
      for (const [name, bytes] of written) {
        this.known.set(name, bytes);
        this.unstored.delete(name);
      }
      for (const name of removed) this.known.delete(name);
      listFiles();
      return 1;
    });
  },

  // Takes in what other tabs stored or deleted since this tab last read or wrote.
  refresh() {
    return this.serial(async () => {
      if (!this.lasting) return;
      let stored;
      try {
        stored = await this.storedFiles();
      } catch (e) {
        return;
      }
      const files = this.folderFiles();
      for (const [name, bytes] of stored) {
        const here = files.get(name);
        if (!here || !sameBytes(here, bytes)) this.put(name, bytes);
        this.unstored.delete(name);
      }
      for (const name of this.known.keys())
        if (!stored.has(name) && files.has(name)) FS.unlink(this.path(name));
      this.known = stored;
      listFiles();
    });
  },
};

function keepingAdvice() {
  return 'To keep files, allow this site to store data (site data, cookies) in the ' +
         'browser\'s settings and reload; “Download” takes a file to your computer now.';
}

function storageRefused(error) {
  const none = error && error.name === 'Missing';
  document.getElementById('keeping').textContent =
      'Saved files last only until this page is closed;';
  notice((none ? 'This browser has no storage for web pages (IndexedDB)'
               : 'This browser refuses storage to this page (' + (error && error.name) + ')') +
         ': files you save last only until the page is closed. ' +
         (none ? 'Open the page in a browser with IndexedDB (not a private window) to keep ' +
                 'them; “Download” takes a file to your computer now.'
               : keepingAdvice()));
}

// ---- Files to and from the computer --------------------------------------------------------

function storedNames() {
  if (!started) return [];
  try {
    // The program's own state (the recovery copy in .state/) is not for downloading.
    return [...storage.folderFiles().keys()].filter((name) => !name.includes('/')).sort();
  } catch (e) {
    return [];
  }
}

function listFiles() {
  const chosen = fileList.value;
  fileList.textContent = '';
  for (const name of storedNames()) fileList.add(new Option(name, name));
  if (lastScreenshot) fileList.add(new Option('last screenshot (' + lastScreenshot.name + ')', ''));
  if ([...fileList.options].some((o) => o.value === chosen)) fileList.value = chosen;
}

function refreshFileList() {
  if (started) storage.refresh().then(listFiles);
  listFiles();
}

function download() {
  const name = fileList.value;
  if (name === '' && lastScreenshot) {
    offer(lastScreenshot.name, lastScreenshot.blob);
  } else if (name) {
    const bytes = FS.readFile(StorageFolder + '/' + name);
    offer(name, new Blob([bytes], { type: 'application/octet-stream' }));
  }
}

// Files from the computer; a name the folder holds already is replaced only when the user
// says so.
async function upload(files) {
  if (!started) return;
  await storage.refresh();
  const names = [];
  for (const file of files) {
    const exists = storage.folderFiles().has(file.name);
    if (exists && !window.confirm(file.name + ' is already here. Replace it?')) continue;
    const bytes = new Uint8Array(await file.arrayBuffer());
    FS.writeFile(StorageFolder + '/' + file.name, bytes);
    names.push(file.name);
  }
  if (names.length === 0) {
    setStatus('nothing uploaded');
    return;
  }
  const kept = await storage.flush();
  listFiles();
  if (!kept) setStatus('not stored (the browser\'s storage is full): ' + names.join(', '));
  else setStatus((storage.lasting ? 'stored ' : 'stored for this visit only ') + names.join(', '));
}

// ---- Keys and typed text --------------------------------------------------------------------

// Typed and composed text goes to the program once the input method has committed it.
function sendTyped() {
  const text = typing.value;
  typing.value = '';
  if (text !== '' && started && !ended) {
    Module.ccall('nimro_web_text', null, ['string'], [text]);
    window.nimroPage.texts++;
  }
}

function onControl(element) {
  return element instanceof Element && controls.contains(element) && element !== statusLine;
}

function keepTyping() {
  if (document.activeElement !== typing && !ended) typing.focus({ preventScroll: true });
}

typing.addEventListener('input', (e) => { if (!e.isComposing) sendTyped(); });
typing.addEventListener('compositionend', sendTyped);

// Runs before the program's own key handling (registered later, on the window too): keys on
// the page's buttons stay theirs, F6 takes the focus to the buttons and Esc there gives it back.
// Every other key goes to the program, which then has the focus.
function pageKeys(e) {
  if (onControl(e.target)) {
    if (e.type === 'keydown' && e.key === 'Escape') {
      keepTyping();
      e.preventDefault();
    }
    e.stopImmediatePropagation();
    return;
  }
  if (e.key === 'F6' && !e.ctrlKey && !e.altKey) {
    if (e.type === 'keydown') document.getElementById('open').focus();
    e.preventDefault();
    e.stopImmediatePropagation();
    return;
  }
  // With the focus on neither the program nor a button (after a click beside the picture), Tab
  // moves to the buttons as on any page.
  if (e.key === 'Tab' && document.activeElement !== typing) {
    e.stopImmediatePropagation();
    return;
  }
  if (e.type === 'keydown') keepTyping();
}
window.addEventListener('keydown', pageKeys, true);
window.addEventListener('keyup', pageKeys, true);

// ---- The mouse and touches ---------------------------------------------------------------

const ButtonBits = [1, 4, 2]; // the DOM's buttons bit of MouseEvent.button 0, 1 and 2
const Motion = 0, Press = 1, Release = 2;
const LongPress_ms = 500;
const TouchSlop_px = 10;
let heldButtons = 0; // the buttons the program was told are down
let lastPoint = { x: 0, y: 0 };
let touch = null;    // { id, start, mode: 'pending' | 'left' | 'right', timer }

function planePoint(e) {
  const box = canvas.getBoundingClientRect();
  if (box.width <= 0 || box.height <= 0) return lastPoint;
  lastPoint = { x: Math.floor((e.clientX - box.left) * PlaneWidth / box.width),
                y: Math.floor((e.clientY - box.top) * PlaneHeight / box.height) };
  return lastPoint;
}

function modifiersOf(e) {
  return (e && e.shiftKey ? 1 : 0) | (e && e.ctrlKey ? 2 : 0) | (e && e.altKey ? 4 : 0);
}

function sendMouse(kind, button, point, e) {
  if (!started || ended) return;
  Module._nimro_web_mouse(kind, button, heldButtons, point.x, point.y, modifiersOf(e));
}

// Tells the program of every button that went down or up since the last event.
function syncButtons(buttons, point, e) {
  let changed = false;
  for (let button = 0; button < 3; button++) {
    const bit = ButtonBits[button];
    if ((buttons & bit) === (heldButtons & bit)) continue;
    heldButtons ^= bit;
    sendMouse(buttons & bit ? Press : Release, button, point, e);
    changed = true;
  }
  return changed;
}

function mouseEvent(e) {
  const point = planePoint(e);
  if (e.type === 'pointerdown') {
    canvas.setPointerCapture(e.pointerId);
    keepTyping();
    e.preventDefault();
  }
  // A release anywhere (even outside the window) ends a drag; a release the page missed is
  // sent before the next motion.
  const buttons = e.type === 'lostpointercapture' ? 0 : e.buttons;
  if (!syncButtons(buttons, point, e) && e.type === 'pointermove') sendMouse(Motion, 0, point, e);
}

// A tap is a click, a drag is a drag with the left button, and a long press (held still for
// half a second) presses the right button, which the drag that follows then holds.
function touchEvent(e) {
  const point = planePoint(e);
  if (e.type === 'pointerdown') {
    if (touch) return;
    canvas.setPointerCapture(e.pointerId);
    e.preventDefault();
    touch = { id: e.pointerId, start: point, x: e.clientX, y: e.clientY, mode: 'pending' };
    sendMouse(Motion, 0, point, e);
    touch.timer = setTimeout(() => {
      if (!touch || touch.mode !== 'pending') return;
      touch.mode = 'right';
      syncButtons(2, touch.start, null);
    }, LongPress_ms);
    return;
  }
  if (!touch || touch.id !== e.pointerId) return;
  if (e.type === 'pointermove') {
    if (touch.mode === 'pending') {
      if (Math.hypot(e.clientX - touch.x, e.clientY - touch.y) < TouchSlop_px) return;
      clearTimeout(touch.timer);
      touch.mode = 'left';
      syncButtons(1, touch.start, e);
    }
    sendMouse(Motion, 0, point, e);
    return;
  }
  clearTimeout(touch.timer);
  if (touch.mode === 'pending' && e.type === 'pointerup') {
    syncButtons(1, touch.start, e);
    syncButtons(0, touch.start, e);
  } else {
    syncButtons(0, point, e);
  }
  touch = null;
}

function pointerEvent(e) {
  if (e.pointerType === 'touch') touchEvent(e);
  else mouseEvent(e);
}
for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'lostpointercapture'])
  canvas.addEventListener(type, pointerEvent);
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
window.addEventListener('blur', () => syncButtons(0, lastPoint, null));

// ---- The buttons ---------------------------------------------------------------------------

fileList.addEventListener('focus', refreshFileList);
fileList.addEventListener('mousedown', refreshFileList);
document.getElementById('open').addEventListener('click', () => document.getElementById('upload').click());
document.getElementById('upload').addEventListener('change', (e) => {
  upload([...e.target.files]).finally(() => { e.target.value = ''; keepTyping(); });
});
document.getElementById('download').addEventListener('click', () => { download(); keepTyping(); });
document.getElementById('fullscreen').addEventListener('click', () => { toggleFullScreen(); keepTyping(); });
document.getElementById('screenshot').addEventListener('click', () => { screenshot(); keepTyping(); });
// On a touch screen this opens the on-screen keyboard, whose text reaches the program.
document.getElementById('keyboard').addEventListener('click', () => typing.focus({ preventScroll: true }));
document.getElementById('restart').addEventListener('click', () => location.reload());
window.addEventListener('resize', fitCanvas);
document.addEventListener('fullscreenchange', fitCanvas);

// ---- What the program calls ---------------------------------------------------------------

let waker = null;
let wakeTimer = 0;

window.nimroPage = {
  frames: 0,
  waiting: false,
  lastBusyMs: 0,
  texts: 0,        // texts handed to the program
  pending: 0,
  wakes: 0,        // times the program was woken from waiting
  refusedSaves: 0, // saves the storage refused
  storage,
  // RGBA bytes of the whole picture.
  showFrame(rgba, width, height) {
    if (!frame || frame.width !== width || frame.height !== height)
      frame = context.createImageData(width, height);
    frame.data.set(rgba);
    context.putImageData(frame, 0, 0);
    if (this.frames++ === 0) listFiles();
  },
  // The back end's own actions: 1 full screen, 2 screenshot.
  action(which) {
    if (which === 1) toggleFullScreen();
    else if (which === 2) screenshot();
  },
  // Resolves when an event arrives, or after timeout milliseconds unless it is negative.
  waitForInput(timeout) {
    return new Promise((resolve) => {
      waker = resolve;
      if (timeout >= 0) wakeTimer = setTimeout(() => this.wake(), timeout);
    });
  },
  wake() {
    if (!waker) return;
    const resolve = waker;
    waker = null;
    clearTimeout(wakeTimer);
    this.wakes++;
    resolve();
  },
  ended() {
    ended = true;
    started = false;
    document.getElementById('ended').hidden = false;
    document.getElementById('restart').focus();
  },
  // True when the program waits for input with none queued (used by the browser test).
  idle() { return this.waiting && this.pending === 0; },
  refreshFileList,
  upload,
};

// ---- Starting ----------------------------------------------------------------------------------

function reportNewVersion() {
  try {
    const version = window.nimroVersion || '';
    const before = localStorage.getItem('nimro10.version');
    if (before && version && before !== version)
      notice('Nimro10 was updated since your last visit: this is the new version.');
    if (version) localStorage.setItem('nimro10.version', version);
  } catch (e) {
    // No storage: nothing to compare with.
  }
}

function start() {
  if (location.protocol === 'file:') {
    failure('Nimro10 cannot run from a file opened in the browser (a <code>file://</code> ' +
            'address): the browser does not let such a page load its program or keep files.',
            'Serve the page\'s folder with a web server and open its address instead: for ' +
            'example <code>bash scripts/bootstrap.sh web</code> in the source tree, or ' +
            '<code>python3 -m http.server 8000</code> in the page\'s folder, and then ' +
            '<code>http://localhost:8000/</code>.');
    return;
  }
  if (typeof WebAssembly !== 'object') {
    failure('This browser cannot run Nimro10: it has no WebAssembly.',
            'Open the page in a current Firefox, Chromium, Chrome, Edge or Safari.');
    return;
  }
  window.Module = {
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized() {
      started = true;
      for (const id of ['open', 'download']) document.getElementById(id).disabled = false;
      listFiles();
    },
    onAbort(what) {
      if (ended) return;
      failure('Nimro10 stopped: ' + String(what).replace(/[<&]/g, ''),
              'Reload the page to start it again; files saved before are kept.');
    },
  };
  const script = document.createElement('script');
  script.src = 'nimro10.js';
  script.onerror = () => failure('The program (nimro10.js) could not be loaded.',
                                 'Check the network and reload the page.');
  document.body.appendChild(script);
  reportNewVersion();
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((e) => {
      console.log('Nimro10: the page is not kept for use offline (' + e.name + ')');
    });
  }
}

fitCanvas();
keepTyping();
start();
})();
