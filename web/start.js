// The start screen: German from the first frame until the page is built, with the core's
// download progress where the browser reports it, and a German failure that says what to do
// when the page cannot start. A classic script run before the modules, so that it also speaks
// where the modules never run (a file refused, a page opened from a folder, an old browser).
// It also keeps the page's short notes in a corner (offline copy ready, hints). The page's other
// scripts reach it as window.rvfitShell.
(() => {
  const reload = 'Bitte die Seite neu laden.';
  const failures = {
    // A file of the site did not arrive (network, filter, server).
    file: `Ein Teil des Programms konnte nicht geladen werden. ${reload}`,
    core: `Der Rechenkern des Programms (rvfit_core.wasm) konnte nicht geladen werden. ${reload}`,
    // The site's folder opened straight from a disk: the browser loads no module from there.
    folder: 'Diese Seite wurde direkt aus einem Ordner geöffnet; so lädt der Browser das Programm nicht. '
      + 'Bitte über einen Webserver oder als rvfit.html öffnen.',
    browser: 'Dieser Browser ist zu alt für rvfit. Bitte einen aktuellen Browser verwenden '
      + '(Firefox, Chrome, Edge oder Safari, nicht älter als 2022).',
    start: `Das Programm konnte nicht starten. ${reload}`,
  };
  const root = document.documentElement;
  let failed = false;

  const element = (id) => document.getElementById(id);
  const whenParsed = (then) => (document.readyState === 'loading'
    ? document.addEventListener('DOMContentLoaded', then, { once: true }) : then());

  function progress(fraction) {
    if (failed) return;
    whenParsed(() => {
      const bar = element('start-progress');
      bar.hidden = false;
      bar.value = Math.min(1, Math.max(0, fraction));
    });
  }

  // Only the first failure is shown: later ones follow from it.
  function fail(kind, error) {
    if (error !== undefined) console.error('rvfit:', error);
    if (failed || root.classList.contains('ready')) return;
    failed = true;
    const reason = root.dataset.oneFile === undefined && window.location.protocol === 'file:' ? 'folder' : kind;
    whenParsed(() => {
      root.classList.add('failed');
      const text = element('start-text');
      text.textContent = failures[reason] ?? failures.start;
      text.setAttribute('role', 'alert');
      element('start-progress').hidden = true;
      const button = element('start-reload');
      button.hidden = reason === 'folder' || reason === 'browser';
      button.onclick = () => window.location.reload();
      if (!button.hidden) button.focus();
    });
  }

  // What the page uses that an old browser lacks: modules, WebAssembly, inert (newer syntax in a
  // module shows as a SyntaxError below).
  const modern = 'noModule' in HTMLScriptElement.prototype && typeof WebAssembly === 'object'
    && 'inert' in HTMLElement.prototype;
  if (!modern) fail('browser');

  // A script or the core that does not arrive fires an error event on its element; a module that
  // does not parse, an error on the window. Both only count before the page is built.
  window.addEventListener('error', (event) => {
    if (root.classList.contains('ready')) return;
    const target = event.target;
    if (target instanceof HTMLScriptElement) fail('file', target.src);
    else if (event.error instanceof SyntaxError) fail('browser', event.error);
    else if (target === window) fail('start', event.error ?? event.message);
  }, true);

  // A short note in the corner, `id` naming it (a second note of that id replaces it), closed
  // by its button or after `seconds`.
  function note(id, text, seconds = 0) {
    whenParsed(() => {
      element(`note-${id}`)?.remove();
      const paragraph = document.createElement('p');
      paragraph.id = `note-${id}`;
      paragraph.textContent = text;
      const close = document.createElement('button');
      close.type = 'button';
      close.textContent = 'OK';
      close.setAttribute('aria-label', 'Hinweis schließen');
      close.onclick = () => paragraph.remove();
      paragraph.append(' ', close);
      element('notes').append(paragraph);
      if (seconds > 0) setTimeout(() => paragraph.remove(), seconds * 1000);
    });
  }
  const unnote = (id) => whenParsed(() => element(`note-${id}`)?.remove());

  window.rvfitShell = { progress, fail, note, unnote };
})();
