// The page around the game: checks for WebGL 2, shows a loading bar while the
// program and its files download and start, then hands the canvas to the
// game. Query parameters become command-line options (?seed=7&language=zh
// runs "--seed 7 --language zh"; a parameter without a value is a flag).
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('loading-fill');
  var text = document.getElementById('loading-text');
  var fullscreen = document.getElementById('fullscreen');

  function showProblem(message) {
    loading.hidden = true;
    document.getElementById('problem-text').textContent = message;
    document.getElementById('problem').hidden = false;
  }

  var probe = document.createElement('canvas');
  if (!window.WebAssembly || !probe.getContext('webgl2')) {
    showProblem('This browser cannot run the game: it needs WebGL 2 (and WebAssembly). ' +
      'Please open the page in a current Chrome, Firefox, Safari or Edge, with hardware ' +
      'acceleration switched on.');
    window.citygamePage = {problem: 'webgl2'};
    return;
  }

  // Download progress: the program (.wasm) and its files (.data) together.
  var parts = {wasm: {loaded: 0, total: 0}, data: {loaded: 0, total: 0}};
  function showProgress(label) {
    var loaded = parts.wasm.loaded + parts.data.loaded;
    var total = parts.wasm.total + parts.data.total;
    if (total > 0) fill.style.width = Math.min(100, (100 * loaded) / total).toFixed(1) + '%';
    var mb = function (n) { return (n / 1048576).toFixed(1); };
    text.textContent = label || (total > 0 ? 'Downloading… ' + mb(loaded) + ' / ' + mb(total) + ' MB' : 'Downloading…');
  }

  function fetchWithProgress(url, part) {
    return fetch(url, {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      parts[part].total = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(parts[part].loaded);
            var at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return bytes.buffer;
          }
          chunks.push(step.value);
          parts[part].loaded += step.value.length;
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }

  function argumentsFromQuery() {
    var args = [];
    new URLSearchParams(window.location.search).forEach(function (value, key) {
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    return args;
  }

  var logLines = [];
  function keepLine(line) {
    logLines.push(line);
    if (logLines.length > 2000) logLines.shift();
  }

  var started = false;
  window.Module = {
    canvas: canvas,
    arguments: argumentsFromQuery(),
    logLines: logLines,
    print: function (line) { keepLine(line); console.log(line); },
    printErr: function (line) { keepLine(line); console.log(line); },
    setStatus: function (status) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status || '');
      if (m) {
        parts.data.loaded = Number(m[1]);
        parts.data.total = Number(m[2]);
        showProgress();
      }
    },
    instantiateWasm: function (imports, receive) {
      fetchWithProgress('citygame.wasm', 'wasm')
        .then(function (bytes) {
          showProgress('Starting…');
          return WebAssembly.instantiate(bytes, imports);
        })
        .then(function (result) { receive(result.instance, result.module); })
        .catch(function (error) { showProblem('The game could not be loaded: ' + error); });
      return {};
    },
    onRuntimeInitialized: function () {
      started = true;
      showProgress('Starting…');
      fill.style.width = '100%';
      // The overlay goes once the game has drawn its first frames.
      var frames = 0;
      (function wait() {
        if (++frames < 3) return requestAnimationFrame(wait);
        loading.hidden = true;
        fullscreen.hidden = !document.fullscreenEnabled;
        canvas.focus();
      })();
    },
    onAbort: function (what) { showProblem('The game stopped: ' + what); },
    onGameEnded: function (code) { showProblem('The game ended (code ' + code + '). Reload the page to play again.'); },
  };

  // Browsers start sound only after the player touched the page or pressed a key.
  function resumeAudio() {
    var sdl = window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, {capture: true, passive: true});
  });

  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  fullscreen.addEventListener('click', function () {
    var page = document.documentElement;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (page.requestFullscreen) page.requestFullscreen({navigationUI: 'hide'}).catch(function () {});
    canvas.focus();
  });

  window.citygamePage = {
    get started() { return started; },
  };
  showProgress();
  var script = document.createElement('script');
  script.src = 'citygame.js';
  script.onerror = function () { showProblem('The game could not be loaded (citygame.js is missing).'); };
  document.body.appendChild(script);
})();
