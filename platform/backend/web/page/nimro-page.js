// The page around the program: the canvas at a whole-number scale, the input element that
// receives typed and composed text, and the buttons that move files between the computer and
// the browser's storage. The program (nimro10.js) calls window.nimroPage.

(function () {
'use strict';

const StorageFolder = '/nimro';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const stage = document.getElementById('stage');
const typing = document.getElementById('typing');
const statusLine = document.getElementById('status');
const fileList = document.getElementById('files');
let frame = null;
let lastScreenshot = null; // { name, blob }

function setStatus(text) { statusLine.textContent = text; }

// The largest whole-number scale at which the picture fits the window (or the screen).
function fitCanvas() {
  const full = document.fullscreenElement === stage;
  const reserved = full ? 0 : document.getElementById('controls').offsetHeight +
                              document.getElementById('help').offsetHeight + 12;
  const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / 640,
                                                (window.innerHeight - reserved) / 400)));
  canvas.style.width = (640 * scale) + 'px';
  canvas.style.height = (400 * scale) + 'px';
  stage.style.height = full ? '100%' : (400 * scale) + 'px';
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
    refreshFileList();
    setStatus('screenshot ' + lastScreenshot.name);
  }, 'image/png');
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else stage.requestFullscreen().catch(() => setStatus('full screen refused by the browser'));
}

function storedFiles() {
  if (typeof FS === 'undefined') return [];
  try {
    return FS.readdir(StorageFolder).filter((name) => {
      if (name === '.' || name === '..') return false;
      return FS.isFile(FS.stat(StorageFolder + '/' + name).mode);
    }).sort();
  } catch (e) {
    return [];
  }
}

function refreshFileList() {
  const chosen = fileList.value;
  fileList.textContent = '';
  for (const name of storedFiles()) fileList.add(new Option(name, name));
  if (lastScreenshot) fileList.add(new Option('last screenshot (' + lastScreenshot.name + ')', ''));
  if ([...fileList.options].some((o) => o.value === chosen)) fileList.value = chosen;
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

function syncStorage() {
  return new Promise((resolve) => FS.syncfs(false, (error) => resolve(!error)));
}

async function upload(files) {
  const names = [];
  for (const file of files) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    FS.writeFile(StorageFolder + '/' + file.name, bytes);
    names.push(file.name);
  }
  const kept = await syncStorage();
  refreshFileList();
  setStatus((kept ? 'stored ' : 'stored for this visit only ') + names.join(', '));
}

// Typed and composed text goes to the program once the input method has committed it.
function sendTyped() {
  const text = typing.value;
  typing.value = '';
  if (text !== '' && window.Module && Module.calledRun) {
    Module.ccall('nimro_web_text', null, ['string'], [text]);
    window.nimroPage.texts++;
  }
}

typing.addEventListener('input', (e) => { if (!e.isComposing) sendTyped(); });
typing.addEventListener('compositionend', sendTyped);
function keepTyping() { if (document.activeElement !== typing) typing.focus({ preventScroll: true }); }
canvas.addEventListener('mousedown', keepTyping);
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
document.addEventListener('keydown', keepTyping, true);
fileList.addEventListener('focus', refreshFileList);
fileList.addEventListener('mousedown', refreshFileList);
document.getElementById('open').addEventListener('click', () => document.getElementById('upload').click());
document.getElementById('upload').addEventListener('change', (e) => {
  upload([...e.target.files]).finally(() => { e.target.value = ''; keepTyping(); });
});
document.getElementById('download').addEventListener('click', () => { download(); keepTyping(); });
document.getElementById('fullscreen').addEventListener('click', () => { toggleFullScreen(); keepTyping(); });
document.getElementById('screenshot').addEventListener('click', () => { screenshot(); keepTyping(); });
window.addEventListener('resize', fitCanvas);
document.addEventListener('fullscreenchange', fitCanvas);

window.nimroPage = {
  frames: 0,
  waiting: false,
  lastBusyMs: 0,
  texts: 0, // texts handed to the program
  pending: 0,
  // RGBA bytes of the whole picture.
  showFrame(rgba, width, height) {
    if (!frame || frame.width !== width || frame.height !== height)
      frame = context.createImageData(width, height);
    frame.data.set(rgba);
    context.putImageData(frame, 0, 0);
    // The storage is open once the program shows its first picture.
    if (this.frames++ === 0) refreshFileList();
  },
  // The back end's own actions: 1 full screen, 2 screenshot.
  action(which) {
    if (which === 1) toggleFullScreen();
    else if (which === 2) screenshot();
  },
  // True when the program waits for input with none queued (used by the browser test).
  idle() { return this.waiting && this.pending === 0; },
  refreshFileList,
  upload,
};

window.Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onRuntimeInitialized() { refreshFileList(); },
};

fitCanvas();
keepTyping();
})();
