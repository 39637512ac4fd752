// Where the nodes of a path asked about stand once it is straightened, and where the other
// children of its nodes gather beside it. Pure: it owns no state.

// Where the nodes of a path, node to root, stand once it is straightened: each in its own row,
// all in the column of the node. Every node of the path stands within the columns of its
// subtree, so it moves past no other node of its row and its edges cross none.
function straightened(path, placeOf) {
  const { x } = placeOf(path[0]);
  return path.map((node) => ({ node, x, y: placeOf(node).y }));
}

// Where the other children of a straightened path's nodes stand: gathered beside the path's
// column x, a column apart, those laid out left of it to its left and the rest to its right, in
// their order; a child whose subtree's span holds x stands at x. A node's children are the only
// nodes of their row within its span, and each child moves only towards x, inside its parent's
// span, so no two nodes meet; and as the children keep their order in their row, and their own
// children stay in their spans, no edges cross. childrenOf(node) lists a node's children,
// spanOf(node) the span of its subtree, { low, high }, placeOf(node) where it stands now, and
// gap is a column's width.
function gathered(path, childrenOf, spanOf, placeOf, x, gap) {
  const onPath = new Set(path);
  const places = [];
  for (const parent of path) {
    const left = [];
    const right = [];
    for (const child of childrenOf(parent)) {
      if (onPath.has(child)) continue;
      const { low, high } = spanOf(child);
      if (high < x) left.push(child);
      else if (low > x) right.push(child);
      else places.push({ node: child, x });
    }
    let next = x;
    for (const child of left.reverse()) {
      next = Math.max(placeOf(child).x, next - gap);
      places.push({ node: child, x: next });
    }
    next = x;
    for (const child of right) {
      next = Math.min(placeOf(child).x, next + gap);
      places.push({ node: child, x: next });
    }
  }
  return places;
}

// The span of columns of every subtree drawn, by index: from the leftmost to the rightmost of
// its nodes and of the marks under them, in the layout's x. Children before parents, by their
// depths counted apart, so that the time is linear in the nodes.
function subtreeSpans(parentIndex, x, depth, markParent, markX) {
  const n = parentIndex.length;
  const low = Float64Array.from(x.subarray(0, n));
  const high = Float64Array.from(x.subarray(0, n));
  markParent.forEach((parent, m) => {
    if (parent < 0) return;
    low[parent] = Math.min(low[parent], markX[m]);
    high[parent] = Math.max(high[parent], markX[m]);
  });
  let deepest = 0;
  for (let i = 0; i < n; ++i) deepest = Math.max(deepest, depth[i]);
  const start = new Int32Array(deepest + 2);
  for (let i = 0; i < n; ++i) ++start[depth[i] + 1];
  for (let d = 0; d <= deepest; ++d) start[d + 1] += start[d];
  const byDepth = new Int32Array(n);
  for (let i = 0; i < n; ++i) byDepth[start[depth[i]]++] = i;
  for (let k = n - 1; k >= 0; --k) {
    const i = byDepth[k];
    const parent = parentIndex[i];
    if (parent === i) continue;
    low[parent] = Math.min(low[parent], low[i]);
    high[parent] = Math.max(high[parent], high[i]);
  }
  return { low, high };
}

export { straightened, gathered, subtreeSpans };
