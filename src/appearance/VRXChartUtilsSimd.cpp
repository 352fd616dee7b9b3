#include "appearance/VRXChartUtilsSimd.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#define VRX_UTILS_SSE2 1
#endif
// The AVX2 kernels are compiled for AVX2 function by function and only called when the
// processor has it, so the library needs no build flag and still runs on older processors.
#if defined(VRX_UTILS_SSE2) && defined(__GNUC__)
#define VRX_UTILS_AVX2 1
#define VRX_AVX2 __attribute__((target("avx2")))
// For the step of a run: called from two places, and a call per step costs more than it does.
#define VRX_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#endif

namespace vrx::utils_simd {

BlendTable::BlendTable(TColor cover, int weight) {
  const int q[3] = {GetBValue(cover), GetGValue(cover), GetRValue(cover)};
  const int keep = 255 - weight;
  for (int c = 0; c < 3; ++c) {
    for (int p = 0; p < 256; ++p)
      ch[c][p] = weight >= 255 ? static_cast<uint8_t>(q[c]) : Blend(p, q[c], keep);
  }
}

CompositeSetup::CompositeSetup(TColor shadowColor, uint8_t shadowWeight, uint8_t weight, bool matte)
    : shade(shadowColor, shadowWeight),
      keep(255 - weight),
      copy(weight == 255),
      picture(weight != 0),
      matte(matte),
      shadowWeight(shadowWeight),
      weight(weight),
      // A weight of 0 never reaches a blend; 255 is exact with keep 0 (K = 0 gives q).
      shadeFactor(BlendFactor(shadowWeight > 0 ? 255 - shadowWeight : 254)),
      pictureFactor(BlendFactor(weight > 0 ? 255 - weight : 254)) {
  const uint8_t ch[3] = {GetBValue(shadowColor), GetGValue(shadowColor), GetRValue(shadowColor)};
  for (int i = 0; i < 96; ++i) shadeBytes[i] = ch[i % 3];
}

ShadeSetup::ShadeSetup(TColor shadowColor, uint8_t weight)
    : table(shadowColor, weight),
      factor(BlendFactor(weight > 0 ? 255 - weight : 254)),
      colour{GetBValue(shadowColor), GetGValue(shadowColor), GetRValue(shadowColor), 0} {}

namespace {

// The matte pixels among n from w and b on (MatteCoverage above 0), one bit each; read before a
// step stores anything, as the scalar form reads each pixel before its own stores.
inline uint32_t MatteBits(const uint8_t* w, const uint8_t* b, int n) {
  uint32_t bits = 0;
  for (int i = 0; i < n; ++i)
    if (MatteCoverage(w + 3 * i, b + 3 * i) > 0) bits |= uint32_t{1} << i;
  return bits;
}

// The matte pixels of a step from column x on, after its vector stores: these pixels are none
// the vector part draws, so only their own shadow and picture bytes change.
inline void ApplyMatte(const CompositeSetup& setup, const CompositeRow& row, int x, uint32_t bits,
                       bool shadowed) {
  for (; bits != 0; bits &= bits - 1) {
    const int i = x + __builtin_ctz(bits);
    MattePixel(setup, MatteCoverage(row.white + 3 * i, row.black + 3 * i), row.black + 3 * i,
               row.dest + 3 * i, shadowed ? row.shadow + 3 * i : nullptr);
  }
}

}  // namespace

// ---- SSE2: part of every x86-64 ----
#ifdef VRX_UTILS_SSE2
namespace {

inline __m128i Load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// (m·keep) div 255 per byte, k holding BlendFactor(keep).
inline __m128i ScaleBytes(__m128i m, __m128i k) {
  const __m128i z = _mm_setzero_si128();
  return _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(m, z), k),
                          _mm_mulhi_epu16(_mm_unpackhi_epi8(m, z), k));
}

// Per byte: q + ((p − q)·keep) div 255 with the quotient truncated toward zero: the magnitude
// |p − q| (one of the two floored differences is 0) is scaled, then added to q or taken from it.
// The result lies between p and q, so the byte sums cannot wrap.
inline __m128i Blend16(__m128i p, __m128i q, __m128i k) {
  const __m128i up = _mm_subs_epu8(p, q);
  const __m128i scaled = ScaleBytes(_mm_or_si128(up, _mm_subs_epu8(q, p)), k);
  const __m128i below = _mm_cmpeq_epi8(up, _mm_setzero_si128());  // p <= q: subtract
  return _mm_sub_epi8(_mm_add_epi8(q, _mm_xor_si128(scaled, below)), below);
}

inline __m128i Select16(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// For sixteen 24-bit pixels in 48 bytes (three vectors): 0xFF on the three bytes of each pixel
// whose blue, green and red agree in both renderings, 0 elsewhere. Pixel boundaries fall at a
// different place in each vector, so the bytes of a pixel are gathered across vectors.
enum MaskKind { kNoPixel, kAllPixels, kSomePixels };

// Inside a picture and on plain background (every byte differs between white and black) the
// pixels need not be told apart; m is filled for kSomePixels only.
inline MaskKind PixelMask48(const uint8_t* w, const uint8_t* b, __m128i m[3]) {
  const __m128i e0 = _mm_cmpeq_epi8(Load16(w), Load16(b));
  const __m128i e1 = _mm_cmpeq_epi8(Load16(w + 16), Load16(b + 16));
  const __m128i e2 = _mm_cmpeq_epi8(Load16(w + 32), Load16(b + 32));
  if (_mm_movemask_epi8(_mm_or_si128(e0, _mm_or_si128(e1, e2))) == 0) return kNoPixel;
  if (_mm_movemask_epi8(_mm_and_si128(e0, _mm_and_si128(e1, e2))) == 0xFFFF) return kAllPixels;
  // Byte i and the two after it (over the 48 bytes).
  const __m128i a0 =
      _mm_and_si128(e0, _mm_and_si128(_mm_or_si128(_mm_srli_si128(e0, 1), _mm_slli_si128(e1, 15)),
                                      _mm_or_si128(_mm_srli_si128(e0, 2), _mm_slli_si128(e1, 14))));
  const __m128i a1 =
      _mm_and_si128(e1, _mm_and_si128(_mm_or_si128(_mm_srli_si128(e1, 1), _mm_slli_si128(e2, 15)),
                                      _mm_or_si128(_mm_srli_si128(e1, 2), _mm_slli_si128(e2, 14))));
  const __m128i a2 = _mm_and_si128(e2, _mm_and_si128(_mm_srli_si128(e2, 1), _mm_srli_si128(e2, 2)));
  // Kept on the first byte of each pixel: 48-byte offsets 0, 3, 6, ...
  const __m128i f0 = _mm_and_si128(a0, _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1));
  const __m128i f1 = _mm_and_si128(a1, _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0));
  const __m128i f2 = _mm_and_si128(a2, _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0));
  // Spread to the pixel's second and third byte.
  m[0] = _mm_or_si128(f0, _mm_or_si128(_mm_slli_si128(f0, 1), _mm_slli_si128(f0, 2)));
  m[1] = _mm_or_si128(_mm_or_si128(f1, _mm_or_si128(_mm_slli_si128(f1, 1), _mm_slli_si128(f1, 2))),
                      _mm_or_si128(_mm_srli_si128(f0, 15), _mm_srli_si128(f0, 14)));
  m[2] = _mm_or_si128(_mm_or_si128(f2, _mm_or_si128(_mm_slli_si128(f2, 1), _mm_slli_si128(f2, 2))),
                      _mm_or_si128(_mm_srli_si128(f1, 15), _mm_srli_si128(f1, 14)));
  return _mm_movemask_epi8(_mm_or_si128(m[0], _mm_or_si128(m[1], m[2]))) != 0 ? kSomePixels : kNoPixel;
}

// Whether any of sixteen pixels (48 bytes) can be a matte pixel: a byte that differs between
// the renderings other than as plain background does (white 255 over black 0).
inline bool MatteCandidates48(const uint8_t* w, const uint8_t* b) {
  const __m128i ones = _mm_set1_epi8(-1), zero = _mm_setzero_si128();
  __m128i any = zero;
  for (int k = 0; k < 3; ++k) {
    const __m128i wv = Load16(w + 16 * k), bv = Load16(b + 16 * k);
    const __m128i plain = _mm_or_si128(_mm_cmpeq_epi8(wv, bv),
                                       _mm_and_si128(_mm_cmpeq_epi8(wv, ones), _mm_cmpeq_epi8(bv, zero)));
    any = _mm_or_si128(any, _mm_xor_si128(plain, ones));
  }
  return _mm_movemask_epi8(any) != 0;
}

}  // namespace

int CompositeRunSse2(const CompositeSetup& setup, const CompositeRow& row, int x, int end, bool shadowed) {
  const __m128i shadeQ[3] = {Load16(setup.shadeBytes), Load16(setup.shadeBytes + 16),
                             Load16(setup.shadeBytes + 32)};
  const __m128i shadeK = _mm_set1_epi16(static_cast<short>(setup.shadeFactor));
  const __m128i pictureK = _mm_set1_epi16(static_cast<short>(setup.pictureFactor));
  // Read once: the stores of a step may alias anything, and would make the setup's be read again.
  const bool readMatte = setup.matte;
  // Sixteen pixels per step. Within a step every shadow is stored before the picture is read,
  // which is what depth 0 (shadow and picture on one pixel) needs.
  for (; x + 16 <= end; x += 16) {
    const uint8_t* w = row.white + 3 * x;
    const uint32_t matte =
        readMatte && MatteCandidates48(w, row.black + 3 * x) ? MatteBits(w, row.black + 3 * x, 16) : 0;
    __m128i m[3]{};  // filled for some pixels only
    const MaskKind kind = PixelMask48(w, row.black + 3 * x, m);
    if (kind == kNoPixel) {
      ApplyMatte(setup, row, x, matte, shadowed);
      continue;
    }
    const bool all = kind == kAllPixels;
    if (shadowed) {
      uint8_t* s = row.shadow + 3 * x;
      for (int k = 0; k < 3; ++k) {
        const __m128i sv = Load16(s + 16 * k);
        const __m128i nv = Blend16(sv, shadeQ[k], shadeK);
        Store16(s + 16 * k, all ? nv : Select16(m[k], nv, sv));
      }
    }
    if (setup.picture) {
      uint8_t* d = row.dest + 3 * x;
      for (int k = 0; k < 3; ++k) {
        const __m128i wv = Load16(w + 16 * k);
        if (all && setup.copy) {
          Store16(d + 16 * k, wv);
          continue;
        }
        const __m128i dv = Load16(d + 16 * k);
        const __m128i nv = setup.copy ? wv : Blend16(dv, wv, pictureK);
        Store16(d + 16 * k, all ? nv : Select16(m[k], nv, dv));
      }
    }
    ApplyMatte(setup, row, x, matte, shadowed);
  }
  return x;
}

int ShadeRowSse2(const ShadeSetup& setup, uint8_t* px, int n) {
  uint32_t q32;
  static_assert(sizeof q32 == sizeof setup.colour);
  std::memcpy(&q32, setup.colour, sizeof q32);
  const __m128i q = _mm_set1_epi32(static_cast<int>(q32));
  const __m128i k = _mm_set1_epi16(static_cast<short>(setup.factor));
  const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);  // the fourth byte is kept
  int i = 0;
  for (; i + 4 <= n; i += 4, px += 16) {
    const __m128i v = Load16(px);
    Store16(px, Select16(colourBytes, Blend16(v, q, k), v));
  }
  return i;
}
#else
int CompositeRunSse2(const CompositeSetup&, const CompositeRow&, int x, int, bool) { return x; }
int ShadeRowSse2(const ShadeSetup&, uint8_t*, int) { return 0; }
#endif

// ---- AVX2: thirty-two 24-bit or eight 32-bit pixels per step ----
#ifdef VRX_UTILS_AVX2
namespace {

// Bits 0, 3, 6, ... 45: the first byte of each of sixteen 24-bit pixels.
constexpr uint64_t kFirstBytes = 0x249249249249ull;

// From one bit per byte of sixteen pixels (bit set: white and black agree) to the three bits
// of each pixel whose blue, green and red all agree. The first bits lie three apart, so times
// 7 copies each to the two bits above it without carries.
inline uint64_t PixelBits48(uint64_t equal) {
  return (equal & (equal >> 1) & (equal >> 2) & kFirstBytes) * 7;
}

constexpr uint64_t kAllPixels48 = (uint64_t{1} << 48) - 1;

VRX_AVX2 inline __m256i Load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VRX_AVX2 inline void Store32(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// (m·keep) div 255 per byte as Blend16 has it, the even and the odd bytes of each 16-bit lane
// multiplied in place: no unpacking, which keeps the shuffle unit free for the masks.
// (hi·256·K) >> 16 holds (hi·K) >> 16 in its high byte, the low byte being dropped.
VRX_AVX2 inline __m256i ScaleBytes32(__m256i m, __m256i k) {
  const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
  const __m256i even = _mm256_mulhi_epu16(_mm256_and_si256(m, lowBytes), k);
  const __m256i odd = _mm256_mulhi_epu16(_mm256_andnot_si256(lowBytes, m), k);
  return _mm256_or_si256(even, _mm256_andnot_si256(lowBytes, odd));
}

// Blend16 on 32 bytes.
VRX_AVX2 inline __m256i Blend32(__m256i p, __m256i q, __m256i k) {
  const __m256i up = _mm256_subs_epu8(p, q);
  const __m256i scaled = ScaleBytes32(_mm256_or_si256(up, _mm256_subs_epu8(q, p)), k);
  const __m256i below = _mm256_cmpeq_epi8(up, _mm256_setzero_si256());
  return _mm256_sub_epi8(_mm256_add_epi8(q, _mm256_xor_si256(scaled, below)), below);
}

// 0xFF on byte i where bit i of `bits` is set.
VRX_AVX2 inline __m256i ByteMask(uint32_t bits) {
  const __m256i spread =
      _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)),
                          _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                           2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
  const __m256i bit = _mm256_set1_epi64x(static_cast<int64_t>(0x8040201008040201ull));
  return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}

// MatteCandidates48 for thirty-two pixels (96 bytes).
VRX_AVX2 inline bool MatteCandidates96(const uint8_t* w, const uint8_t* b) {
  const __m256i ones = _mm256_set1_epi8(-1), zero = _mm256_setzero_si256();
  __m256i any = zero;
  for (int k = 0; k < 3; ++k) {
    const __m256i wv = Load32(w + 32 * k), bv = Load32(b + 32 * k);
    const __m256i plain =
        _mm256_or_si256(_mm256_cmpeq_epi8(wv, bv),
                        _mm256_and_si256(_mm256_cmpeq_epi8(wv, ones), _mm256_cmpeq_epi8(bv, zero)));
    any = _mm256_or_si256(any, _mm256_xor_si256(plain, ones));
  }
  return !_mm256_testz_si256(any, any);
}

// The registers a run blends with.
struct Avx2Setup {
  VRX_AVX2 explicit Avx2Setup(const CompositeSetup& setup)
      : shadeQ{Load32(setup.shadeBytes), Load32(setup.shadeBytes + 32), Load32(setup.shadeBytes + 64)},
        shadeK(_mm256_set1_epi16(static_cast<short>(setup.shadeFactor))),
        pictureK(_mm256_set1_epi16(static_cast<short>(setup.pictureFactor))),
        copy(setup.copy),
        picture(setup.picture),
        setup(setup) {}
  __m256i shadeQ[3];  // the shadow colour at the phase of each of the three vectors of a step
  __m256i shadeK, pictureK;
  bool copy, picture;
  const CompositeSetup& setup;  // for the matte pixels, done as the scalar form does them
};

// Thirty-two pixels, 96 bytes, from column x on, their shadows at s (or none for null); the
// first `skip` of them are left as they are. The mask goes through the integer unit: one bit
// per byte, whole pixels in each 48-bit half. As in CompositeRunSse2 every shadow of a step is
// stored before the picture is read.
VRX_AVX2_INLINE void CompositeStep32(const Avx2Setup& c, const uint8_t* w, const uint8_t* b, uint8_t* d,
                                     uint8_t* s, int skip) {
  uint64_t equal[3];
  for (int k = 0; k < 3; ++k) {
    const __m256i e = _mm256_cmpeq_epi8(Load32(w + 32 * k), Load32(b + 32 * k));
    equal[k] = static_cast<uint32_t>(_mm256_movemask_epi8(e));
  }
  uint64_t lo = PixelBits48(equal[0] | (equal[1] & 0xFFFF) << 32);  // pixels 0 .. 15
  uint64_t hi = PixelBits48(equal[1] >> 16 | equal[2] << 16);       // pixels 16 .. 31
  if (skip > 0) {
    const int bits = 3 * skip;
    lo = bits >= 48 ? 0 : lo & ~((uint64_t{1} << bits) - 1);
    hi = bits <= 48 ? hi : hi & ~((uint64_t{1} << (bits - 48)) - 1);
  }
  if ((lo | hi) == 0) return;
  const bool all = (lo & hi) == kAllPixels48;
  __m256i m[3]{};  // filled for some pixels only
  if (!all) {
    m[0] = ByteMask(static_cast<uint32_t>(lo));
    m[1] = ByteMask(static_cast<uint32_t>(lo >> 32 | hi << 16));
    m[2] = ByteMask(static_cast<uint32_t>(hi >> 16));
  }
  if (s != nullptr) {
    for (int k = 0; k < 3; ++k) {
      const __m256i sv = Load32(s + 32 * k);
      const __m256i nv = Blend32(sv, c.shadeQ[k], c.shadeK);
      Store32(s + 32 * k, all ? nv : _mm256_blendv_epi8(sv, nv, m[k]));
    }
  }
  if (!c.picture) return;
  for (int k = 0; k < 3; ++k) {
    // Read again after the shadow: with depth 0 and the destination also a rendering, the
    // scalar form sees the shadowed pixel.
    const __m256i wv = Load32(w + 32 * k);
    if (all && c.copy) {
      Store32(d + 32 * k, wv);
      continue;
    }
    const __m256i dv = Load32(d + 32 * k);
    const __m256i nv = c.copy ? wv : Blend32(dv, wv, c.pictureK);
    Store32(d + 32 * k, all ? nv : _mm256_blendv_epi8(dv, nv, m[k]));
  }
}

// CompositeStep32 over columns x .. x + 31 of a row, then the step's matte pixels (those of
// the first `skip` columns left out too): the step with the matte read.
VRX_AVX2_INLINE void CompositeStepAt(const Avx2Setup& c, const CompositeRow& row, int x, bool shadowed,
                                     int skip) {
  const uint8_t* w = row.white + 3 * x;
  const uint8_t* b = row.black + 3 * x;
  uint32_t matte = MatteCandidates96(w, b) ? MatteBits(w, b, 32) : 0;
  if (skip > 0) matte &= ~((uint32_t{1} << skip) - 1);  // skip < 32
  CompositeStep32(c, w, b, row.dest + 3 * x, shadowed ? row.shadow + 3 * x : nullptr, skip);
  ApplyMatte(c.setup, row, x, matte, shadowed);
}

// The blend of eight 32-bit pixels, on the bytes `keep` selects.
VRX_AVX2 inline void Shade8(uint8_t* p, __m256i q, __m256i k, __m256i keep) {
  const __m256i v = Load32(p);
  Store32(p, _mm256_blendv_epi8(v, Blend32(v, q, k), keep));
}

}  // namespace

VRX_AVX2 int CompositeRunAvx2(const CompositeSetup& setup, const CompositeRow& row, int x, int end,
                              bool shadowed) {
  if (x >= end || end < 32) return x;
  const Avx2Setup c(setup);
  // The rest as one step ending at `end`; the pixels before x in it are done and are skipped.
  const int at = end - 32;
  if (!setup.matte) {
    // The plain rule alone: the steps as they are, without looking for matte pixels.
    for (; x <= end - 32; x += 32) {
      CompositeStep32(c, row.white + 3 * x, row.black + 3 * x, row.dest + 3 * x,
                      shadowed ? row.shadow + 3 * x : nullptr, 0);
    }
    if (x == end) return end;
    CompositeStep32(c, row.white + 3 * at, row.black + 3 * at, row.dest + 3 * at,
                    shadowed ? row.shadow + 3 * at : nullptr, x - at);
    return end;
  }
  for (; x <= end - 32; x += 32) CompositeStepAt(c, row, x, shadowed, 0);
  if (x == end) return end;
  CompositeStepAt(c, row, at, shadowed, x - at);
  return end;
}

VRX_AVX2 int ShadeRowAvx2(const ShadeSetup& setup, uint8_t* px, int n) {
  if (n < 8) return 0;
  uint32_t q32;
  std::memcpy(&q32, setup.colour, sizeof q32);
  const __m256i q = _mm256_set1_epi32(static_cast<int>(q32));
  const __m256i k = _mm256_set1_epi16(static_cast<short>(setup.factor));
  const __m256i colourBytes = _mm256_set1_epi32(0x00FFFFFF);  // the fourth byte is kept
  int i = 0;
  for (; i <= n - 8; i += 8) Shade8(px + 4 * i, q, k, colourBytes);
  if (i == n) return n;
  // The rest as one step ending at n, its first pixels (done already) kept.
  const int at = n - 8;
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i fresh = _mm256_cmpgt_epi32(lane, _mm256_set1_epi32(i - at - 1));
  Shade8(px + 4 * at, q, k, _mm256_and_si256(colourBytes, fresh));
  return n;
}
#else
int CompositeRunAvx2(const CompositeSetup&, const CompositeRow&, int x, int, bool) { return x; }
int ShadeRowAvx2(const ShadeSetup&, uint8_t*, int) { return 0; }
#endif

// ---- Choosing the kernels ----
namespace {

TKernelSet Widest() {
#if defined(VRX_UTILS_AVX2)
  static const TKernelSet widest = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? ksAvx2 : ksSse2;
  }();
#elif defined(VRX_UTILS_SSE2)
  constexpr TKernelSet widest = ksSse2;
#else
  constexpr TKernelSet widest = ksScalar;
#endif
  return widest;
}

std::atomic<TKernelSet>& Chosen() {
  static std::atomic<TKernelSet> chosen{ksAutomatic};
  return chosen;
}

}  // namespace

bool KernelSetAvailable(TKernelSet set) { return set <= Widest(); }

void SetKernelSet(TKernelSet set) { Chosen().store(KernelSetAvailable(set) ? set : Widest()); }

TKernelSet ActiveKernelSet() {
  const TKernelSet set = Chosen().load(std::memory_order_relaxed);
  return set == ksAutomatic ? Widest() : set;
}

}  // namespace vrx::utils_simd
