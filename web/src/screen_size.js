// A German hint where the program's window cannot be read well: a screen whose short side is
// below 700 CSS pixels (a phone: the 1024 x 704 window shrinks to a third), or a tablet held
// upright. Said again only when the reason changes, so a closed hint stays closed.
const SHORT_SIDE = 700;
const hints = {
  small: 'Dieser Bildschirm ist für rvfit zu klein. Bitte einen größeren Bildschirm verwenden '
    + '(Computer oder Tablet quer); mit zwei Fingern lässt sich die Seite vergrößern.',
  portrait: 'Bitte das Gerät quer drehen: rvfit braucht das Querformat.',
};

function reason() {
  if (Math.min(window.screen.width, window.screen.height) < SHORT_SIDE) return 'small';
  const upright = window.innerHeight > window.innerWidth;
  return upright && window.matchMedia('(pointer: coarse)').matches ? 'portrait' : null;
}

export function watchScreenSize(shell) {
  let said = null;
  const check = () => {
    const now = reason();
    if (now === said) return;
    said = now;
    if (now === null) shell.unnote('screen');
    else shell.note('screen', hints[now]);
  };
  check();
  window.addEventListener('resize', check);
}
