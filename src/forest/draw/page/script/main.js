// The page's script: it reads what the page carries and wires the parts together, which talk
// through its calls and events. It holds the one state the parts share: the drawing shown
// now, which the laboratory replaces whole when it changes the forest.

import {
  PATH_NODES_IN_FRAME,
  bringFrameIn,
  listPath,
  listenForAsks,
  openView,
  sizeFrameAtOpening,
} from './asking.js';
import { drawingOfChanged } from './lab_commands.js';
import { LabForest } from './lab_forest.js';
import { glide, showBench, startLab } from './lab_panel.js';
import { PILL_HEIGHT, layOutDrawing } from './layout.js';
import { edgesAlong } from './markup.js';
import { startOverview } from './overview_panel.js';
import { digitsOf, readDrawing, unpackParents } from './page_data.js';
import { Painter } from './painter.js';
import { Scene, drawForest } from './scene.js';
import { Tiles } from './tiles.js';
import { indexAmong, pathOf, rootOf } from './trees.js';
import { View, detailAt, startMoving } from './view.js';
import { answerFor, wordsOf } from './words.js';

// What the page carries for the script: its count, its words, the constants it shares with
// the program, every node's parent (null where it does not carry them), the drawing and the
// run's lookups.
function readPage(document) {
  const nodes = Number(document.getElementById('ask').dataset.nodes);
  const phrases = JSON.parse(document.getElementById('phrases').textContent);
  const constants = JSON.parse(document.getElementById('constants').textContent);
  const digitOf = digitsOf(constants.packedDigits);
  const element = document.getElementById('parents');
  const carried =
    element === null || element.dataset.packing === 'none'
      ? null
      : unpackParents(element.textContent.trim(), nodes, element.dataset.packing, digitOf);
  const drawn = document.getElementById('drawn-nodes');
  const listed = drawn.dataset.parents === 'listed';
  const drawing = readDrawing(drawn.textContent.trim(), listed, carried, digitOf);
  const lookups = [...document.querySelectorAll('[data-lookup]')].map((e) =>
    Number(e.dataset.lookup),
  );
  return { nodes, phrases, constants, digitOf, carried, drawing, lookups };
}

// Past this many nodes, a drawing the laboratory changed has its tiles made as they come into
// view: making every one took most of a command's time on a page of a million nodes.
const LAB_MADE_AT_ONCE = 2000;

// The drawing made from its data: laid out, drawn, in tiles, and the scene that moves it.
// Drawn again by the laboratory, a large drawing's tiles are made as they come into view.
function shownDrawing(document, forest, drawing, view, byLab) {
  const layout = layOutDrawing(drawing);
  drawForest(document, forest, drawing, layout);
  const lazy = byLab && drawing.nodes.length > LAB_MADE_AT_ONCE;
  const tiles = new Tiles(document, forest, drawing, layout, lazy);
  const scene = new Scene(document, forest, drawing, layout, tiles, (h) => view.setHeight(h));
  scene.drawEdges();
  view.setSize(layout.width, layout.height);
  return { drawing, layout, tiles, scene };
}

function startPage(document) {
  const window = document.defaultView;
  const [forest, frame] = [document.getElementById('forest'), document.getElementById('drawing')];
  const page = readPage(document);
  // The laboratory changes the forest the box answers from: a copy of the parents carried.
  const lab = page.carried === null ? null : new LabForest(page.carried);
  frame.hidden = false;
  const view = new View(forest, frame, 0, 0);
  const painter = new Painter(document, document.getElementById('painted'), frame, view);
  let shown = null;
  const show = (drawing, byLab = false) => {
    shown = shownDrawing(document, forest, drawing, view, byLab);
    painter.show(shown.scene);
    view.setScale(view.currentScale());
  };
  show(page.drawing);
  const { drawing } = page;
  const drawnParentOf = (node) => drawing.nodes[drawing.parentIndex[shown.scene.indexOf(node)]];
  const parentOf = lab === null ? drawnParentOf : (node) => lab.parentOf(node);
  const pathTo = (node) => pathOf(node, parentOf);
  followView(window, frame, view, painter, () => shown);
  document.getElementById('controls').hidden = false;
  document.getElementById('ask').hidden = false;
  const wiredHeight = shown.layout.height;
  // The laboratory's bench stands at the window's foot: the frame is sized to the room above.
  const bench = lab === null ? null : showBench(document);
  const foot = () => (bench === null ? 0 : bench.getBoundingClientRect().height);
  sizeFrameAtOpening(window, frame, wiredHeight, foot());
  const drawOverview = startOverview(
    document,
    page.nodes,
    () => shown.scene.litNodes(),
    page.digitOf,
  );
  // Answers each node typed and lights the last one's path; joined, as after a unify, the
  // first one's, listed, and the second one's beside it; the nodes alsoReveal brought into view.
  const ask = (text, { joined = false, alsoReveal = [] } = {}) => {
    const rootFor = (node) =>
      lab !== null || shown.scene.has(node) ? rootOf(node, parentOf) : null;
    const answers = wordsOf(text).map((word) => answerFor(word, page.nodes, rootFor, page.phrases));
    document.getElementById('answer').textContent = answers.map((a) => a.line).join('\n');
    const answered = answers.filter((a) => a.node !== null).map((a) => a.node);
    const main = joined ? answered[0] : answered.at(-1);
    const path = main === undefined ? [] : pathTo(main);
    const other = joined && answered.length > 1 ? pathTo(answered[1]) : [];
    listPath(document, document.getElementById('path'), path, page.phrases);
    const context = { frame, view, wiredHeight, foot };
    light(window, context, shown.scene, path, parentOf, { other, alsoReveal });
    drawOverview();
    painter.request();
  };
  const dragged = startMoving(document, frame, view);
  listenForAsks(document, document.getElementById('node'), ask, dragged, (x, y) =>
    painter.nodeAt(x, y),
  );
  openView(document, view, frame, shown.scene, pathTo);
  if (lab === null) document.getElementById('lab-none').hidden = false;
  else followLab(document, lab, page, { show, ask, shown: () => shown, painter });
}

// As the view changes: painted where labels are too small to read, else its tiles made as
// they come into view, with their edges.
function followView(window, frame, view, painter, shownNow) {
  const viewChanged = () => {
    painter.request();
    const { tiles, scene } = shownNow();
    const s = view.currentScale();
    if (!tiles.isLazy() || detailAt(s) !== 'labels') return;
    const [left, top] = [frame.scrollLeft / s, frame.scrollTop / s];
    const [right, bottom] = [left + frame.clientWidth / s, top + frame.clientHeight / s];
    if (tiles.makeIn(left, top, right, bottom)) scene.drawEdges();
  };
  view.whenChanged(viewChanged);
  frame.addEventListener('scroll', viewChanged);
  new window.ResizeObserver(viewChanged).observe(frame);
}

// The least scale a path is brought into view at together with another: below it the
// nodes' numbers could not be read.
const REVEALED_SCALE_LEAST = 0.5;

// The path of the node answered, lit and straightened, and the view brought onto it: the
// part of it that is drawn, which runs up to the root, as what is drawn holds each drawn
// node's parent. The other path given is lit beside it where it is drawn, and the view brought
// onto the start of both and onto the nodes of alsoReveal that are drawn.
function light(window, context, scene, wholePath, parentOf, { other = [], alsoReveal = [] } = {}) {
  const { frame, view, wiredHeight, foot } = context;
  const document = window.document;
  const path = scene.drawUndrawn(wholePath, parentOf);
  if (path.length > 0) scene.straighten(path, false);
  // The other path as far as it is drawn, however long: its part from where the drawing
  // meets it, which joins this one where it meets it, at the root after a unify.
  const otherPart = scene.drawnPartOf(other);
  const onPath = new Set(path);
  scene.setLit([...path, ...otherPart.filter((node) => !onPath.has(node))]);
  const placed = (nodes) => nodes.map((node) => scene.placeOf(node));
  const points = placed(path);
  const otherPoints = placed(otherPart);
  const edges = edgesAlong(points, PILL_HEIGHT / 2) + edgesAlong(otherPoints, PILL_HEIGHT / 2);
  document.getElementById('lit').setAttribute('d', edges);
  const first = points.slice(0, PATH_NODES_IN_FRAME);
  const all = [
    ...first,
    ...otherPoints.slice(0, PATH_NODES_IN_FRAME),
    ...placed(alsoReveal.filter((node) => scene.has(node))),
  ];
  // Both paths where they fit at a scale the nodes can be read at; else the first, the other
  // lit where it stands and listed.
  const readable = first.length === 0 || view.scaleToShow(all) >= REVEALED_SCALE_LEAST;
  const shown = readable ? all : first;
  if (shown.length > 0) {
    bringFrameIn(window, frame, document.getElementById('asking'), wiredHeight, foot());
    view.reveal(shown);
  }
  // Once, for the tiles the view has made as it came onto the path.
  scene.drawEdgesIfDue();
}

// Past this many nodes walked, as on a long chain, an operation's nodes are not all drawn.
const LAB_WALKED_DRAWN = 200;

// The drawing follows the forest as the laboratory leaves it: the nodes it draws, with the
// roots that links hung them under, and what each leaves out now; the nodes glide from where
// they stood.
function followLab(document, lab, page, { show, ask, shown, painter }) {
  const window = document.defaultView;
  let drawnAtChanges = 0; // the links the laboratory had changed when the drawing was made
  startLab(document, lab, page.nodes, page.phrases, page.lookups, (result) => {
    const before = shown();
    const movedBefore = before.scene.movedPlaces();
    // The nodes a single operation walked stay drawn, wherever it moved them, and so do the
    // parents it moved them from: the whole path as it stood.
    const few = result.walked.length <= LAB_WALKED_DRAWN;
    const walked = few ? [...new Set([...result.walked, ...result.links.map((l) => l[1])])] : [];
    const asDrawn = walked.every((x) => indexAmong(page.drawing.nodes, x) >= 0);
    // An operation that changed no link, run on the forest as last drawn, leaves the drawing
    // as it stands, drawn again by none.
    const unchanged =
      result.log.add?.changed === 0 &&
      lab.linksChanged === drawnAtChanges &&
      walked.every((x) => indexAmong(before.drawing.nodes, x) >= 0);
    drawnAtChanges = lab.linksChanged;
    if (!unchanged) {
      show(
        lab.isAsMade() && asDrawn
          ? page.drawing
          : drawingOfChanged(
              lab.parents(),
              [...before.drawing.nodes, ...walked],
              page.lookups,
              page.constants.treeMarks,
            ),
        true,
      );
    }
    const { scene, tiles, drawing: changed } = shown();
    scene.setLabLinks(result.links, result.walked);
    const asked = [result.shownNode, result.alsoShown].filter((x) => x !== undefined);
    ask(asked.join(' '), { joined: asked.length > 1, alsoReveal: walked });
    scene.drawLabLinks();
    // Where each node stood before, for the nodes to move from there to where they stand now.
    const placed = (x) => {
      if (movedBefore.has(x)) return movedBefore.get(x);
      const i = indexAmong(before.drawing.nodes, x);
      return i < 0 ? null : { x: before.layout.x[i], y: before.layout.y[i] };
    };
    if (result.moved) glide(window, document.getElementById('forest'), tiles, changed, placed);
    painter.request();
  });
}

if (typeof document !== 'undefined') startPage(document);
