// Ring segments drawn at random over what earlier ones left, each scene's picture compared
// with its digest. The digests were taken from the fill that asked every pixel whether the
// segment reaches it and painted at the end; the fill by runs must give the same bytes.
// Scenes vary the ground (white, black), 24 and 32 bits (the fourth bytes at random), clipped
// canvases, boxes partly off the bitmap, one to three rings, thin, wide, reversed and pushed
// out segments, and brushes of the ground's colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

#include "appearance/VRXChartUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"

namespace vrx {
namespace {

// Folds the pixel bytes into one number, row by row from ScanLine(0) down. Each byte is mixed in
// before the multiplication, so its position counts as well as its value. The size of the bitmap
// is not mixed in. Both constants are baked into kDigests: changing either one, or the order of
// the walk, invalidates the whole table.
uint64_t Digest(const TBitmap& bmp) {
  uint64_t h = 1469598103934665603ull;
  // Only the bytes of real pixels are counted, so padding at the end of a row cannot affect the
  // digest. At 32 bits the fourth byte of each pixel is included.
  const size_t bytes = static_cast<size_t>(bmp.Width()) * static_cast<size_t>(bmp.BytesPerPixel());
  for (int y = 0; y < bmp.Height(); ++y) {
    const uint8_t* row = bmp.ScanLine(y);
    // The product wraps modulo 2 to the 64th, which is well defined for unsigned arithmetic.
    for (size_t i = 0; i < bytes; ++i) h = (h ^ row[i]) * 1099511628211ull;
  }
  return h;
}

// Without a record the call leaves the last argument out instead of passing null, so the scenes
// also cover the form of DnutSlice that callers without a record use.
void Slice(TCanvas& c, const TRect& box, double a1, double a2, int rw, TDnutOutlines* outlines) {
  if (outlines != nullptr)
    DnutSlice(c, box, a1, a2, rw, outlines);
  else
    DnutSlice(c, box, a1, a2, rw);
}

// Scene `seed`; with `outlines`, the slices skip the outlines they drew before.
uint64_t DrawScene(uint32_t seed, TDnutOutlines* outlines) {
  // The standard fixes the number sequence of mt19937 for a given seed. The scene depends on how
  // many numbers are drawn and in what order, so adding, removing or moving a single pick changes
  // everything after it and makes the stored digests useless.
  std::mt19937 gen(seed);
  // Gives 0 to n - 1, so n must be positive. A plain remainder is used because the results of the
  // standard distributions differ between library implementations.
  auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<uint32_t>(n)); };
  const TPixelFormat pf = pick(3) == 0 ? pf32bit : pf24bit;
  // Widths run from 80 to 169 and heights from 60 to 149, so the halves used as pick limits below
  // are never zero.
  const int w = 80 + pick(90), h = 60 + pick(90);
  TBitmap bmp(w, h, pf);
  TCanvas& c = *bmp.Canvas();
  const TColor ground = pick(2) == 0 ? clWhite : clBlack;
  c.Pen()->SetStyle(psClear);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(ground);
  c.FillRect(Rect(0, 0, w, h));
  c.Pen()->SetStyle(psSolid);
  // This must follow the ground fill, which could otherwise overwrite these bytes. As the digest
  // covers them, a slice fill that treats the fourth byte differently shows up even where the
  // colours agree. Only 32-bit scenes draw numbers here, one or two for each pixel.
  if (pf == pf32bit)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bmp.ScanLine(y)[4 * x + 3] = static_cast<uint8_t>(pick(3) == 0 ? 0 : gen());
  // The clip is never empty: at a width of 80 the left edge is at most 39 and the right edge at
  // least 41.
  if (pick(5) == 0) c.SelectClipRect(Rect(pick(w / 2), pick(h / 2), w - pick(w / 2), h - pick(h / 2)));
  // White and black are in the list, so a slice can have the colour of the ground. The order of
  // the entries is part of the scenes, and their number must match the pick(9) below.
  constexpr TColor kPalette[] = {clRed, clBlue, clGreen, clYellow, 0x3050E0, 0x20C0E0, clWhite, clBlack, 0x808080};
  // The size can exceed the bitmap: for 100 by 70 it runs from 24 to 133.
  const int size = 24 + pick(std::min(w, h) + 40);
  // The centre of the box falls within the bitmap, but its edges need not. With size 60 and a pick
  // of 10, the left edge is -20 and the right edge 40.
  const int left = pick(w) - size / 2, top = pick(h) - size / 2;
  const int rings = 1 + pick(3);
  // Three times in four the rings share the radius and leave a hole: size 90 with two rings gives
  // 45 / 3 = 15. Otherwise the value is anything from 1 to half the size, and the boxes of later
  // rings can shrink to nothing or turn inside out: size 90, rw 40 and k = 2 inset the box by 80
  // on each side.
  const int rw = pick(4) == 0 ? 1 + pick(std::max(1, size / 2)) : std::max(1, size / 2 / (rings + 1));
  // The start angle has steps of a hundredth, from 0 to 359.99.
  double a = pick(36000) / 100.0;
  // Two to eight slices are drawn for each ring, with no attempt to close the circle, so they may
  // leave a gap or run over earlier ones.
  const int slices = 2 + pick(7);
  for (int k = 0; k < rings; ++k) {
    // The box of each further ring is smaller by rw on every side than that of the ring before.
    const int inset = k * rw;
    for (int s = 0; s < slices; ++s) {
      // A quarter of the sweeps are thin, from 0 to 2.99, zero included. Of the others, about one
      // in 400 is a full 360, and the rest run from 0 to 179.99; a last pick of 9050, for example,
      // gives 90.5.
      const double sweep = pick(4) == 0 ? pick(300) / 100.0 : pick(400) == 0 ? 360 : pick(18000) / 100.0;
      // About one slice in six is moved by -10 to 10 pixels on each axis. The offsets are drawn
      // only for those slices, so this choice also shifts the number sequence.
      const bool pushed = pick(6) == 0;
      const int dx = pushed ? pick(21) - 10 : 0, dy = pushed ? pick(21) - 10 : 0;
      c.Brush()->SetColor(kPalette[pick(9)]);
      // Clear and dotted pens leave the fill to the segment's reach.
      constexpr TPenStyle kPens[] = {psSolid, psSolid, psSolid, psClear, psDot, psDash};
      // Half of the entries are solid, which makes that style as frequent as the other three
      // together.
      c.Pen()->SetStyle(kPens[pick(6)]);
      // The push moves both edges alike, while the inset narrows the box from both sides. With
      // left -20, size 60, dx 5 and inset 15, it runs from 0 to 30.
      const TRect box{left + dx + inset, top + dy + inset, left + size + dx - inset, top + size + dy - inset};
      // About one slice in six gets its angles in falling order. The end angle is not reduced to
      // one turn: a start of 350 with a sweep of 30 is passed as 350 and 380, or as 380 and 350
      // when reversed.
      if (pick(6) == 0)
        Slice(c, box, a + sweep, a, rw, outlines);
      else
        Slice(c, box, a, a + sweep, rw, outlines);
      // The next slice starts where this one ended, so neighbours that are not pushed out share an
      // edge. The angle is not reset between rings either, so an inner ring goes on from where the
      // outer one stopped.
      a += sweep;
      // One subtraction is enough, since the angle was below 360 and the sweep is at most 360: 380
      // becomes 20.
      if (a >= 360) a -= 360;
    }
  }
  // The digest is taken once, after the last ring, so it covers what later slices drew over
  // earlier ones as well.
  return Digest(bmp);
}

// Scene n is DrawScene(kFirstSeed + n).
constexpr uint32_t kFirstSeed = 1000;
// The position is the scene number: the first entry belongs to seed 1000 and the last to seed
// 1399. Both tests compare against this one table, so drawing with a record of outlines has no
// expected values of its own.
constexpr uint64_t kDigests[] = {
    0x9d739776ca7d1446ull,
    0xf5a6fc60f37ad6e2ull,
    0x48f139b1033e9685ull,
    0x3c6468211e8ef467ull,
    0x30842c08bd305760ull,
    0x236c2e2a2a9b8853ull,
    0x8502c2bc69c311a9ull,
    0x9a47b851d2293796ull,
    0x571b50a42be242a3ull,
    0x8c51236580c88963ull,
    0x43b5c74218557011ull,
    0xc92ac433c5b87126ull,
    0x247e63bd77ffb211ull,
    0xf0e4e187cf4c52f4ull,
    0xc4b699e2f8f31d9full,
    0xa13d901b6938a68full,
    0x2fed42cb0853b049ull,
    0xb1428d67976c3276ull,
    0xc7cb1e4d1a51fcd8ull,
    0x0cc6e245e826eee8ull,
    0x1697a1c99c232424ull,
    0x85179474d5e53f49ull,
    0x822ac4e593bd4813ull,
    0x78a17d06654732ecull,
    0x31661ea86804f733ull,
    0x952f7f9c33d1f456ull,
    0x1f17bc771638f722ull,
    0x5a8f294fdcbc3f7cull,
    0x5a83ca8270a0cbc2ull,
    0xd55ed3ef5ec162c3ull,
    0x2aad2586ff7bf853ull,
    0x041a6ab572e1279bull,
    0xfff6b01c06f58822ull,
    0x5b6d21a488129df3ull,
    0xf6e4c9c4b04df0eaull,
    0x572f871a4832174full,
    0x8c36a6ea30f90c9aull,
    0xb12b351dcd539ca7ull,
    0x5f21d792975a4fb8ull,
    0xfa86fc29fea7861aull,
    0x91db67eec9c12fe6ull,
    0x3be8ba95553aed99ull,
    0xa8d6000a4a19058dull,
    0x29a8a53f6ab02a41ull,
    0x6fa8cdfa6bacf9f4ull,
    0x3d51b6d75e8eac83ull,
    0x217f2ba99d79ac91ull,
    0x530624e663c7572full,
    0x8596fea81b7f88abull,
    0x63d91dce4680207dull,
    0xd3449d633fb33c0aull,
    0x9a7d4f159d611467ull,
    0x45fdc15ace3211c8ull,
    0xf316edee0ab0353dull,
    0x9a61c930bb6a13deull,
    0xe4bf7562f9fbab6cull,
    0x9bda883aa3b62f03ull,
    0xec0e1bb8e6f20c92ull,
    0xa846eeb3ea3d522dull,
    0x494657519f895700ull,
    0x7c3ccc33c5a94b4bull,
    0x91531b230de405beull,
    0x8f1c59bf1ee5f6f9ull,
    0x2dd8d734b8cf460full,
    0x1e50cd5ce9162603ull,
    0x686df4efff181385ull,
    0xc231d4565ec8b873ull,
    0x3098d3027f76a7d3ull,
    0x0fa80c4400d42c52ull,
    0x543fd632a3d1b4d9ull,
    0x330be926f767f7adull,
    0x1bd7ce155cc9ab99ull,
    0xa3db11d5f3ba1d77ull,
    0x5b4aebfe49f50f29ull,
    0x9919bdeae4a1e46aull,
    0x8734ee40e01c9b74ull,
    0xef7eee3740a15125ull,
    0x59af1ea5fcae89daull,
    0xf0a2aea8979ed375ull,
    0x6892178f948861bbull,
    0x9e09d1b5f57738f3ull,
    0x0cce147fc4047f77ull,
    0xa095237e2bc9d698ull,
    0xba43f549a9feb1ecull,
    0xc52a5d29aae754ecull,
    0xb9904e958e6f4453ull,
    0x44e9d4527be80983ull,
    0xc3597e8e6f06cf6bull,
    0x17fea0ceeb40f530ull,
    0xf9502c8bb3f5ada0ull,
    0x2270452c314a95e0ull,
    0xf65a12eece72e2ccull,
    0x07182e09469a9e79ull,
    0xf38f79b17fcc387aull,
    0x60622743ed34c540ull,
    0x20e65edcf4354df3ull,
    0xd8039d8d4caa11d7ull,
    0x19f13c700869bdc7ull,
    0x169a2d6282a600d9ull,
    0x6bca32f309e0bbacull,
    0xa2cb776c2476cd9eull,
    0x4807458af8e1b567ull,
    0xbe852d76dfc89177ull,
    0x65f71dd483f47dc1ull,
    0x41e1813ad0a464dfull,
    0xb9ad5d4dda81f5e9ull,
    0xfeb3d24dfee13c4dull,
    0xcf6d066561e186e5ull,
    0xaa51789c387cfc3bull,
    0xf3fd749d0197d0b9ull,
    0x24fcdb7658c3545dull,
    0x311a8005133a0201ull,
    0xb08690ca628fa97eull,
    0xae6a674eb5ab736bull,
    0x37016c2a006fb1b4ull,
    0x2680802dad752ce8ull,
    0x1174153955e201d8ull,
    0x7a56e60b34b7d420ull,
    0x42fbb3d703d64b53ull,
    0x0cad4390f689adfbull,
    0xb74a4e87d642337eull,
    0x997b288c749188adull,
    0x3db7f0ba23958dcdull,
    0xb07f82d6693e34beull,
    0x7bf9ff00acf19e84ull,
    0xd7e642ee30ef7465ull,
    0x4abbf253e1ba55a7ull,
    0x7ee98c5f5dffd02cull,
    0xd7950230f0c6f224ull,
    0x062dc85ddfdf4405ull,
    0x4f1fec87d7dfca94ull,
    0x1564ac49072b7b0aull,
    0x56ee7d2f9e88c5c9ull,
    0x1da036483aa599a1ull,
    0x2d4263959876f1b3ull,
    0x540d6de99c5c90d2ull,
    0x416025070aea4611ull,
    0x6ef1d829c1ec6c93ull,
    0xc1b0c11fc50bfaebull,
    0xf0de82ce5050f955ull,
    0x92a9c32e047646beull,
    0x4bbb26df9b4cb453ull,
    0xd541c097048c07aaull,
    0xb0a4a090ff78f1e4ull,
    0x47c27a54fe8955e9ull,
    0x10e035ea0792d121ull,
    0x2dbfb44d4c46c661ull,
    0x52c4cd29ad47253bull,
    0x599f4a3c4ec8c887ull,
    0x559009ab8cb098b0ull,
    0x52cb2501d68443d8ull,
    0x274a876dd786029eull,
    0x61d98d1a3e9406d0ull,
    0x289a7252d5884f8bull,
    0xdade2465f14e8864ull,
    0x903a2eecd75032b0ull,
    0x9f707b207efe0e20ull,
    0xc02d843a32886d96ull,
    0xdbf6d2111de33d20ull,
    0x30f314cc322f4e69ull,
    0x15a310f5b5bf6d1full,
    0x6bc40349563f6607ull,
    0xfff2ce5b94bb0c16ull,
    0x4c620543cd1b1c85ull,
    0xab4f9823d20c1c5aull,
    0x7f0ec3945b2a8c87ull,
    0x8f2187776a673ed6ull,
    0x6b6a0b7f12ec4655ull,
    0xbd443e79ef400aa9ull,
    0x9a055de40048f200ull,
    0x73d286728cf7679cull,
    0xe827b711963f3a4dull,
    0x158bcb69aa10b062ull,
    0xe969646b3f5a4c95ull,
    0x6b340eb9316625ffull,
    0xcd11a4869f38058aull,
    0x6d67b73b83aeb5fdull,
    0xaf2b0401849e2fc5ull,
    0x6211ce0d82655130ull,
    0x2125aa7cb5dff87bull,
    0x6d6fb5e40ac73f87ull,
    0x39c18b8725f27041ull,
    0x97ef989c2ac9531cull,
    0x5e145c0ad482a87eull,
    0x53178bdf51e94a64ull,
    0x3e4bb3f8b5a62d4eull,
    0x53d5057f02af3813ull,
    0xee74b007ca1e6588ull,
    0x5e9b1c243ce659adull,
    0xfb2a4d80cf646f34ull,
    0x7205611030514ec2ull,
    0x85f41d2600774039ull,
    0xfb29b4a4821844a9ull,
    0x79324b9a1b56be71ull,
    0x8fac24c6f176cb6full,
    0x0e7c922f1471744eull,
    0x31c6817a0d4d6480ull,
    0x68a9be8270f662a3ull,
    0x05d2ed5f2d5d3b88ull,
    0x4f0541bed6d0f3ffull,
    0xde72e07ccc83f7d0ull,
    0xf6d4f9b6c08c57b3ull,
    0x05bda4efa4c0ed7dull,
    0x1423d0d86a6c35d1ull,
    0x6e3e4b3be3f61232ull,
    0x635f51fd9dc7cd53ull,
    0xbd298241d149c4a9ull,
    0xacc6db0c32896c8cull,
    0xea184c2bcac0ee85ull,
    0xcb718c189b626722ull,
    0xdb68c1f31da78b5dull,
    0x51fae417ff7c1e55ull,
    0x6cd98e1b49182777ull,
    0x9c8792ab1f859591ull,
    0xacfa99d9deb6aa4aull,
    0x97eae1b5f4ac4c42ull,
    0xe458a0979d41b56bull,
    0xa7445687a223bbd2ull,
    0x113cc6c147260b7full,
    0xa16b4402548cdb53ull,
    0x391a8d05c97aefd1ull,
    0x43b90a5f010deb85ull,
    0xd637404b5d2c11a6ull,
    0x53ecee8737473d7bull,
    0x4eab7101a0d32835ull,
    0x14b680429475d1e7ull,
    0xd6f75fbce6700e4bull,
    0x5791631dd17625cbull,
    0x9245af68358c4d74ull,
    0x8af49df603b05dfdull,
    0xefd17da88bb84913ull,
    0x53281b7c1ea35c16ull,
    0xc10e341261cf79bbull,
    0x8b7e285deca3ac82ull,
    0x9160c11c5f24b904ull,
    0x62c1c180fc20d2ecull,
    0x0867926dcb88e2ddull,
    0x93360a47a84e1f99ull,
    0x7e3beccb43307cd0ull,
    0x53794d7a790a241bull,
    0x2a49703c30d9db03ull,
    0xffc09c04840eca15ull,
    0x1fa7e3ff324e67a7ull,
    0x1c1f64f1e4c27366ull,
    0x3ea178ca327a2137ull,
    0xc4011c809cbe63ecull,
    0x84dfa8536d40d6f9ull,
    0x38ea5b32f3b5e44aull,
    0x47c590fedde47535ull,
    0xd14ffc5e094a4a13ull,
    0x11266564e291b9feull,
    0xc4d8b2fbb8c6ecfbull,
    0xc15c408fb92ec93aull,
    0xade4e656585d3933ull,
    0x0f366392cada98c3ull,
    0xa21c17ef2238ad2dull,
    0x4e4ca998e9769403ull,
    0xbb49481333216e74ull,
    0x6727c09ad1c96561ull,
    0x1e264a62bdeabb99ull,
    0x340fe4e619bf8ba6ull,
    0x0c9c203fe1ecdda7ull,
    0xf03990da12aa6bafull,
    0xf35c7a81f6f942feull,
    0x22554b547b91012cull,
    0xc3c881a2990d8eadull,
    0xd3cb6b5f4faf37c2ull,
    0xc7d8f7a56a040507ull,
    0x4be3a1173365ac4bull,
    0xb3071e270d2685c0ull,
    0x2c8cfb7c0b6bcf35ull,
    0xab2d46aeddb54255ull,
    0xe44de120ef24e323ull,
    0x10456b9b36b16835ull,
    0x03bcafadb8a56bc9ull,
    0xfa08506ed85be67aull,
    0xb72857a657a69ffcull,
    0x0a65957076d325b9ull,
    0xc1d1fd44c8d28f8cull,
    0x1af14f217211742aull,
    0xaf116dc310b45f68ull,
    0xc9baa33700d4aeb4ull,
    0x42d256403cd8ebffull,
    0x1feb888d73a97505ull,
    0x5e0834d0fcb8ca09ull,
    0xa0bf0177a2beb523ull,
    0xe5c2aef7cec73feeull,
    0xc0aec62257751411ull,
    0xfae7f90be0572358ull,
    0xb46141b2bbf0002full,
    0xffdb4824ce01eb8eull,
    0x696621e9b9133f45ull,
    0x94f19a244ffdbb40ull,
    0xd4d5e1c3998cd3eeull,
    0x25d0b5542a257624ull,
    0x184b4fd7d8b65b63ull,
    0x7aec251373a5392aull,
    0x62ac4469e204ae32ull,
    0xcc38950cc4b54bf4ull,
    0x9a8a0b7ec6d81815ull,
    0x6709af7a6a39d732ull,
    0xc1f028717281e051ull,
    0xde8c5f583fe8f746ull,
    0x56c4369d964da1f0ull,
    0xbfd44a18b832b633ull,
    0x0a3a58ddcb53ed4eull,
    0x1963d4a2a26d1a8full,
    0xcbd8e18bdf4e79d2ull,
    0xb9c49bd4dbf66fa5ull,
    0x1365f83c15b5e5d6ull,
    0x74792c29ed58286aull,
    0x70003f54c45044c3ull,
    0x62a67724a6845195ull,
    0x4471fb8032a1b134ull,
    0x9dea1d3b1249cc7dull,
    0xd0456f4075e3e937ull,
    0x9fd9f55c310e6510ull,
    0x48bd5906f7e87a9dull,
    0x2abc3f54a99ab3ebull,
    0xe2a894edd8a09fc1ull,
    0xa3a82d5ebc15fd6bull,
    0xa13b73249a493511ull,
    0xfc6173f51a8f7f20ull,
    0xb3d20287b12030ccull,
    0x08c1c690645019e2ull,
    0x6461a6d001ff998eull,
    0x1256141d104eb5d0ull,
    0x9f951031d0562c0eull,
    0x38f9161d1294a477ull,
    0x448973fc3b8ff168ull,
    0xe868add8c3922cadull,
    0xac857f52b278f6c3ull,
    0x41a6e0d66cd2423aull,
    0x26ff2e1cb4618b06ull,
    0x4507580df67460b8ull,
    0xdfbd45a36ebe204aull,
    0xe023deb84927556dull,
    0x7ccb74135f513a42ull,
    0x3b9499decd44e78bull,
    0xb1d2a116b629e3beull,
    0x7af1a6cdebbd24e7ull,
    0x048def91e142268full,
    0x7bcd691e980bd581ull,
    0xf4da820cb8b98f6dull,
    0x55c40c221e456677ull,
    0xd48fff386b4ad2edull,
    0x0e6f99b1f20a729cull,
    0x22fbfd7a55a1f6adull,
    0x7c48d457de98bf28ull,
    0xc5c51bde27d3fc67ull,
    0x6820cacec0f0d303ull,
    0x22803f9b0c4a9d27ull,
    0x2ee2fe0bdaba2d7cull,
    0xa168f323593957c3ull,
    0xa12badef62a52adbull,
    0xf79b23e9347bb09full,
    0x74c1b3cfaabd8ee8ull,
    0x638dc79a9c85699dull,
    0xb311ac0d7c742150ull,
    0xa8d00ed88782b090ull,
    0xb2ca94ebfcd64b45ull,
    0x147844e52662adc6ull,
    0x1c18b442fc86baeeull,
    0x24ebb215fd0029f3ull,
    0x0346d61ce5e426bcull,
    0x5050145d392aa0b3ull,
    0xae6a9d1f7885db60ull,
    0xc0b8823cbcd575bcull,
    0x4d72a670cdf63540ull,
    0x2f4b679bbe159d28ull,
    0x0ff27bf536a6f63bull,
    0x78fbe4206fba85e2ull,
    0xdfeaf376f30299e3ull,
    0x0140a8316d2bbe00ull,
    0xa7e174a0e435634dull,
    0x921e164749d291a7ull,
    0x4de1663289818f3full,
    0xa696041025c34f7aull,
    0x45a15cc9d05408b0ull,
    0x550ca506517b4323ull,
    0x6057ac2aa4907099ull,
    0xc9c25692a850cb65ull,
    0x2ebed7f1a204a962ull,
    0x4d7183066bdd5c81ull,
    0x347ae3d47c7056e3ull,
    0x45cd40966100d65full,
    0x27c07cd8c0f80c0bull,
    0x411ba77f67fea43bull,
    0xa38efce9e046ed44ull,
    0x9d2c1bcc1ee412a3ull,
    0xa8476ecf5ad8a094ull,
    0xf44a83a35543c3b2ull,
    0xe8a98f72b290b619ull,
    0x86f4b52ffe280960ull,
    0xb703ab9bfcd44f60ull,
    0x1234a0918a257923ull,
    0xaca18469cb30c696ull,
    0x1407688452de02c1ull,
    0x840d60ce6a512b34ull,
    0x4fefebcab1e7aed3ull,
};

// Draws every scene even after a mismatch and collects the digests as source text in the layout of
// kDigests. One run thus names all the scenes that differ and yields a complete table. New values
// belong in the table only when the change in the pictures is intended.
void ExpectDigests(bool withRecord) {
  // This has to grow together with kDigests; a scene without an entry is counted as wrong.
  constexpr size_t kScenes = 400;
  std::string actual;
  int wrong = 0;
  for (size_t n = 0; n < kScenes; ++n) {
    // Each scene needs a fresh record. Slices skip outlines the record already holds, so one
    // carried over from another bitmap could leave out outlines that were never drawn on this one.
    TDnutOutlines outlines;
    const uint64_t d = DrawScene(kFirstSeed + static_cast<uint32_t>(n), withRecord ? &outlines : nullptr);
    // A line takes 28 bytes with its terminator: four blanks, 18 for the number, three for the
    // suffix, a comma, the line break and the zero.
    char line[40];
    // The cast matches the ll in the format, since uint64_t is plain unsigned long on some
    // platforms. Padding to 16 digits keeps leading zeros, as in 0x062dc85ddfdf4405.
    std::snprintf(line, sizeof line, "    0x%016llxull,\n", static_cast<unsigned long long>(d));
    actual += line;
    // The size test comes first, so that a scene beyond the table never reads past its end.
    if (n >= std::size(kDigests) || kDigests[n] != d) {
      ++wrong;
      // This failure does not end the function, so the loop goes on to the remaining scenes. Scene
      // 5, for example, is reported with seed 1005, which is enough to draw it again alone.
      ADD_FAILURE() << "scene " << n << " (seed " << kFirstSeed + n << ")";
    }
  }
  // The printed table holds the matching scenes too, so it can stand in for the whole body of
  // kDigests. A passing run prints nothing.
  if (wrong > 0) std::printf("digests of this build:\n%s", actual.c_str());
}

// This run passes no record. If it succeeds while the next test fails, the difference comes from
// the skipping of outlines and not from the fill.
TEST(DnutSliceScenes, SameBytesAsThePixelByPixelFill) { ExpectDigests(false); }

// Skipping the outlines a slice before drew changes no byte either.
TEST(DnutSliceScenes, SameBytesWithTheOutlinesDrawnOnce) { ExpectDigests(true); }

}  // namespace
}  // namespace vrx
