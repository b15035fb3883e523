// Typesets every formula of the introduction page text with MathJax (TeX in, SVG out) and writes
// one SVG per formula plus manifest.json (TeX, display flag, file name) into the output folder.
// Usage: node typeset_formulas.cjs <introduction_page.txt> <output folder>
// The SVGs keep MathJax's own glyph outlines (no fonts needed to draw them) and "currentColor",
// which the picture generator replaces with the colour it wants.

'use strict';

const fs = require('fs');
const path = require('path');
const {mathjax} = require('mathjax-full/js/mathjax.js');
const {TeX} = require('mathjax-full/js/input/tex.js');
const {SVG} = require('mathjax-full/js/output/svg.js');
const {liteAdaptor} = require('mathjax-full/js/adaptors/liteAdaptor.js');
const {RegisterHTMLHandler} = require('mathjax-full/js/handlers/html.js');

// $$…$$ first, so that the inline pattern never sees the halves of a displayed formula.
const FORMULA = /\$\$([^$]+)\$\$|\$([^$]+)\$/g;

function collectFormulas(text) {
  const seen = new Set();
  const formulas = [];
  for (const line of text.split('\n')) {
    if (line.startsWith('#')) continue;
    for (const match of line.matchAll(FORMULA)) {
      const display = match[1] !== undefined;
      const tex = (display ? match[1] : match[2]).trim();
      const key = (display ? 'D:' : 'I:') + tex;
      if (seen.has(key)) continue;
      seen.add(key);
      formulas.push({tex, display});
    }
  }
  return formulas;
}

function main() {
  const [textFile, outDir] = process.argv.slice(2);
  if (!textFile || !outDir) {
    console.error('usage: node typeset_formulas.cjs <introduction_page.txt> <output folder>');
    process.exit(2);
  }
  const adaptor = liteAdaptor();
  RegisterHTMLHandler(adaptor);
  const document = mathjax.document('', {
    InputJax: new TeX({packages: ['base', 'ams']}),
    OutputJax: new SVG({fontCache: 'none'}),
  });

  fs.mkdirSync(outDir, {recursive: true});
  for (const old of fs.readdirSync(outDir)) {
    if (old.endsWith('.svg')) fs.unlinkSync(path.join(outDir, old));
  }
  const formulas = collectFormulas(fs.readFileSync(textFile, 'utf8'));
  const manifest = formulas.map((formula, index) => {
    const file = `formula${String(index + 1).padStart(2, '0')}.svg`;
    const node = document.convert(formula.tex, {display: formula.display});
    const svg = adaptor.innerHTML(node);
    if (svg.includes('data-mjx-error') || svg.includes('merror')) {
      throw new Error(`TeX error in: ${formula.tex}`);
    }
    fs.writeFileSync(path.join(outDir, file), svg + '\n');
    return {tex: formula.tex, display: formula.display, file};
  });
  fs.writeFileSync(path.join(outDir, 'manifest.json'), JSON.stringify(manifest, null, 2) + '\n');
  console.log(`${manifest.length} formulas written to ${outDir}`);
}

main();
