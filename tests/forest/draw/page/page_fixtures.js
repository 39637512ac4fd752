// What the tests of the page's script share: the contract the program writes into the page,
// read from the one place it is written down, and drawings as the program packs them.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
// The page's folder in the sources, and its script's modules.
const PAGE = path.join(__dirname, '..', '..', '..', '..', 'src', 'forest', 'draw', 'page');

// The script's modules named, their exports in one object, as a test uses them.
function scriptModules(...names) {
  return Object.assign(
    {},
    ...names.map((name) => require(path.join(PAGE, 'script', `${name}.js`))),
  );
}
const { digitsOf } = scriptModules('page_data');

// The constants of the page, as page_contract.hpp has them.
function readContract() {
  const header = fs.readFileSync(
    path.join(
      __dirname,
      '..',
      '..',
      '..',
      '..',
      'src',
      'forest',
      'draw',
      'page',
      'page_contract.hpp',
    ),
    'utf8',
  );
  const packedDigits = /kPackedDigits =\s*"([^"]+)"/.exec(header)[1];
  const treeMarks = Number(/kTreeMarks = (\d+);/.exec(header)[1]);
  return { packedDigits, treeMarks };
}
const contract = readContract();

// The phrases the program writes into the page, read from the program's own headers: each
// constant kAnswerOpening = "..." by the name the page gives it, answerOpening.
function programPhrases() {
  const source = path.join(__dirname, '..', '..', '..', '..', 'src');
  const phrases = {};
  for (const header of ['common/dialogue_text.hpp', 'forest/draw/page/page_text.hpp']) {
    const text = fs.readFileSync(path.join(source, header), 'utf8');
    for (const [, name, value] of text.matchAll(
      /constexpr std::string_view k(\w+) =\s*"((?:[^"\\]|\\.)*)";/g,
    )) {
      phrases[name[0].toLowerCase() + name.slice(1)] = value.replace(/\\(.)/g, '$1');
    }
  }
  return phrases;
}
const phrases = programPhrases();
const digitOf = digitsOf(contract.packedDigits);

// Numbers as the program packs the drawing's and the overview's: five bits a character, lowest
// first, a character of 32 and up saying that more follow.
function packedNumbers(numbers) {
  const digits = contract.packedDigits;
  let text = '';
  for (let number of numbers) {
    for (; number >= 32; number = Math.floor(number / 32)) text += digits[32 + (number % 32)];
    text += digits[number];
  }
  return text;
}

// A drawing as the program packs it: nodes ascending, with (when listed) their parents, the
// nodes hidden under them and their kinds; then the trees left out.
function packedDrawing({ nodes, parents, hidden, kinds, trees }) {
  const numbers = [nodes.length, trees.length];
  nodes.forEach((node, i) => {
    numbers.push(i === 0 ? node : node - nodes[i - 1] - 1);
    if (parents !== undefined) {
      const step = nodes.indexOf(parents[i]) - i;
      numbers.push(step >= 0 ? 2 * step : -2 * step - 1);
    }
    numbers.push(hidden[i] * 3 + kinds[i]);
  });
  for (const tree of trees) numbers.push(tree.root + 1, tree.nodes);
  return packedNumbers(numbers);
}

// 5 over 1 and 2, with 4 nodes under it not drawn; 2 over 0, 7 alone; two trees left out, one
// by its root, the rest together. 0 is looked up, 2 and 5 on its path.
const smallDrawing = {
  nodes: [0, 1, 2, 5, 7],
  parents: [2, 5, 5, 5, 7],
  hidden: [0, 0, 0, 4, 0],
  kinds: [2, 0, 1, 1, 0],
  trees: [
    { root: 9, nodes: 2 },
    { root: -1, nodes: 1234 },
  ],
};

module.exports = {
  scriptModules,
  contract,
  phrases,
  digitOf,
  packedNumbers,
  packedDrawing,
  smallDrawing,
};
