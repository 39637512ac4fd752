// A canvas made ready to paint on at the screen's pixel ratio. Pure of state: the canvas is
// the caller's.

// The canvas's backing store sized to width by height CSS pixels at the screen's pixel ratio,
// cleared; its context, which paints in CSS pixels.
function preparedCanvas(window, canvas, width, height) {
  const ratio = window.devicePixelRatio || 1;
  const [backingWidth, backingHeight] = [Math.round(width * ratio), Math.round(height * ratio)];
  if (canvas.width !== backingWidth || canvas.height !== backingHeight) {
    canvas.width = backingWidth;
    canvas.height = backingHeight;
  }
  const context = canvas.getContext('2d');
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  context.clearRect(0, 0, width, height);
  return context;
}

export { preparedCanvas };
