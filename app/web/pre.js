// Runs before the game's main: its command line from the page's address, the packed
// assets' places, and the saves read back from IndexedDB.
// ?autoplay=1&levels=2 becomes --autoplay=1 --levels=2 (only option-shaped names pass).
Module['arguments'] = [];
new URLSearchParams(location.search).forEach(function (value, name) {
  if (/^[a-z][a-z-]*$/.test(name)) Module['arguments'].push('--' + name + '=' + value);
});

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // Where --preload-file put them (app/web/Web.cmake).
  ENV['TL_ASSETS'] = '/assets';
  ENV['TL_FONT'] = '/fonts/DejaVuSans.ttf';
  // The data directory lives in IndexedDB (engine/platform/web/BrowserStorage.h); main
  // waits until the saved files are back.
  var dir = '/tile-legion';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('tl-storage');
  FS.syncfs(true, function (err) {
    if (err) console.error('storage: cannot read from IndexedDB: ' + err);
    removeRunDependency('tl-storage');
  });
});
