// The words of the introduction and the star cards beside their pictures: headings and paragraphs
// with the formulas as MathML, visually hidden, so that a screen reader reads them once in place
// of the picture (whose alt text is empty). The picture's context menu and Strg+T show them over
// the picture to select, copy and print; Escape, Strg+T or the menu again return to the picture.
// No control and no tab stop: the shown text takes the focus only to be read and scrolled.

function paragraphElement(paragraph) {
  const element = document.createElement(paragraph.display ? 'div' : 'p');
  for (const piece of paragraph.pieces) {
    if (piece.math !== undefined) element.insertAdjacentHTML('beforeend', piece.math);
    else element.append(piece.text);
  }
  return element;
}

function textElement(picture, entry, words) {
  const text = document.createElement('div');
  text.id = `${entry.name}Text`;
  text.className = 'PictureText';
  text.tabIndex = -1;
  text.style.left = picture.style.left;
  text.style.top = picture.style.top;
  text.style.setProperty('--width', picture.style.width);
  text.style.setProperty('--height', picture.style.height);
  const heading = document.createElement('h2');
  heading.textContent = entry.accessibleName;
  text.append(heading, ...words.paragraphs.map(paragraphElement));
  picture.alt = '';
  picture.after(text);
  return text;
}

export class PictureTexts {
  constructor(layout, controls) {
    this.texts = new Map();
    for (const words of layout.pictureTexts.pictures) {
      const entry = layout.controls.find(({ name }) => name === words.control);
      const picture = controls.get(words.control);
      const text = textElement(picture, entry, words);
      this.texts.set(words.control, text);
      picture.addEventListener('contextmenu', (event) => {
        event.preventDefault();
        this.show(text);
      });
    }
    this.shown = null;
    this.returnFocus = null;
    document.addEventListener('keydown', (event) => this.key(event));
  }

  // Strg+T (Cmd+T on a Mac) where the browser lets the page have it; Escape closes.
  key(event) {
    const strgT = (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 't';
    if (strgT) {
      const text = this.shown ?? [...this.texts.values()].find((element) => element.previousElementSibling.getClientRects().length > 0);
      if (text === undefined) return;
      event.preventDefault();
      if (this.shown === text) this.hide();
      else this.show(text);
    } else if (event.key === 'Escape' && this.shown !== null) {
      event.preventDefault();
      this.hide();
    }
  }

  show(text) {
    if (this.shown === text) return;
    this.hide();
    this.returnFocus = document.activeElement;
    this.shown = text;
    text.classList.add('shown');
    document.documentElement.classList.add('picture-text-shown');
    text.scrollTop = 0;
    text.focus();
  }

  hide() {
    const text = this.shown;
    if (text === null) return;
    this.shown = null;
    text.classList.remove('shown');
    document.documentElement.classList.remove('picture-text-shown');
    if (document.activeElement !== text) return;
    // Back where the focus was; after a click on the picture that is the screen's first control.
    const back = this.returnFocus?.isConnected && this.returnFocus !== document.body ? this.returnFocus
      : text.closest('.Panel')?.querySelector('[tabindex]:not([tabindex="-1"])');
    back?.focus();
  }

  // A screen that closes takes its shown text with it: opened again, it shows its picture.
  hideUnseen() {
    if (this.shown !== null && this.shown.getClientRects().length === 0) this.hide();
  }
}
