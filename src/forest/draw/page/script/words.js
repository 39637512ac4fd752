// unionfind's rules for a typed word and its words for an answer: how a word splits, what it
// means as a number, how a message shows it, and numbers with a comma between thousands.
// Pure: it owns no state.

const INT_MAX = 2147483647;
const INT_MIN = -2147483648;
const MAX_WORD_LENGTH = 4096;
const SHOWN_LENGTH = 40;

// A word as unionfind's messages show it: quoted, its first 40 bytes, bytes that a terminal
// would act on written as \xHH, and every byte past ASCII too, as unionfind reads no locale.
function shown(word) {
  const bytes = new TextEncoder().encode(word);
  let text = '"';
  for (const byte of bytes.subarray(0, SHOWN_LENGTH)) {
    const plain = byte >= 0x20 && byte < 0x7f && byte !== 0x22 && byte !== 0x5c;
    text += plain ? String.fromCharCode(byte) : '\\x' + byte.toString(16).padStart(2, '0');
  }
  return text + (bytes.length > SHOWN_LENGTH ? '..."' : '"');
}

// What a word means where unionfind expects a number: an optional sign and decimal digits,
// as the whole word ("+5" is 5, "007" is 7; "12abc", "1.5", "0x10" and "--3" are not).
function readWordAsInt(word) {
  const parts = /^([+-]?)([0-9]+)$/.exec(word);
  if (parts === null || new TextEncoder().encode(word).length > MAX_WORD_LENGTH) {
    return { kind: 'notANumber' };
  }
  const digits = parts[2].replace(/^0+(?=.)/, '');
  const value = (parts[1] === '-' ? -1 : 1) * (digits.length > 10 ? Infinity : Number(digits));
  if (value > INT_MAX || value < INT_MIN) return { kind: 'beyondInt' };
  return { kind: 'number', value: value === 0 ? 0 : value };
}

// The words of a line, split at white space as unionfind splits its input.
function wordsOf(text) {
  return text.split(/[ \t\n\v\f\r]+/).filter((word) => word !== '');
}

// The line unionfind writes for a typed word, on a forest of `nodes` nodes whose roots
// rootOf(node) gives (null for a node the page does not draw), and the node answered; the
// words are the phrases the page holds.
function answerFor(word, nodes, rootOf, phrases) {
  const p = phrases;
  const accepted = nodes === 0 ? p.noNodes : `${p.nodesAccepted}${nodes - 1}`;
  const refused = (text) => ({ line: `${p.programName}: ${text}${accepted}`, node: null });
  const typed = readWordAsInt(word);
  if (typed.kind === 'notANumber') return refused(`${shown(word)}${p.notANodeNumber}`);
  if (typed.kind === 'beyondInt' || typed.value < 0 || typed.value >= nodes) {
    return refused(`${p.outOfRangeOpening}${shown(word)}${p.outOfRangeClosing}`);
  }
  const root = rootOf(typed.value);
  if (root === null) {
    return { line: `${p.notDrawnOpening}${typed.value}${p.notDrawnClosing}`, node: null };
  }
  const line = `${p.answerOpening}${typed.value}${p.answerMiddle}${root}${p.answerClosing}`;
  return { line, node: typed.value };
}

// What the list of a path says before its nodes: how many links the lookup followed.
function linksFollowed(path, phrases) {
  const links = path.length - 1;
  return `${links}${links === 1 ? phrases.oneLinkFollowed : phrases.linksFollowed}`;
}

// A number with a comma between each three digits, as the drawing's marks have it.
function withThousands(number) {
  return String(number).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
}

export {
  INT_MAX,
  INT_MIN,
  MAX_WORD_LENGTH,
  SHOWN_LENGTH,
  shown,
  readWordAsInt,
  wordsOf,
  answerFor,
  linksFollowed,
  withThousands,
};
