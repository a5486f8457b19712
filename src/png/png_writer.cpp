// SPDX-License-Identifier: GPL-3.0-or-later
#include "png/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <queue>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZX_PNG_AVX2 1
#endif

#include "formats/files.h"

namespace zx {

namespace {

png_color ToPng(std::uint32_t c) {
  return {static_cast<png_byte>(c & 0xFF), static_cast<png_byte>((c >> 8) & 0xFF),
          static_cast<png_byte>((c >> 16) & 0xFF)};
}

// The palette of the drawing: its colours in the order they first appear, so
// a drawing always gives the same file. False when there are more than 256.
// Open addressing over the 24-bit colour; runs of one colour skip the lookup.
class Palette {
 public:
  Palette() { keys_.fill(kFree); }
  // The index of `c`, added when new; -1 when the palette is full.
  int IndexOf(std::uint32_t c, std::vector<png_color>& colours) {
    if (c == last_) return last_index_;
    // Two colours in turn, as along the edge of a line, need no lookup either.
    if (c == before_last_) {
      std::swap(last_, before_last_);
      std::swap(last_index_, before_last_index_);
      return last_index_;
    }
    std::size_t slot = (c * 2654435761u) >> 22;  // top 10 bits
    while (keys_[slot] != c && keys_[slot] != kFree) slot = (slot + 1) % kSlots;
    if (keys_[slot] != c) {
      if (colours.size() == 256) return -1;
      keys_[slot] = c;
      values_[slot] = static_cast<png_byte>(colours.size());
      colours.push_back(ToPng(c));
    }
    before_last_ = last_;
    before_last_index_ = last_index_;
    last_ = c;
    last_index_ = values_[slot];
    return last_index_;
  }

 private:
  static constexpr std::size_t kSlots = 1024;
  static constexpr std::uint32_t kFree = 0xFFFFFFFF;  // no colour has the top byte set
  std::array<std::uint32_t, kSlots> keys_;
  std::array<png_byte, kSlots> values_{};
  std::uint32_t last_ = kFree, before_last_ = kFree;
  int last_index_ = 0, before_last_index_ = 0;
};

// The end of the run of one colour that starts at p[from], at most `to`: the
// first index that holds another value. Drawings are mostly long runs, so
// eight pixels are compared at a time, reading on past `to` (into the next
// row) up to `readable`, so that hardly a pixel is compared on its own.
std::size_t RunEnd(const Color* p, std::size_t from, std::size_t to, std::size_t readable) {
  const Color c = p[from];
  std::size_t i = from + 1;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(c);
  for (; i < to && i + 8 <= readable; i += 8) {
    const __m128i a = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), v);
    const __m128i b =
        _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 4)), v);
    if (_mm_movemask_epi8(_mm_and_si128(a, b)) != 0xFFFF) {
      const auto same = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(a)) |
                                              _mm_movemask_ps(_mm_castsi128_ps(b)) << 4);
      return std::min(to, i + static_cast<std::size_t>(std::countr_one(same)));
    }
  }
  if (i >= to) return to;
#endif
  while (i < to && p[i] == c) ++i;
  return i;
}

using RunEndFunction = std::size_t (*)(const Color*, std::size_t, std::size_t, std::size_t);

#if defined(ZX_PNG_AVX2)
// The same with 256-bit vectors, sixteen pixels at a time: the scan of the
// sheet is most of the writer's time.
__attribute__((target("avx2"))) std::size_t RunEndAvx2(const Color* p, std::size_t from,
                                                       std::size_t to, std::size_t readable) {
  const Color c = p[from];
  std::size_t i = from + 1;
  const __m256i v = _mm256_set1_epi32(c);
  for (; i < to && i + 16 <= readable; i += 16) {
    const __m256i a =
        _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)), v);
    const __m256i b =
        _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 8)), v);
    if (_mm256_movemask_epi8(_mm256_and_si256(a, b)) != -1) {
      const auto same = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(a)) |
                                              _mm256_movemask_ps(_mm256_castsi256_ps(b)) << 8);
      return std::min(to, i + static_cast<std::size_t>(std::countr_one(same)));
    }
  }
  if (i >= to) return to;
  while (i < to && p[i] == c) ++i;
  return i;
}
#endif

RunEndFunction RunScanner(PngRunScan scan) {
#if defined(ZX_PNG_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (scan == PngRunScan::kFastest && avx2) return RunEndAvx2;
#endif
  (void)scan;
  return RunEnd;
}

// ---------------------------------------------------------------------------
// Drawings of more than 256 colours: red, green and blue bytes through libpng.

void Append(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

// Kept free of objects with destructors: libpng reports errors by longjmp
// back into it.
bool EncodeRgb(png_structp png, png_infop info, const Raster* pixels, std::vector<png_byte>* row,
               std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, Append, Flush);
  png_set_IHDR(png, info, Sheet::kWidth, Sheet::kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Neighbouring pixels of one colour become zero bytes after the Sub filter,
  // which run-length deflate packs many times faster than zlib's defaults.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_strategy(png, Z_RLE);
  // Little memory: the hash chains go unused with run-length deflate.
  png_set_compression_mem_level(png, 4);
  png_write_info(png, info);
  // A row at a time, so no second picture of the sheet is ever made.
  for (int y = 0; y < Sheet::kHeight; ++y) {
    const Color* p = pixels->data() + static_cast<std::size_t>(y) * Sheet::kWidth;
    for (std::size_t x = 0; x < Sheet::kWidth; ++x) {
      const png_color c = ToPng(static_cast<std::uint32_t>(p[x]));
      (*row)[3 * x] = c.red;
      (*row)[3 * x + 1] = c.green;
      (*row)[3 * x + 2] = c.blue;
    }
    png_write_row(png, row->data());
  }
  png_write_end(png, nullptr);
  return true;
}

std::string EncodeRgbPng(const Raster& pixels) {
  std::string out;
  out.reserve(64 * 1024);
  std::vector<png_byte> row(3 * Sheet::kWidth);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  const bool ok = info && EncodeRgb(png, info, &pixels, &row, &out);
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return out;
}

// ---------------------------------------------------------------------------
// Drawings of up to 256 colours, as most are: palette indices, compressed
// straight from the sheet's runs of one colour. A run is one literal and
// copies of the byte before it (distance 1), so the deflate stream costs a
// few symbols a run instead of a look at every byte.

// Calls visit(byte, length) for each run of one byte in the image data as
// PNG sees it: for each row a filter byte 0, then the row's palette indices.
// Runs go on across rows where they can (index 0 before and after a filter
// byte). False, and stops, when the sheet has more than 256 colours. The
// palette is filled on the first call; later calls find every colour there.
template <typename Visit>
bool ForEachRun(const Raster& pixels, RunEndFunction run_end, Palette& map,
                std::vector<png_color>* palette, Visit visit) {
  std::uint32_t byte = 0, length = 0;
  auto add = [&](std::uint32_t b, std::uint32_t n) {
    if (b != byte) {
      if (length) visit(byte, length);
      byte = b, length = 0;
    }
    length += n;
  };
  const Color* p = pixels.data();
  for (std::size_t row = 0; row < pixels.size(); row += Sheet::kWidth) {
    add(0, 1);  // the row's filter: none
    const std::size_t row_end = row + Sheet::kWidth;
    for (std::size_t x = row, end; x < row_end; x = end) {
      // Busy parts of a drawing have runs of one pixel: no vector scan for those.
      end = x + 1 < row_end && p[x + 1] != p[x] ? x + 1 : run_end(p, x, row_end, pixels.size());
      const int index = map.IndexOf(static_cast<std::uint32_t>(p[x]) & 0xFFFFFF, *palette);
      if (index < 0) return false;
      add(static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(end - x));
    }
  }
  visit(byte, length);
  return true;
}

// The deflate symbol and extra bits of a copy of 3 to 258 bytes.
struct LengthCode {
  std::uint16_t symbol;
  std::uint8_t extra_bits;
  std::uint8_t extra;
};

// The shortest copy of each length symbol from 257 on, and its extra bits.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

constexpr std::array<LengthCode, 259> kLengthCodes = [] {
  const auto& base = kLengthBase;
  const auto& bits = kLengthExtraBits;
  std::array<LengthCode, 259> codes{};
  int i = 0;
  for (int length = 3; length <= 258; ++length) {
    while (i + 1 < 29 && base[i + 1] <= length) ++i;
    codes[length] = {static_cast<std::uint16_t>(257 + i), static_cast<std::uint8_t>(bits[i]),
                     static_cast<std::uint8_t>(length - base[i])};
  }
  return codes;
}();

constexpr int kEndOfBlock = 256;
constexpr int kMaxCopy = 258;

// How a run is written: its byte, `copies` copies of 258 bytes, a copy of
// `rest` bytes when that is 3 or more, else `rest` more literals.
struct RunParts {
  std::uint32_t byte;
  std::uint32_t copies;
  std::uint32_t rest;
};

RunParts Split(std::uint32_t byte, std::uint32_t length) {
  const std::uint32_t after = length - 1;  // bytes after the first
  return {byte, after / kMaxCopy, after % kMaxCopy};
}

// Lengths of a Huffman code for the counts `freq`, none longer than `limit`.
// When the best code is deeper, the counts are flattened and it is built
// again. Every decoder takes a code of at least two symbols.
std::vector<std::uint8_t> CodeLengths(std::vector<std::uint32_t> freq, int limit) {
  const int n = static_cast<int>(freq.size());
  int used = static_cast<int>(std::count_if(freq.begin(), freq.end(), [](auto f) { return f; }));
  for (int s = 0; used < 2; ++s)
    if (freq[s] == 0) freq[s] = 1, ++used;
  std::vector<std::uint8_t> lengths(n);
  std::vector<int> parent(2 * n);
  for (;;) {
    // Smallest weight first; ties by node number, so the same counts give the same code.
    using Node = std::pair<std::uint64_t, int>;
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    for (int s = 0; s < n; ++s)
      if (freq[s]) queue.push({freq[s], s});
    int next = n;
    while (queue.size() > 1) {
      const Node a = queue.top();
      queue.pop();
      const Node b = queue.top();
      queue.pop();
      parent[a.second] = parent[b.second] = next;
      queue.push({a.first + b.first, next++});
    }
    const int root = next - 1;
    int deepest = 0;
    for (int s = 0; s < n; ++s) {
      int depth = 0;
      if (freq[s])
        for (int i = s; i != root; i = parent[i]) ++depth;
      lengths[s] = static_cast<std::uint8_t>(depth);
      deepest = std::max(deepest, depth);
    }
    if (deepest <= limit) return lengths;
    for (auto& f : freq)
      if (f) f = (f + 1) / 2;
  }
}

// Canonical codes for `lengths`, bit-reversed: deflate sends a code's first
// bit first into a stream that is filled from the low bit up.
std::vector<std::uint16_t> Codes(const std::vector<std::uint8_t>& lengths) {
  std::array<int, 16> count{};
  for (auto l : lengths) ++count[l];
  count[0] = 0;
  std::array<int, 16> next{};
  for (int bits = 1, code = 0; bits < 16; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  std::vector<std::uint16_t> codes(lengths.size());
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    const int l = lengths[s];
    if (l == 0) continue;
    unsigned code = static_cast<unsigned>(next[l]++), reversed = 0;
    for (int b = 0; b < l; ++b, code >>= 1) reversed = reversed << 1 | (code & 1);
    codes[s] = static_cast<std::uint16_t>(reversed);
  }
  return codes;
}

// Bits into bytes, low bit first.
class BitWriter {
 public:
  explicit BitWriter(std::string* out) : out_(out) {}
  // count <= 32
  void Put(std::uint32_t bits, int count) {
    buffer_ |= static_cast<std::uint64_t>(bits) << filled_;
    filled_ += count;
    if (filled_ >= 32) {
      const char bytes[4] = {static_cast<char>(buffer_), static_cast<char>(buffer_ >> 8),
                             static_cast<char>(buffer_ >> 16), static_cast<char>(buffer_ >> 24)};
      out_->append(bytes, 4);
      buffer_ >>= 32;
      filled_ -= 32;
    }
  }
  // Pads the last byte with zero bits.
  void Finish() {
    for (; filled_ > 0; filled_ -= 8, buffer_ >>= 8) out_->push_back(static_cast<char>(buffer_));
    filled_ = 0;
  }

 private:
  std::string* out_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

// A Huffman code: the length and the (reversed) code of each symbol.
struct Code {
  std::vector<std::uint8_t> lengths;
  std::vector<std::uint16_t> codes;
  void Put(BitWriter& bits, int symbol) const { bits.Put(codes[symbol], lengths[symbol]); }
};

Code MakeCode(std::vector<std::uint32_t> freq, int limit) {
  Code code;
  code.lengths = CodeLengths(std::move(freq), limit);
  code.codes = Codes(code.lengths);
  return code;
}

// The two codes' lengths as the dynamic block header sends them: one
// sequence, runs of a length as 16 (repeat the last 3-6 times), 17 (3-10
// zeros) and 18 (11-138 zeros). Each entry: symbol | extra bits << 8.
std::vector<std::uint32_t> LengthSymbols(const std::vector<std::uint8_t>& lengths) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < lengths.size();) {
    const std::uint32_t v = lengths[i];
    std::size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == v) ++run;
    i += run;
    if (v == 0) {
      for (; run >= 11; run -= std::min<std::size_t>(run, 138))
        out.push_back(18 | static_cast<std::uint32_t>(std::min<std::size_t>(run, 138) - 11) << 8);
      if (run >= 3) out.push_back(17 | static_cast<std::uint32_t>(run - 3) << 8), run = 0;
    } else {
      out.push_back(v), --run;
      for (; run >= 3; run -= std::min<std::size_t>(run, 6))
        out.push_back(16 | static_cast<std::uint32_t>(std::min<std::size_t>(run, 6) - 3) << 8);
    }
    for (; run > 0; --run) out.push_back(v);
  }
  return out;
}

// What the first scan learns: how often each literal/length symbol occurs,
// and the Adler-32 sums. n bytes of value b add n*b to the first sum and
// n*s1 + b*n(n+1)/2 to the second; the image is small enough for exact
// sums in 64 bits, taken modulo 65521 once at the end.
struct RunCounts {
  std::array<std::uint32_t, 286> freq{};
  std::uint64_t s1 = 1, s2 = 0;

  void operator()(std::uint32_t byte, std::uint32_t length) {
    const RunParts part = Split(byte, length);
    ++freq[part.byte];
    freq[285] += part.copies;
    if (part.rest >= 3)
      ++freq[kLengthCodes[part.rest].symbol];
    else
      freq[part.byte] += part.rest;
    const std::uint64_t n = length;
    s2 += n * s1 + byte * (n * (n + 1) / 2);
    s1 += n * byte;
  }
  std::uint32_t Adler32() const {
    constexpr std::uint64_t kBase = 65521;
    return static_cast<std::uint32_t>((s2 % kBase) << 16 | (s1 % kBase));
  }
};

// The image data as one dynamic-Huffman deflate block, written in a second
// scan of the sheet.
void Deflate(const Raster& pixels, RunEndFunction run_end, Palette& map,
             std::vector<png_color>* palette, const RunCounts& counts, std::string* out) {
  constexpr int kLiterals = 286, kDistances = 2;
  std::vector<std::uint32_t> freq(counts.freq.begin(), counts.freq.end());
  freq[kEndOfBlock] = 1;
  const Code literals = MakeCode(freq, 15);
  // Distance 1 only; two codes of one bit keep the distance code complete.
  const Code distances = MakeCode({1, 1}, 15);

  int literal_count = kLiterals;
  while (literals.lengths[literal_count - 1] == 0) --literal_count;
  std::vector<std::uint8_t> all(literals.lengths.begin(), literals.lengths.begin() + literal_count);
  all.insert(all.end(), distances.lengths.begin(), distances.lengths.end());
  const std::vector<std::uint32_t> header = LengthSymbols(all);
  std::vector<std::uint32_t> header_freq(19);
  for (auto h : header) ++header_freq[h & 0xFF];
  const Code lengths = MakeCode(header_freq, 7);
  static constexpr std::array<int, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                 11, 4,  12, 3, 13, 2, 14, 1, 15};
  int order_count = 19;
  while (order_count > 4 && lengths.lengths[kOrder[order_count - 1]] == 0) --order_count;

  // The size of the block is known from the counts: room for it at once.
  std::uint64_t size_bits = 0;
  for (int s = 0; s < kLiterals; ++s) size_bits += std::uint64_t{freq[s]} * literals.lengths[s];
  for (int s = 257; s < kLiterals; ++s)  // each copy: extra bits and one distance bit
    size_bits += std::uint64_t{freq[s]} * (kLengthExtraBits[s - 257] + 1);
  out->reserve(out->size() + size_bits / 8 + 1024);

  BitWriter bits(out);
  bits.Put(1, 1);  // the last block
  bits.Put(2, 2);  // dynamic Huffman codes
  bits.Put(static_cast<std::uint32_t>(literal_count - 257), 5);
  bits.Put(kDistances - 1, 5);
  bits.Put(static_cast<std::uint32_t>(order_count - 4), 4);
  for (int i = 0; i < order_count; ++i) bits.Put(lengths.lengths[kOrder[i]], 3);
  static constexpr std::array<int, 3> kRepeatBits = {2, 3, 7};  // of 16, 17, 18
  for (auto h : header) {
    const int symbol = static_cast<int>(h & 0xFF);
    lengths.Put(bits, symbol);
    if (symbol >= 16) bits.Put(h >> 8, kRepeatBits[symbol - 16]);
  }

  // A copy of 258 bytes at distance 1, as one bit string.
  const int full_bits = literals.lengths[285] + distances.lengths[0];
  const std::uint32_t full = literals.codes[285] | std::uint32_t{distances.codes[0]}
                                                       << literals.lengths[285];
  ForEachRun(pixels, run_end, map, palette, [&](std::uint32_t byte, std::uint32_t length) {
    const RunParts part = Split(byte, length);
    literals.Put(bits, static_cast<int>(part.byte));
    for (std::uint32_t i = 0; i < part.copies; ++i) bits.Put(full, full_bits);
    if (part.rest >= 3) {
      const LengthCode& c = kLengthCodes[part.rest];
      literals.Put(bits, c.symbol);
      bits.Put(c.extra, c.extra_bits);
      distances.Put(bits, 0);
    } else {
      for (std::uint32_t i = 0; i < part.rest; ++i) literals.Put(bits, static_cast<int>(part.byte));
    }
  });
  literals.Put(bits, kEndOfBlock);
  bits.Finish();
}

void PutBigEndian(std::string* out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 8), static_cast<char>(v)};
  out->append(bytes, 4);
}

// Starts a chunk: its length is filled in by EndChunk.
std::size_t BeginChunk(std::string* out, const char* type) {
  const std::size_t start = out->size();
  PutBigEndian(out, 0);
  out->append(type, 4);
  return start;
}

void EndChunk(std::string* out, std::size_t start) {
  const std::size_t length = out->size() - start - 8;
  for (int i = 0; i < 4; ++i)
    (*out)[start + i] = static_cast<char>(static_cast<std::uint32_t>(length) >> (24 - 8 * i));
  const auto* data = reinterpret_cast<const Bytef*>(out->data() + start + 4);
  PutBigEndian(out, static_cast<std::uint32_t>(
                        crc32(crc32(0, nullptr, 0), data, static_cast<uInt>(length + 4))));
}

// Empty when the sheet has more than 256 colours.
std::string EncodePalettePng(const Raster& pixels, RunEndFunction run_end) {
  Palette map;
  std::vector<png_color> palette;
  RunCounts counts;
  if (!ForEachRun(pixels, run_end, map, &palette,
                  [&counts](std::uint32_t byte, std::uint32_t length) { counts(byte, length); }))
    return {};
  std::string out;
  out.append("\x89PNG\r\n\x1A\n", 8);
  std::size_t chunk = BeginChunk(&out, "IHDR");
  PutBigEndian(&out, Sheet::kWidth);
  PutBigEndian(&out, Sheet::kHeight);
  // 8 bits a sample, palette colour, deflate, adaptive filters, no interlace
  out.append("\x08\x03\x00\x00\x00", 5);
  EndChunk(&out, chunk);
  chunk = BeginChunk(&out, "PLTE");
  for (const png_color& c : palette) {
    out.push_back(static_cast<char>(c.red));
    out.push_back(static_cast<char>(c.green));
    out.push_back(static_cast<char>(c.blue));
  }
  EndChunk(&out, chunk);
  chunk = BeginChunk(&out, "IDAT");
  out.append("\x78\x01", 2);  // deflate, 32 KiB window, fastest
  Deflate(pixels, run_end, map, &palette, counts, &out);
  PutBigEndian(&out, counts.Adler32());
  EndChunk(&out, chunk);
  EndChunk(&out, BeginChunk(&out, "IEND"));
  return out;
}

}  // namespace

std::string EncodePng(const Raster& pixels, PngRunScan scan) {
  std::string png = EncodePalettePng(pixels, RunScanner(scan));
  return png.empty() ? EncodeRgbPng(pixels) : png;
}

std::string EncodePng(const Sheet& sheet) {
  return EncodePng(sheet.Pixels());
}

std::string WritePngFile(const Sheet& sheet, const std::string& path) {
  const std::string png = EncodePng(sheet);
  if (png.empty()) return "the picture could not be encoded";
  return WriteFile(path, png);
}

}  // namespace zx
