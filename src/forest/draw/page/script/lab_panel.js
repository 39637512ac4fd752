// The laboratory on the page: its box, buttons and keys, its log and totals, the address, and
// the nodes gliding to where an operation put them. It owns its elements; the session owns
// the operations.

import { LabAddress } from './lab_address.js';
import { addressRefusal, readLabAddress, readLabCommand } from './lab_commands.js';
import { LabSession } from './lab_session.js';
import { wordsOf } from './words.js';

// The laboratory's elements, by what they are.
function labElements(document) {
  const byId = (id) => document.getElementById(id);
  return {
    form: byId('lab-form'),
    command: byId('lab-command'),
    findPolicy: byId('find-policy'),
    linkPolicy: byId('link-policy'),
    log: byId('lab-log'),
    total: byId('lab-total'),
    refusal: byId('lab-refusal'),
  };
}

// The log and the totals as an operation left them.
function showLogged(document, elements, log, totals) {
  if (log.add !== undefined) {
    const item = document.createElement('li');
    item.textContent = log.add.line;
    Object.assign(item.dataset, {
      linksFollowed: log.add.followed,
      linksChanged: log.add.changed,
    });
    elements.log.append(item);
    elements.log.scrollTop = elements.log.scrollHeight; // the newest line in view
  } else if (log.removeLast === true) {
    elements.log.lastElementChild?.remove();
  } else if (log.clear === true) {
    elements.log.replaceChildren();
  }
  showTotals(elements.total, totals);
}

function showTotals(total, totals) {
  total.textContent = totals.text;
  Object.assign(total.dataset, {
    linksFollowed: totals.followed,
    linksChanged: totals.changed,
    groups: totals.groups,
  });
}

// The operation a command asks for, under the policies chosen, or what to do.
function operationOf(read, elements) {
  const operation = { kind: read.kind, nodes: read.nodes, find: elements.findPolicy.value };
  if (read.kind === 'unify') operation.link = elements.linkPolicy.value;
  return operation;
}

// The laboratory: runs find and unify on the forest the page carries, under the policies
// chosen, and says what each costs; undoes and redoes them; keeps them in the address.
// changed(result) is told of each change: the nodes walked, the node to show, the links
// changed and whether the nodes glide.
function startLab(document, lab, nodes, phrases, lookups, changed) {
  const window = document.defaultView;
  const elements = labElements(document);
  const session = new LabSession(lab, nodes, lookups);
  const showLog = (log) => showLogged(document, elements, log, session.totals());
  const address = new LabAddress(window, (said) => {
    elements.refusal.textContent = said;
  });
  const after = (result) => {
    if (result === null) return;
    showLog(result.log);
    address.follow(session);
    changed(result);
  };
  const actions = {
    undo: () => after(session.undo()),
    redo: () => after(session.redo()),
    reset: () => after(session.reset()),
  };
  listenToLab(document, elements, actions, (read) => {
    after(session.operate(operationOf(read, elements)));
  });
  elements.form.addEventListener('submit', (event) => {
    event.preventDefault();
    const read = readLabCommand(elements.command.value, nodes, phrases);
    const operation = read.refusal === undefined ? operationOf(read, elements) : null;
    const refusal = read.refusal ?? session.refusalOf(operation);
    elements.refusal.textContent = refusal ?? '';
    if (refusal !== null) return;
    elements.command.value = '';
    if (Object.hasOwn(actions, read.kind)) actions[read.kind]();
    else after(session.operate(operation));
  });
  showTotals(elements.total, session.totals());
  choosePoliciesOf(replayAddress(window, session, nodes, showLog, after, elements), elements);
  sayPolicies(document, elements);
  listenToMenus(document, elements, session);
  // A node clicked fills in a command that waits for a number, and is not asked about.
  document.getElementById('drawing').addEventListener('node-picked', (event) => {
    if (!fillCommand(elements.command, event.detail)) return;
    event.preventDefault();
    elements.command.focus({ preventScroll: true }); // to type on, or to run with Enter
  });
}

// The menus: what the policies chosen do said under them, and rem refused where the forest
// no longer lets it run, the menu going back to the link chosen before.
function listenToMenus(document, elements, session) {
  let link = elements.linkPolicy.value;
  elements.findPolicy.addEventListener('change', () => sayPolicies(document, elements));
  elements.linkPolicy.addEventListener('change', () => {
    const refusal = session.refusalOf({ kind: 'unify', link: elements.linkPolicy.value });
    elements.refusal.textContent = refusal ?? '';
    if (refusal !== null) elements.linkPolicy.value = link;
    link = elements.linkPolicy.value;
    sayPolicies(document, elements);
  });
}

// Shows the laboratory, its bench and what it says of itself; the bench.
function showBench(document) {
  const bench = document.getElementById('lab');
  bench.hidden = false;
  document.getElementById('lab-about').hidden = false;
  return bench;
}

// The buttons and keys of the laboratory: undo, redo, reset, every node and the lookups.
function listenToLab(document, elements, actions, operate) {
  for (const name of Object.keys(actions)) {
    document.getElementById(`lab-${name}`).addEventListener('click', actions[name]);
  }
  document
    .getElementById('lab-every')
    .addEventListener('click', () => operate({ kind: 'all', nodes: [] }));
  document
    .getElementById('lab-lookups')
    .addEventListener('click', () => operate({ kind: 'looked', nodes: [] }));
  document.addEventListener('keydown', (event) => {
    const inField = /^(INPUT|SELECT|TEXTAREA)$/.test(event.target.tagName ?? '');
    if (inField || !(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 'z') return;
    event.preventDefault();
    if (event.shiftKey) actions.redo();
    else actions.undo();
  });
}

// The operations in the address, run again on opening: each one's line logged, the page
// drawn once, for the last. Past a part it cannot read, it runs none, and says which in one
// line. The operations run, none where the address holds none.
function replayAddress(window, session, nodes, showLog, after, elements) {
  const address = /^#lab=(.*)$/.exec(window.location.hash);
  if (address === null) return [];
  const { operations, refused } = readLabAddress(address[1], nodes);
  const results = [];
  let said = refused === null ? '' : addressRefusal(refused, operations.length);
  for (const operation of operations) {
    const refusal = session.refusalOf(operation);
    if (refusal !== null) {
      said = refusal; // and the operations after it are not run
      break;
    }
    results.push(session.run(operation));
  }
  for (const result of results.slice(0, -1)) showLog(result.log);
  if (results.length > 0) after(results[results.length - 1]);
  elements.refusal.textContent = said;
  return operations.slice(0, results.length);
}

// The menus as the operations run left them: the last one's find policy, and the last link's.
function choosePoliciesOf(operations, elements) {
  const last = operations.at(-1);
  if (last !== undefined) elements.findPolicy.value = last.find;
  const lastLink = operations.filter((operation) => operation.link !== undefined).at(-1);
  if (lastLink !== undefined) elements.linkPolicy.value = lastLink.link;
}

// Under the menus, what the policies chosen do, as the list of the policies says it.
function sayPolicies(document, elements) {
  const said = (policy) =>
    document.getElementById(`said-${policy}`).textContent.replace(/\s+/g, ' ').trim();
  document.getElementById('find-said').textContent = said(elements.findPolicy.value);
  document.getElementById('link-said').textContent = said(elements.linkPolicy.value);
}

// A node clicked fills in a command that waits for a number; whether it did.
function fillCommand(command, node) {
  const words = wordsOf(command.value);
  const wanted = { find: 1, unify: 2 }[words[0]];
  if (wanted === undefined || words.length > wanted) return false;
  command.value = `${words.join(' ')} ${node}`;
  return true;
}

// Moves the nodes drawn from where they stood, placedBefore(node), to where they stand now,
// within LAB_GLIDE milliseconds, the edges fading in after them; at once where the browser is
// asked for less motion. placedBefore(node) is null for a node not drawn before.
const LAB_GLIDE = 250;
function glide(window, forest, tiles, drawn, placedBefore) {
  if (window.matchMedia('(prefers-reduced-motion: reduce)').matches) return;
  let gliding = 0;
  for (const [item, element] of tiles.madeElements()) {
    if (item >= drawn.nodes.length) continue;
    const from = placedBefore(drawn.nodes[item]);
    if (from === null) continue;
    const to = /translate\(([-0-9.e]+)[ ,]+([-0-9.e]+)\)/.exec(element.getAttribute('transform'));
    if (from.x === Number(to[1]) && from.y === Number(to[2])) continue;
    // An animation's transform stands in for the element's own while it glides.
    element.animate(
      [
        { transform: `translate(${from.x}px, ${from.y}px)` },
        { transform: `translate(${to[1]}px, ${to[2]}px)` },
      ],
      { duration: LAB_GLIDE, easing: 'ease-out' },
    );
    ++gliding;
  }
  if (gliding === 0) return;
  forest.classList.add('gliding');
  window.setTimeout(() => forest.classList.remove('gliding'), LAB_GLIDE);
}

export { showBench, startLab, glide };
