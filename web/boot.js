// The page's side of the game: arguments from the address, the data folder
// kept in the browser (IndexedDB) and written back as soon as a save is done,
// full screen and sound on the first touch, no scrolling or zooming, and the
// offline cache. The game itself is sightline.js + sightline.wasm.
'use strict';

const DATA = '/data';  // the game's data folder is DATA/sightline (XDG_DATA_HOME)
const params = new URLSearchParams(location.search);
const args = [];
if (params.has('autoplay')) args.push('--autoplay');
if (params.has('level')) args.push('--level', params.get('level'));
if (params.has('render-scale')) args.push('--render-scale', params.get('render-scale'));

// What a test or a curious player can read: saves written to the browser so far.
window.sightline = { persisted: 0, ready: false, frames: 0, lastLine: '', renderScale: 1 };

let syncing = false, syncAgain = false;
// Writes the data folder to IndexedDB. One run carries every file changed in
// one game frame, in one IndexedDB transaction: a purchase (score and
// purchase file) lands whole or not at all.
function persist() {
  if (typeof FS === 'undefined' || !window.sightline.ready) return;
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  FS.syncfs(false, (err) => {
    syncing = false;
    if (err) console.warn('sightline: the saves could not be written to the browser', err);
    else window.sightline.persisted++;
    if (syncAgain) { syncAgain = false; persist(); }
  });
}
let persistQueued = false;
function persistSoon() {
  if (persistQueued) return;
  persistQueued = true;
  // After the frame that saved: all of its files go in one write.
  setTimeout(() => { persistQueued = false; persist(); }, 0);
}

// A save is complete when its file is renamed into place (or closed after
// writing); either in the data folder means the browser's copy is out of date.
function watchSaves() {
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const r = rename.apply(this, arguments);
    if (String(to).startsWith(DATA + '/')) persistSoon();
    return r;
  };
  const close = FS.close;
  FS.close = function (stream) {
    const wrote = stream && stream.path && stream.path.startsWith(DATA + '/') && (stream.flags & 3) !== 0;
    const r = close.apply(this, arguments);
    if (wrote) persistSoon();
    return r;
  };
}

function status(text) {
  const el = document.getElementById('status');
  if (text) { el.textContent = text; el.classList.remove('gone'); } else el.classList.add('gone');
}

function line(text) {
  window.sightline.lastLine = text;
  if (text.startsWith('error: ')) console.error(text);
  else if (text.startsWith('warning: ')) console.warn(text);
  else console.log(text);
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: args,
  print: line,
  printErr: line,
  setStatus: (text) => status(text ? 'Loading…' : ''),
  preRun: [() => {
    ENV.XDG_DATA_HOME = DATA;
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    // The saves must be in place before the game reads them.
    addRunDependency('saves');
    FS.syncfs(true, (err) => {
      if (err) console.warn('sightline: the saves could not be read from the browser', err);
      window.sightline.ready = true;
      watchSaves();
      removeRunDependency('saves');
    });
  }],
  onRuntimeInitialized: () => status(''),
  onAbort: (what) => status('The game stopped: ' + what),
};

// The page must not scroll, zoom or pull to refresh under a drag.
for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick'])
  document.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
document.addEventListener('contextmenu', (e) => e.preventDefault());

// On the first touch: full screen in portrait (phones), and the sound, which
// browsers keep silent until the player touches the page.
function firstTouch(e) {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state !== 'running') audio.resume().catch(() => {});
  if (e.pointerType === 'touch' && !document.fullscreenElement && document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
      .catch(() => {});
  }
  if (audio && audio.state === 'running' && (document.fullscreenElement || e.pointerType !== 'touch'))
    document.removeEventListener('pointerdown', firstTouch, true);
}
document.addEventListener('pointerdown', firstTouch, true);
document.addEventListener('keydown', firstTouch, true);

// Leaving the page: what the game saved goes to the browser now.
document.addEventListener('visibilitychange', () => { if (document.hidden) persist(); });
window.addEventListener('pagehide', persist);

if ('serviceWorker' in navigator && !params.has('nocache'))
  navigator.serviceWorker.register('sw.js').catch((err) => console.warn('sightline: no offline copy', err));
