// The drawing's markup as text: a node's pill, a mark, the shapes' style, the edges as SVG
// paths. Pure: it owns no state.

import { PILL_HEIGHT, RING } from './layout.js';
import { withThousands } from './words.js';

// An edge as an SVG path, from the top of a child's pill to the bottom of its parent's.
function edgePath(from, to, halfHeight) {
  return `M${from.x} ${from.y - halfHeight}L${to.x} ${to.y + halfHeight}`;
}

// The edges between pairs of points, each from the top of a child to the bottom of its parent.
function edgesBetween(pairs, halfHeight) {
  return pairs.map(([from, to]) => edgePath(from, to, halfHeight)).join('');
}

// The edges of a path, from each node to the next, its parent.
function edgesAlong(points, halfHeight) {
  return edgesBetween(
    points.slice(1).map((to, i) => [points[i], to]),
    halfHeight,
  );
}

// The markup of a drawn node: its pill, a root's ring, and its number; classed as a lookup's
// or as on a lookup's path.
function nodeMarkup(drawing, layout, i) {
  const node = drawing.nodes[i];
  const parent = drawing.nodes[drawing.parentIndex[i]];
  const root = parent === node;
  const kind = ['', ' path', ' looked'][drawing.kind[i]];
  return (
    `<g class="n${root ? ' root' : ''}${kind}" data-node="${node}" data-parent="${parent}" ` +
    `transform="translate(${layout.x[i]} ${layout.y[i]})">${root ? '<rect class="ring"/>' : ''}` +
    `<rect/><text>${node}</text></g>`
  );
}

// The markup of a mark: the nodes under a drawn node that are not drawn, or a tree left out.
function markMarkup(drawing, layout, m) {
  const count = layout.markCount[m];
  const parentIndex = layout.markParent[m];
  const parent = parentIndex < 0 ? '' : String(drawing.nodes[parentIndex]);
  const label = `+ ${withThousands(count)}`;
  const nodes = count === 1 ? ' node' : ' nodes';
  const treeRoot =
    parentIndex < 0 ? drawing.trees[m - (layout.markParent.length - drawing.trees.length)].root : 0;
  let title = `${label}${nodes} under ${parent} not drawn`;
  if (parentIndex < 0) {
    title =
      treeRoot >= 0
        ? `the tree of root ${treeRoot}, ${withThousands(count)}${nodes}, not drawn`
        : `the other trees left out, ${withThousands(count)}${nodes}`;
  }
  const item = layout.count + m;
  return (
    `<g class="m" data-hidden="${count}" data-parent="${parent}" ` +
    `transform="translate(${layout.x[item]} ${layout.y[item]})"><title>${title}</title>` +
    `<rect/><text>${label}</text></g>`
  );
}

// The rules of the page's style that measure every node, ring and mark.
function shapeStyle(geometry) {
  const w = geometry.pillWidth;
  const h = PILL_HEIGHT;
  const rule = (selector, left, top, ruleWidth, ruleHeight, rx) =>
    `${selector}{x:${left}px;y:${top}px;width:${ruleWidth}px;height:${ruleHeight}px;rx:${rx}px}`;
  const half = (length) => -Math.floor(length / 2);
  return (
    rule('.n>rect', half(w), half(h), w, h, h / 2) +
    rule('.n>rect.ring', half(w) - RING, half(h) - RING, w + 2 * RING, h + 2 * RING, h / 2 + RING) +
    rule('.m>rect', half(geometry.markWidth), half(h), geometry.markWidth, h, 4)
  );
}

// The edges between items of the layout, each [child, parent] by index (a mark's by its
// item), from the top of the child's pill to the foot of its parent's, where placed(item)
// says they stand: plain ones, those of the lookups' paths, and the dashed ones to marks.
function edgePaths(drawing, layout, edges, placed) {
  const parts = { plain: [], looked: [], toHidden: [] };
  const h = PILL_HEIGHT / 2;
  for (const [child, parent] of edges) {
    const a = placed(child);
    const b = placed(parent);
    let kind = 'toHidden';
    if (child < layout.count) kind = drawing.kind[child] > 0 ? 'looked' : 'plain';
    parts[kind].push(edgePath(a, b, h));
  }
  return {
    plain: parts.plain.join(''),
    looked: parts.looked.join(''),
    toHidden: parts.toHidden.join(''),
  };
}

// The drawing's picture of its edges, across it, under the tiles of its nodes: plain ones,
// those of the lookups' paths, the dashed ones to marks, and the lit path's. Every size is in
// pixels times --s, the scale.
function layerMarkup(layout) {
  return (
    `<svg class="layer" viewBox="0 0 ${layout.width} ${layout.height}" preserveAspectRatio="none">` +
    '<path class="edges" d=""/><path class="edges looked" d=""/>' +
    '<path class="edges to-hidden" d=""/><path id="lit" d=""/></svg>' +
    // The laboratory's links, over the nodes, so that an old link shows where it crosses them.
    `<svg class="layer over" viewBox="0 0 ${layout.width} ${layout.height}" ` +
    'preserveAspectRatio="none"><path id="lab-was" d=""/><path id="lab-now" d=""/></svg>'
  );
}

export {
  edgePath,
  edgesBetween,
  edgesAlong,
  nodeMarkup,
  markMarkup,
  shapeStyle,
  edgePaths,
  layerMarkup,
};
