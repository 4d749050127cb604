// Runs inside the program's module before main(): the game's data folder
// (/citygame: the preferences store and the navigation-mesh cache) lives in
// IndexedDB through emscripten's IDBFS. It is read back before main() starts
// and copied out again whenever the game says it wrote there
// (Module.persistData, called after every store flush and cache file).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/citygame');
  FS.mount(IDBFS, {}, '/citygame');
  addRunDependency('citygame-saved-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('citygame: the saved data could not be read (' + error + '); starting fresh');
    Module.savedDataLoaded = true;
    removeRunDependency('citygame-saved-data');
  });
});

(function () {
  var busy = false;
  var again = false;
  Module.persistedWrites = 0;
  Module.persistData = function () {
    if (busy) {
      again = true;  // one more copy once this one is done, so the last write is never lost
      return;
    }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.warn('citygame: the saved data could not be stored in the browser (' + error + ')');
      else Module.persistedWrites++;
      if (again) {
        again = false;
        Module.persistData();
      }
    });
  };
})();
