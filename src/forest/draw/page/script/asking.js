// Asking about a node: every way the page asks, the path listed, the frame brought in and the
// view opened on the first lookup. It owns the path's listing.

import { linksFollowed } from './words.js';

// A path asked about stands whole in the frame up to this many nodes, each label legible; a
// longer one from the asked node up, the frame scrolling along the rest.
const PATH_NODES_IN_FRAME = 16;

// The frame has a height of its own, which follows the window and the drawing of the forest
// as wired, wiredHeight, and nothing else: not fitting, nor what the laboratory does to the
// forest, so that the frame and the overview beside it stay put however flat a find leaves
// the trees.

// As the page opens, the frame ends inside the window, above its foot, so that what it opens
// on is seen unscrolled, and is never less than half the window tall.
function sizeFrameAtOpening(window, frame, wiredHeight, foot) {
  const windowHeight = window.innerHeight - foot;
  const room = Math.max(windowHeight - frame.getBoundingClientRect().top - 8, windowHeight / 2);
  frame.style.height = `${Math.ceil(Math.min(wiredHeight + 2, room))}px`;
}

// Brings the frame into the window below the box, the answer and the path, which stay at its
// top, and above the foot, foot tall, that stays at its bottom: the frame as tall as the room
// they leave (never under a third of the window, nor taller than the drawing as wired), the
// page scrolled only when the frame is not in there.
function bringFrameIn(window, frame, asking, wiredHeight, foot) {
  const windowHeight = window.innerHeight - foot;
  const askingHeight = asking.getBoundingClientRect().height;
  const roomBelow = Math.max(windowHeight - askingHeight - 8, windowHeight / 3);
  frame.style.height = `${Math.ceil(Math.min(wiredHeight + 2, roomBelow))}px`;
  const box = frame.getBoundingClientRect();
  if (box.top < asking.getBoundingClientRect().bottom || box.bottom > windowHeight) {
    frame.style.scrollMarginTop = `${askingHeight}px`;
    frame.scrollIntoView({ block: 'start' });
  }
}

// The path of the node answered, node to root, each node a button that asks about it: the
// whole path, however long; past PATH_NODES_AT_ONCE nodes in a box of its own height, which
// lists more of them as it is scrolled to its end.
const PATH_NODES_AT_ONCE = 1000;
function listPath(document, pathList, path, phrases) {
  pathList.replaceChildren();
  pathList.onscroll = null;
  pathList.classList.toggle('long', path.length > PATH_NODES_AT_ONCE);
  if (path.length === 0) return;
  pathList.append(linksFollowed(path, phrases));
  let listed = 0;
  const listMore = () => {
    const part = document.createDocumentFragment();
    for (const end = Math.min(path.length, listed + PATH_NODES_AT_ONCE); listed < end; ++listed) {
      if (listed > 0) part.append(phrases.pathStep);
      const step = document.createElement('button');
      step.type = 'button';
      step.dataset.ask = String(path[listed]);
      step.textContent = String(path[listed]);
      part.append(step);
    }
    pathList.append(part);
  };
  listMore();
  if (listed === path.length) return;
  pathList.onscroll = () => {
    if (pathList.scrollTop + 2 * pathList.clientHeight < pathList.scrollHeight) return;
    listMore();
    if (listed === path.length) pathList.onscroll = null;
  };
}

// Every way the page asks about a node: the box, a node of the drawing clicked (not dragged),
// a node of the path listed, a lookup of the list, and an "ask" event, whose detail is what to
// ask, from another part (the overview). Each puts the node in the box. A node clicked is
// first offered to other parts as a cancelable "node-picked" event on the frame, whose detail
// is the node: one that takes it (the laboratory's command) cancels it, and nothing is asked.
function listenForAsks(document, input, ask, dragged, paintedNodeAt) {
  const askAbout = (text) => {
    input.value = text;
    ask(text);
  };
  document.getElementById('path').addEventListener('click', (event) => {
    const step = event.target.closest('[data-ask]');
    if (step !== null) askAbout(step.dataset.ask);
  });
  document.getElementById('ask').addEventListener('submit', (event) => {
    event.preventDefault();
    ask(input.value);
  });
  document.addEventListener('ask', (event) => askAbout(event.detail));
  const frame = document.getElementById('drawing');
  const picked = (node) => {
    const event = new document.defaultView.CustomEvent('node-picked', {
      detail: node,
      cancelable: true,
    });
    if (frame.dispatchEvent(event)) askAbout(String(node));
  };
  // A click on a node's element, or, where the view is painted, on its dot.
  frame.addEventListener('click', (event) => {
    if (dragged()) return;
    const element = event.target.closest('[data-node]');
    if (element !== null) {
      picked(Number(element.dataset.node));
      return;
    }
    if (document.getElementById('painted').hidden) return;
    const box = frame.getBoundingClientRect();
    const node = paintedNodeAt(
      event.clientX - box.left - frame.clientLeft,
      event.clientY - box.top - frame.clientTop,
    );
    if (node !== null) picked(node);
  });
  for (const link of document.querySelectorAll('[data-lookup]')) {
    link.addEventListener('click', (event) => {
      event.preventDefault();
      askAbout(link.dataset.lookup);
    });
  }
}

// Opens on the first lookup's whole path, at the largest scale up to 1 that holds it; a run
// with none opens at a scale of 1 on the top of its largest tree, its root at the top.
function openView(document, view, frame, scene, pathTo) {
  const firstLookup = document.querySelector('[data-lookup]');
  const first = firstLookup === null ? null : Number(firstLookup.dataset.lookup);
  const largestRoot = Number(document.getElementById('forest').dataset.largestRoot);
  if (first !== null && scene.has(first)) {
    const path = pathTo(first);
    scene.straighten(path);
    view.reveal(path.slice(0, PATH_NODES_IN_FRAME).map((node) => scene.placeOf(node)));
  } else if (scene.has(largestRoot)) {
    view.setScale(1, 0, 0);
    frame.scrollLeft = scene.placeOf(largestRoot).x - frame.clientWidth / 2;
    frame.scrollTop = 0;
  } else {
    view.fit();
  }
}

export {
  PATH_NODES_IN_FRAME,
  sizeFrameAtOpening,
  bringFrameIn,
  PATH_NODES_AT_ONCE,
  listPath,
  listenForAsks,
  openView,
};
