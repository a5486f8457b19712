// SPDX-License-Identifier: GPL-3.0-or-later
// Back-plots a G-code file with an independent reader (gcode-toolpath, the
// reader of CNC controller web interfaces) and prints every point where the
// tool draws, one "x y" in mm a line, sampled every 0.05 mm.
//   node backplot.js FILE servo|z|laser
'use strict';
const fs = require('fs');
const Toolpath = require('gcode-toolpath');

const [file, profile] = process.argv.slice(2);
const step = 0.05;
const out = [];
// Servo pen and laser draw while the spindle is on (M3 / M4), the Z pen below Z 0.5.
const drawing = (modal, v1, v2) =>
  profile === 'z' ? Math.max(v1.z, v2.z) < 0.5 : modal.spindle !== 'M5';
const point = (x, y) => out.push(`${x.toFixed(4)} ${y.toFixed(4)}`);

const toolpath = new Toolpath({
  addLine: (modal, v1, v2) => {
    if (modal.motion !== 'G1' || !drawing(modal, v1, v2)) return;
    const length = Math.hypot(v2.x - v1.x, v2.y - v1.y);
    const n = Math.max(1, Math.ceil(length / step));
    for (let i = 0; i <= n; ++i)
      point(v1.x + ((v2.x - v1.x) * i) / n, v1.y + ((v2.y - v1.y) * i) / n);
  },
  addArcCurve: (modal, v1, v2, v0) => {
    if (!drawing(modal, v1, v2)) return;
    const r = Math.hypot(v1.x - v0.x, v1.y - v0.y);
    let a1 = Math.atan2(v1.y - v0.y, v1.x - v0.x);
    let a2 = Math.atan2(v2.y - v0.y, v2.x - v0.x);
    // G2 runs clockwise (angles falling), G3 counter-clockwise.
    if (modal.motion === 'G2') {
      while (a2 >= a1) a2 -= 2 * Math.PI;
    } else {
      while (a2 <= a1) a2 += 2 * Math.PI;
    }
    const n = Math.max(1, Math.ceil((Math.abs(a2 - a1) * r) / step));
    for (let i = 0; i <= n; ++i) {
      const a = a1 + ((a2 - a1) * i) / n;
      point(v0.x + r * Math.cos(a), v0.y + r * Math.sin(a));
    }
  },
});
toolpath.loadFromString(fs.readFileSync(file, 'utf8'), (err) => {
  if (err) {
    console.error(`backplot: ${err}`);
    process.exit(1);
  }
  process.stdout.write(out.join('\n') + '\n');
});
