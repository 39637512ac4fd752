// The page's colours, light and dark: every text keeps WCAG AA contrast (4.5:1) on what it
// stands on.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const css = fs.readFileSync(path.join(__dirname, '..', '..', '..', 'src', 'forest', 'page', 'forest.css'), 'utf8');

// The custom properties of the first block after `opening`.
function colours(opening) {
  const start = css.indexOf(opening);
  const block = css.slice(start, css.indexOf('}', start));
  return Object.fromEntries([...block.matchAll(/--([a-z-]+):\s*(#[0-9a-f]+);/g)].map((m) => [m[1], m[2]]));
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

for (const [scheme, opening] of [['light', ':root {'], ['dark', '@media (prefers-color-scheme: dark)']]) {
  test(`the ${scheme} colours keep text readable`, () => {
    const c = colours(opening);
    for (const [text, ground] of PAIRS) {
      assert.ok(c[text] && c[ground], `${text} and ${ground} are set`);
      const ratio = contrast(c[text], c[ground]);
      assert.ok(ratio >= 4.5, `${text} on ${ground}: ${ratio.toFixed(2)}:1`);
    }
  });
}
