// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sheet as a PNG file, without Qt. The window's "save drawing" and
// zeichnix-run both write through here, so the same drawing gives the same
// bytes.

#include <string>

#include "core/machine/sheet.h"

namespace zx {

// An 8-bit PNG of the whole sheet, 851 x 601: palette indices when the
// drawing has at most 256 colours, else red, green and blue; empty if libpng
// fails.
std::string EncodePng(const Sheet& sheet);
// How the writer looks for runs of one colour in the sheet: with the widest
// vectors the processor has, or with those every x86-64 has (SSE2). Both
// give the same file; tests compare them.
enum class PngRunScan { kFastest, kBaseline };

// The same for a sheet's pixels: Sheet::kWidth * Sheet::kHeight values, row by row.
std::string EncodePng(const Raster& pixels, PngRunScan scan = PngRunScan::kFastest);

// Writes EncodePng(sheet) to `path` through the one file writer; returns
// why it could not, or an empty text.
std::string WritePngFile(const Sheet& sheet, const std::string& path);

}  // namespace zx
