// The page's colours, light and dark: every text keeps WCAG AA contrast (4.5:1) on what it
// stands on, as the colours are paired and as the rules use them; no rule uses a colour that
// is not set.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const css = fs.readFileSync(
  path.join(__dirname, '..', '..', '..', '..', 'src', 'forest', 'draw', 'page', 'forest.css'),
  'utf8',
);

// The custom properties of the first block after `opening`.
function colours(opening) {
  const start = css.indexOf(opening);
  const block = css.slice(start, css.indexOf('}', start));
  return Object.fromEntries(
    [...block.matchAll(/--([a-z-]+):\s*(#[0-9a-f]+);/g)].map((m) => [m[1], m[2]]),
  );
}

function luminance(hex) {
  const digits = hex.length === 4 ? [...hex.slice(1)].map((d) => d + d) : hex.slice(1).match(/../g);
  const [r, g, b] = digits.map((d) => {
    const c = parseInt(d, 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a, b) {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

const PAIRS = [
  ['text', 'page'],
  ['muted', 'page'],
  ['text', 'panel'],
  ['node-text', 'node'],
  ['looked-text', 'looked'],
  ['path-text', 'path'],
  ['lit-text', 'lit'],
];

for (const [scheme, opening] of [
  ['light', ':root {'],
  ['dark', '@media (prefers-color-scheme: dark)'],
]) {
  test(`the ${scheme} colours keep text readable`, () => {
    const c = colours(opening);
    for (const [text, ground] of PAIRS) {
      assert.ok(c[text] && c[ground], `${text} and ${ground} are set`);
      const ratio = contrast(c[text], c[ground]);
      assert.ok(ratio >= 4.5, `${text} on ${ground}: ${ratio.toFixed(2)}:1`);
    }
  });
}

// The rules of the styles, comments left out: [selector, {property: value}].
function rules() {
  const plain = css.replace(/\/\*[\s\S]*?\*\//g, '');
  return [...plain.matchAll(/([^{}]+)\{([^{}]*)\}/g)].map((m) => [
    m[1].trim(),
    Object.fromEntries(
      [...m[2].matchAll(/([a-z-]+)\s*:\s*([^;]+);/g)].map((d) => [d[1], d[2].trim()]),
    ),
  ]);
}

const variableOf = (value) => (/^var\(--([a-z-]+)\)$/.exec(value ?? '') ?? [])[1];

test('every colour a rule uses is set, in the light scheme and the dark', () => {
  const light = colours(':root {');
  const dark = colours('@media (prefers-color-scheme: dark)');
  for (const [selector, declarations] of rules()) {
    for (const value of Object.values(declarations)) {
      for (const [, name] of value.matchAll(/var\(--([a-z-]+)\)/g)) {
        assert.ok(name in light, `${selector} uses --${name}, which is not set`);
        assert.ok(name in dark, `${selector} uses --${name}, which the dark scheme does not set`);
      }
    }
  }
});

// A text drawn in a node or a mark stands on the shape of the same element (the rule with
// "rect" for "text"), the plot's on the page; a coloured text of the page's own stands on its
// rule's background, else on the page or a panel.
for (const [scheme, opening] of [
  ['light', ':root {'],
  ['dark', '@media (prefers-color-scheme: dark)'],
]) {
  test(`the ${scheme} colours keep text readable where the rules use them`, () => {
    const c = colours(opening);
    const all = rules();
    const fillOf = (selector) => variableOf(all.find(([s]) => s === selector)?.[1].fill);
    let checked = 0;
    for (const [selector, declarations] of all) {
      const pairs = [];
      if (selector.endsWith(' text') && variableOf(declarations.fill)) {
        const shape = selector.slice(0, -' text'.length);
        const ground =
          fillOf(`${shape} rect:not(.ring)`) ??
          fillOf(`${shape} rect`) ??
          (selector === '.plot text' ? 'page' : undefined);
        assert.ok(ground, `what ${selector} stands on is known`);
        pairs.push([variableOf(declarations.fill), ground]);
      }
      if (variableOf(declarations.color)) {
        const ground = variableOf(declarations.background);
        for (const g of ground ? [ground] : ['page', 'panel']) {
          pairs.push([variableOf(declarations.color), g]);
        }
      }
      for (const [text, ground] of pairs) {
        const ratio = contrast(c[text], c[ground]);
        assert.ok(ratio >= 4.5, `${selector}: --${text} on --${ground}, ${ratio.toFixed(2)}:1`);
        ++checked;
      }
    }
    assert.ok(checked >= 8, `${checked} texts checked`);
  });
}
