// A horizontal scroll bar as a role="slider": arrows, track and thumb as on the desktop, the
// keys of a scroll bar, a thumb dragged with mouse, pen or one finger (pointer capture; a second
// finger is ignored). It reports wanted positions through `onChange(position, dragged)` (dragged:
// a thumb drag or a held key's repeat, which the page may coalesce per frame); the page
// decides when the core hears of them and then sets the shown position with `setValue`.
const ARROW = 12;          // the arrow buttons are as wide as the bar is high
const MIN_THUMB = 26;
const FINGER_ARROW = 24;   // a finger within this many px of an end steps as the arrow does
const REPEAT_DELAY = 300;  // ms before a held arrow or track repeats, then every REPEAT_EVERY
const REPEAT_EVERY = 50;

export function createScrollBar(entry, range) {
  const bar = document.createElement('div');
  bar.setAttribute('role', 'slider');
  bar.setAttribute('aria-orientation', 'horizontal');
  bar.setAttribute('aria-valuemin', range.min);
  bar.setAttribute('aria-valuemax', range.max);
  if (entry.accessibleName) bar.setAttribute('aria-label', entry.accessibleName);
  if (entry.description) bar.setAttribute('aria-description', entry.description);
  bar.innerHTML = '<span class="arrow left"></span><span class="track"><span class="thumb"></span></span>'
    + '<span class="arrow right"></span>';
  const thumb = bar.querySelector('.thumb');
  const trackLength = entry.width - 2 * ARROW;
  const span = range.max - range.min;
  const thumbLength = Math.max(MIN_THUMB, Math.round(trackLength * range.largeChange / (span + range.largeChange)));
  thumb.style.width = `${thumbLength}px`;

  let value = range.start;
  let repeat = null;
  let drag = null; // { pointerId, grabX }
  const control = { onChange: () => {} };

  const clamp = (position) => Math.min(range.max, Math.max(range.min, Math.round(position)));
  const thumbLeft = (position) => (trackLength - thumbLength) * (position - range.min) / span;
  const show = (position) => {
    value = position;
    thumb.style.transform = `translateX(${thumbLeft(position)}px)`;
    bar.setAttribute('aria-valuenow', position);
  };
  const want = (position, dragged = false) => {
    const next = clamp(position);
    if (next === value) return;
    show(next);
    control.onChange(next, dragged);
  };
  const stopRepeat = () => { clearTimeout(repeat); clearInterval(repeat); repeat = null; };
  const startRepeat = (step) => {
    stopRepeat();
    step();
    repeat = setTimeout(() => { repeat = setInterval(step, REPEAT_EVERY); }, REPEAT_DELAY);
  };
  // Where a pointer lies along the track, in layout pixels (the stage is scaled as a whole).
  const trackX = (event) => {
    const box = bar.getBoundingClientRect();
    return (event.clientX - box.left) * entry.width / box.width - ARROW;
  };

  bar.addEventListener('keydown', (event) => {
    const moves = {
      ArrowLeft: -range.smallChange, ArrowDown: -range.smallChange,
      ArrowRight: range.smallChange, ArrowUp: range.smallChange,
      PageDown: -range.largeChange, PageUp: range.largeChange,
    };
    // A held key's repeats are coalesced like a drag, so none is left queued at its release.
    if (event.key in moves) want(value + moves[event.key], event.repeat);
    else if (event.key === 'Home') want(range.min);
    else if (event.key === 'End') want(range.max);
    else return;
    event.preventDefault();
  });

  // -1 or 1 for a press on an arrow, else 0. The drawn arrow is 12 px wide; a finger's press
  // counts as the arrow's within FINGER_ARROW of the bar's end, unless it is on the thumb, so that
  // a finger aiming at an arrow never pages the track.
  const arrowSide = (event, x, onThumb) => {
    if (event.target.classList.contains('arrow')) return event.target.classList.contains('left') ? -1 : 1;
    if (event.pointerType === 'mouse' || onThumb) return 0;
    if (x + ARROW < FINGER_ARROW) return -1;
    if (trackLength + ARROW - x < FINGER_ARROW) return 1;
    return 0;
  };

  bar.addEventListener('pointerdown', (event) => {
    if (drag !== null || repeat !== null || !event.isPrimary || event.button > 0) return;
    event.preventDefault();
    bar.focus();
    bar.setPointerCapture(event.pointerId);
    const x = trackX(event);
    const left = thumbLeft(value);
    const onThumb = x >= left && x < left + thumbLength;
    const sign = arrowSide(event, x, onThumb);
    if (sign !== 0) {
      // Held, it repeats as the desktop's arrow does: the finger's way to fine-tune.
      startRepeat(() => want(value + sign * range.smallChange));
    } else if (onThumb) {
      drag = { pointerId: event.pointerId, grabX: x - left };
    } else {
      // The track pages towards the pointer until the thumb reaches it.
      startRepeat(() => {
        const at = thumbLeft(value);
        if (x < at) want(value - range.largeChange);
        else if (x >= at + thumbLength) want(value + range.largeChange);
      });
    }
  });
  bar.addEventListener('pointermove', (event) => {
    if (drag === null || event.pointerId !== drag.pointerId) return;
    const left = trackX(event) - drag.grabX;
    want(range.min + span * left / (trackLength - thumbLength), true);
  });
  const release = (event) => {
    if (drag !== null && event.pointerId !== drag.pointerId) return;
    drag = null;
    stopRepeat();
  };
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) bar.addEventListener(type, release);
  bar.addEventListener('contextmenu', (event) => event.preventDefault());

  control.setValue = (position) => { if (position !== value) show(position); };
  control.value = () => value;
  control.cancel = () => { drag = null; stopRepeat(); };
  control.setValueText = (text) => bar.setAttribute('aria-valuetext', text);
  control.setName = (name) => bar.setAttribute('aria-label', name);
  bar.scrollBar = control;
  show(value);
  return bar;
}
