// SPDX-License-Identifier: GPL-3.0-or-later
// Back-plots a G-code file with an independent reader (gcode-toolpath, the
// reader of CNC controller web interfaces) and prints every stretch where
// the tool draws, in mm, one a line, in the order it draws them:
//   L x1 y1 x2 y2         a straight line
//   A cx cy r a1 a2       an arc about (cx, cy) from angle a1 to a2 (radians),
//                         counter-clockwise where a2 > a1
// The caller samples them; printing every sampled point instead made the
// text tens of megabytes for a filled drawing.
//   node backplot.js FILE servo|z|laser
'use strict';
const fs = require('fs');
const Toolpath = require('gcode-toolpath');

const [file, profile] = process.argv.slice(2);
const out = [];
// Servo pen and laser draw while the spindle is on (M3 / M4), the Z pen below Z 0.5.
const drawing = (modal, v1, v2) =>
  profile === 'z' ? Math.max(v1.z, v2.z) < 0.5 : modal.spindle !== 'M5';

const toolpath = new Toolpath({
  addLine: (modal, v1, v2) => {
    if (modal.motion !== 'G1' || !drawing(modal, v1, v2)) return;
    out.push(`L ${v1.x} ${v1.y} ${v2.x} ${v2.y}`);
  },
  addArcCurve: (modal, v1, v2, v0) => {
    if (!drawing(modal, v1, v2)) return;
    const r = Math.hypot(v1.x - v0.x, v1.y - v0.y);
    const a1 = Math.atan2(v1.y - v0.y, v1.x - v0.x);
    let a2 = Math.atan2(v2.y - v0.y, v2.x - v0.x);
    // G2 runs clockwise (angles falling), G3 counter-clockwise.
    if (modal.motion === 'G2') {
      while (a2 >= a1) a2 -= 2 * Math.PI;
    } else {
      while (a2 <= a1) a2 += 2 * Math.PI;
    }
    out.push(`A ${v0.x} ${v0.y} ${r} ${a1} ${a2}`);
  },
});
toolpath.loadFromString(fs.readFileSync(file, 'utf8'), (err) => {
  if (err) {
    console.error(`backplot: ${err}`);
    process.exit(1);
  }
  process.stdout.write(out.join('\n') + '\n');
});
