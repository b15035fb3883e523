// Where the keyboard focus goes when a screen change hides the control that had it, so that it
// never falls to the page's body: into the screen that opened (its first control in tab order),
// back to the control a closed screen was opened from, else to the window's first control.
const SCREENS = ['Panel1', 'Panel2', 'Panel3'];

// Shown, not covered by an inert page, enabled.
function usable(element) {
  return element instanceof HTMLElement && element.isConnected && element.getClientRects().length > 0
    && element.closest('[inert]') === null && !element.disabled;
}

export class FocusKeeper {
  constructor(form, controls, tabOrder) {
    this.form = form;
    this.controls = controls;
    this.tabOrder = tabOrder;
    this.shown = new Map(SCREENS.map((name) => [name, usable(controls.get(name))]));
    this.openedFrom = new Map();
    this.focused = null;
  }

  // Before the page shows a new state: what has the focus now.
  before() {
    this.focused = document.activeElement;
  }

  // After it: the screens that opened or closed, and the focus moved if it was lost.
  after() {
    const opened = [];
    const closed = [];
    for (const name of SCREENS) {
      const now = usable(this.controls.get(name));
      if (now === this.shown.get(name)) continue;
      this.shown.set(name, now);
      (now ? opened : closed).push(name);
      if (now) this.openedFrom.set(name, this.focused);
    }
    const now = document.activeElement;
    if (!this.form.contains(this.focused) || (now !== document.body && usable(now))) return;
    const target = opened.map((name) => this.firstControl(this.controls.get(name))).find(Boolean)
      ?? closed.map((name) => this.openedFrom.get(name)).find(usable)
      ?? this.firstControl(this.form);
    target?.focus();
  }

  firstControl(root) {
    for (const name of this.tabOrder) {
      const element = this.controls.get(name);
      if (root.contains(element) && element.tabIndex >= 0 && usable(element)) return element;
    }
    return null;
  }
}
