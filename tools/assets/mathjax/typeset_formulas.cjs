// Typesets every formula of the introduction page with MathJax (TeX in) twice: as SVG for the
// picture (one file per formula plus manifest.json with TeX, display flag and file name) and as
// MathML for the page's text (formula_mathml.inc, rows of the table in assets/texts).
// Usage: node typeset_formulas.cjs <formulas.json> <SVG folder> <formula_mathml.inc>
// formulas.json lists {tex, display} in order of appearance; rvfit-make-pictures --formulas
// writes it from the table. The SVGs keep MathJax's own glyph outlines (no fonts needed to draw
// them) and "currentColor", which the picture generator replaces with the colour it wants.

'use strict';

const fs = require('fs');
const path = require('path');
const {mathjax} = require('mathjax-full/js/mathjax.js');
const {TeX} = require('mathjax-full/js/input/tex.js');
const {SVG} = require('mathjax-full/js/output/svg.js');
const {liteAdaptor} = require('mathjax-full/js/adaptors/liteAdaptor.js');
const {RegisterHTMLHandler} = require('mathjax-full/js/handlers/html.js');
const {SerializedMmlVisitor} = require('mathjax-full/js/core/MmlTree/SerializedMmlVisitor.js');
const {STATE} = require('mathjax-full/js/core/MathItem.js');

// MathML without MathJax's private attributes and the indentation between tags: the page
// carries it inline, so every byte counts.
function compactMathMl(markup) {
  return markup.replace(/ data-mjx-[a-z-]+="[^"]*"/g, '').replace(/>\s+</g, '><').trim();
}

// A C++ raw string literal that cannot end early.
function rawString(text) {
  if (text.includes(')"')) throw new Error(`cannot quote: ${text}`);
  return `R"(${text})"`;
}

function main() {
  const [formulaFile, outDir, mathMlFile] = process.argv.slice(2);
  if (!formulaFile || !outDir || !mathMlFile) {
    console.error('usage: node typeset_formulas.cjs <formulas.json> <SVG folder> <formula_mathml.inc>');
    process.exit(2);
  }
  const adaptor = liteAdaptor();
  RegisterHTMLHandler(adaptor);
  const document = mathjax.document('', {
    InputJax: new TeX({packages: ['base', 'ams']}),
    OutputJax: new SVG({fontCache: 'none'}),
  });
  const serializer = new SerializedMmlVisitor();

  fs.mkdirSync(outDir, {recursive: true});
  for (const old of fs.readdirSync(outDir)) {
    if (old.endsWith('.svg')) fs.unlinkSync(path.join(outDir, old));
  }
  const formulas = JSON.parse(fs.readFileSync(formulaFile, 'utf8'));
  const rows = [];
  const manifest = formulas.map((formula, index) => {
    const file = `formula${String(index + 1).padStart(2, '0')}.svg`;
    const node = document.convert(formula.tex, {display: formula.display});
    const svg = adaptor.innerHTML(node);
    if (svg.includes('data-mjx-error') || svg.includes('merror')) {
      throw new Error(`TeX error in: ${formula.tex}`);
    }
    fs.writeFileSync(path.join(outDir, file), svg + '\n');
    const tree = document.convert(formula.tex, {display: formula.display, end: STATE.CONVERT});
    const mathMl = compactMathMl(serializer.visitTree(tree));
    rows.push(`    {${rawString(formula.tex)}, ${formula.display},\n     ${rawString(mathMl)}},`);
    return {tex: formula.tex, display: formula.display, file};
  });
  fs.writeFileSync(path.join(outDir, 'manifest.json'), JSON.stringify(manifest, null, 2) + '\n');
  fs.writeFileSync(mathMlFile, '// Made by tools/assets/mathjax/typeset_formulas.cjs (target typeset-formulas): the\n'
    + '// introduction\'s formulas as TeX, display flag and MathML, in order of appearance.\n'
    + rows.join('\n') + '\n');
  console.log(`${manifest.length} formulas written to ${outDir} and ${mathMlFile}`);
}

main();
