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

uint64_t Digest(const TBitmap& bmp) {
  uint64_t h = 1469598103934665603ull;
  const size_t bytes = static_cast<size_t>(bmp.Width()) * static_cast<size_t>(bmp.BytesPerPixel());
  for (int y = 0; y < bmp.Height(); ++y) {
    const uint8_t* row = bmp.ScanLine(y);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ row[i]) * 1099511628211ull;
  }
  return h;
}

uint64_t DrawScene(uint32_t seed) {
  std::mt19937 gen(seed);
  auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<uint32_t>(n)); };
  const TPixelFormat pf = pick(3) == 0 ? pf32bit : pf24bit;
  const int w = 80 + pick(90), h = 60 + pick(90);
  TBitmap bmp(w, h, pf);
  TCanvas& c = *bmp.Canvas();
  const TColor ground = pick(2) == 0 ? clWhite : clBlack;
  c.Pen()->SetStyle(psClear);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(ground);
  c.FillRect(Rect(0, 0, w, h));
  c.Pen()->SetStyle(psSolid);
  if (pf == pf32bit)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bmp.ScanLine(y)[4 * x + 3] = static_cast<uint8_t>(pick(3) == 0 ? 0 : gen());
  if (pick(5) == 0) c.SelectClipRect(Rect(pick(w / 2), pick(h / 2), w - pick(w / 2), h - pick(h / 2)));
  constexpr TColor kPalette[] = {clRed, clBlue, clGreen, clYellow, 0x3050E0, 0x20C0E0, clWhite, clBlack, 0x808080};
  const int size = 24 + pick(std::min(w, h) + 40);
  const int left = pick(w) - size / 2, top = pick(h) - size / 2;
  const int rings = 1 + pick(3);
  const int rw = pick(4) == 0 ? 1 + pick(std::max(1, size / 2)) : std::max(1, size / 2 / (rings + 1));
  double a = pick(36000) / 100.0;
  const int slices = 2 + pick(7);
  for (int k = 0; k < rings; ++k) {
    const int inset = k * rw;
    for (int s = 0; s < slices; ++s) {
      const double sweep = pick(4) == 0 ? pick(300) / 100.0 : pick(400) == 0 ? 360 : pick(18000) / 100.0;
      const bool pushed = pick(6) == 0;
      const int dx = pushed ? pick(21) - 10 : 0, dy = pushed ? pick(21) - 10 : 0;
      c.Brush()->SetColor(kPalette[pick(9)]);
      const TRect box{left + dx + inset, top + dy + inset, left + size + dx - inset, top + size + dy - inset};
      if (pick(6) == 0)
        DnutSlice(c, box, a + sweep, a, rw);
      else
        DnutSlice(c, box, a, a + sweep, rw);
      a += sweep;
      if (a >= 360) a -= 360;
    }
  }
  return Digest(bmp);
}

// Scene n is DrawScene(kFirstSeed + n).
constexpr uint32_t kFirstSeed = 1000;
constexpr uint64_t kDigests[] = {
    0xfc360bc23bc57c87ull,
    0xe9a2c8c99ec54762ull,
    0x04b7d2a8c9705d9eull,
    0x5b7939b0b1cb8268ull,
    0x59777d07d445cc2cull,
    0x7076e2c6790e50e1ull,
    0x8502c2bc69c311a9ull,
    0x9ec6a455c92cd95eull,
    0xaaa1307a429a6f28ull,
    0xf90a25e0645116c6ull,
    0x039ddebf9436e9daull,
    0xa909ced96d3d6983ull,
    0xb9049f245b8facd5ull,
    0x1763419ede8fc819ull,
    0xd82de2eb2800a70bull,
    0x51b4a2bc83911d90ull,
    0x41253978a44aebb9ull,
    0xa116c6f3d9276bb3ull,
    0xf0d039a6944bcd35ull,
    0x9d8701eff3d75a95ull,
    0xcd1039b1533d8254ull,
    0x53175e73da2a314dull,
    0xc56c115c859eb4e3ull,
    0x7c561b8edd6c2e51ull,
    0x31661ea86804f733ull,
    0x70565fa16e96052bull,
    0x92ea4c6952b11e13ull,
    0x269643592ae13703ull,
    0x5a83ca8270a0cbc2ull,
    0x270177bb14124e03ull,
    0xe41921610d6516deull,
    0x80e958e4a0f7f5a7ull,
    0x90dc7242887f1fa3ull,
    0xd9913c8ee9e47ed3ull,
    0xd6c56d1a040955efull,
    0xcd7afe5075d8ec5bull,
    0x736ddd877ba6d1b6ull,
    0xebc4615facf9cb47ull,
    0x5c0c074a6af5b922ull,
    0x0762e6b850499ef3ull,
    0x9d6a8d1e8639cef2ull,
    0x936177e74cef6a38ull,
    0xd95ef496ccbc5264ull,
    0x7909c0ac35bf3831ull,
    0xe3092aba9238c33dull,
    0x116847a98b797de3ull,
    0x75063223b040c72full,
    0x08ac39d58280c008ull,
    0x8bcf2241f304462bull,
    0x400ea659c99d9ef2ull,
    0x95103f21901709b3ull,
    0xb047ea6fde4eb787ull,
    0xbd90ff68f4dbb35dull,
    0x4857467c6675362full,
    0x3f914151c89509b6ull,
    0xcae5bcd98f156104ull,
    0x10048badad8cea53ull,
    0xad4c18a7c39ffd55ull,
    0x153b3119aa5d8d20ull,
    0xace1c925cee48aeeull,
    0xbb7cc1d242d0c22bull,
    0xe5332b83eab0303dull,
    0xa04ef34e5ebca072ull,
    0xb6967c6e63e1a3bdull,
    0xcb881d1438dcbcbeull,
    0x85ce9c5f05266045ull,
    0xd1c4dd7911f97d18ull,
    0x01db676934eb4433ull,
    0x75866ce30458c7c7ull,
    0x543fd632a3d1b4d9ull,
    0x16dcc1bfeebf76d9ull,
    0xa24c0f6d1e8d7d2full,
    0x79b9c34e740ec597ull,
    0x102dc07bcf425879ull,
    0x0f5cafe41b04f1aaull,
    0xec1f7e01bc1aa076ull,
    0x48841eaf85fe9537ull,
    0x0137ee374c96730bull,
    0xe4202511e38943c9ull,
    0x4b973349e343558aull,
    0x3791d6001efda5efull,
    0x08e9e0d505365610ull,
    0xe9919a312b4628c3ull,
    0xba43f549a9feb1ecull,
    0x4c7bdc02c41ce38bull,
    0x0b662d9003dfc721ull,
    0x0a1474cff0ba8df5ull,
    0xe2c3782cbf2dd7d9ull,
    0xefde959ffcb9b6a3ull,
    0x094c9c4f6a9bd043ull,
    0x108a63fd929e5143ull,
    0xbb2de2ae54289086ull,
    0xdb7e5695f049ab2dull,
    0x519d1709861c4351ull,
    0x7d64b609a4df0cc7ull,
    0xb9edb1fac2491405ull,
    0xc65e61664d538883ull,
    0x249fd0024bf937b7ull,
    0xfd8f6dc53dbbdac7ull,
    0xc19664110c16812cull,
    0x0e053f6563679fd0ull,
    0x7b07844358cbfb88ull,
    0x3a2fdaa1ca51455bull,
    0xbce286b4656ab8e1ull,
    0x2dfaca16d7cdbf28ull,
    0x501e9de1f542d87full,
    0xa204b38af15ef6c3ull,
    0x2a6c72d762f9188full,
    0x5066baeb1e27a8afull,
    0x7fdd1d7d1f16ed77ull,
    0xa0d91b5a965da2e1ull,
    0x11b4c119cc613f01ull,
    0x67db69482773531eull,
    0x1a4c460d17448c8bull,
    0x0dc87b653f72da25ull,
    0x3c7fd14614af58cfull,
    0x79aa7f8634f52b23ull,
    0xdfaad7bacd1b3b49ull,
    0xbba5cb11a05edb3full,
    0x0cad4390f689adfbull,
    0x7b6642ba810d8c4eull,
    0x0740f3c15a788a08ull,
    0x3db91ee79e220107ull,
    0xcaa829eef1049bd8ull,
    0x0dbfb8969e24aec5ull,
    0x4902277c5aaa7051ull,
    0x4c0bdb58e6842922ull,
    0x5983b74036cdc872ull,
    0xe8a0c9705e161834ull,
    0xef2b2c6c4c9dfc17ull,
    0x87df8a44b5de47f7ull,
    0xf2fa5872d3c80f38ull,
    0xba6d33eca9738938ull,
    0x494f3d7427288cbdull,
    0xd2269556f9222033ull,
    0xae872895492886a0ull,
    0x0d35491f18a6e791ull,
    0xce5e19508b9fd53dull,
    0xc89a2981bc18c931ull,
    0xb310b16d0abd9420ull,
    0x64a1d43c1fbba398ull,
    0x3a94b74271ea608full,
    0x9257220e3b015c14ull,
    0xc50a43525b7de0f7ull,
    0x8c3230824d83b1f9ull,
    0xa0389e0e0c93b2e1ull,
    0x4d6a0cd8439a6d36ull,
    0x7e4ffda04175d693ull,
    0xd2717159d0b13bf3ull,
    0xa67ea5ef4f3d167bull,
    0x6ca2511ee67fffbbull,
    0x3a512469f9fc9d16ull,
    0xc58e289693cb4e4bull,
    0xc6cbcc09cbae7e7bull,
    0xf74628f3f71cd5baull,
    0x46946333ec59b54cull,
    0x8f95483edcecb6a1ull,
    0xc02d843a32886d96ull,
    0x8c71c34eed0baaf2ull,
    0xa29979ab0798a5a0ull,
    0x6de9441312d8193aull,
    0x95bef6b78737bb52ull,
    0x467b054b11d9d832ull,
    0xd0a127f902bdea73ull,
    0x49889f84b8fdd885ull,
    0x6afa3fc5188a3d8eull,
    0x573b24055b6692ecull,
    0xc0e32ad4d7e9b718ull,
    0xbd443e79ef400aa9ull,
    0x49542e0ef326ef0full,
    0x7a50861e282b846eull,
    0x3940d7ed81727813ull,
    0x932fe8977d45ac22ull,
    0x0e69e6e45b2962f1ull,
    0xbdb10bd460ab5db4ull,
    0x4b3bb669632c6dc2ull,
    0x03fab30d578029c0ull,
    0x9aea279b310be891ull,
    0x3b5cd55fb0d7a431ull,
    0xa4e82d9f952a4d48ull,
    0x31f691b2c972fcdbull,
    0xe5d0806ce3fb593full,
    0x89be461de14af5e9ull,
    0x9ae6d32c765b8a6cull,
    0x574582fccf2d27d7ull,
    0x27c1239f53d58944ull,
    0x20353f7ba53d219eull,
    0x2aca68b1a2dc9105ull,
    0xbfcce3451394e2e8ull,
    0x3290b2ad25277a34ull,
    0xa0454c751c8f7431ull,
    0x08fb379227c3e1eeull,
    0xf426e6d7b6a1a2a9ull,
    0x335ae670b3217a9bull,
    0x985f69f4e6f03f61ull,
    0x2267fb57d49ae3a7ull,
    0xed554297366910a2ull,
    0xfc2443062a1d59baull,
    0xc3f333c00371ee26ull,
    0x24ab398eb2662670ull,
    0xccf1c2507e34f459ull,
    0x688b0d703322ba63ull,
    0x88df7e37be44c5e6ull,
    0xf1be40c72d6fdb1eull,
    0xb90948897345d479ull,
    0x8149945e9bed0d83ull,
    0x1a95222ab2878488ull,
    0x12b7489d38221c36ull,
    0x32c46fab79b8030dull,
    0x8c43c0fce4c0b760ull,
    0x3cee715234fdea64ull,
    0xa9879b819aed674cull,
    0x31817c32c24afcdeull,
    0x8f8dc6418fbcb285ull,
    0x5bdc5131a4205bf2ull,
    0xf9a4d4a027374cc4ull,
    0x9cadf4307439f4c6ull,
    0xc0066df14b9daa72ull,
    0x0213d8eab528c91full,
    0xc27b5d7cd9608153ull,
    0xac2c1a06aa93014full,
    0x89fe334dc64f731eull,
    0xd141398cf92d40ceull,
    0x4167827fe872f87eull,
    0x085f25b3c26d615cull,
    0xcc880ed9fe10003dull,
    0xd6f75fbce6700e4bull,
    0x0057807bde8e4af8ull,
    0x10d6d5d6bef10e03ull,
    0x70420ccfeb43ec89ull,
    0x3ba28a649f9eaf63ull,
    0x3bc5d8eca4599518ull,
    0x93121b486d358e4dull,
    0x6ecd4a0035185ad0ull,
    0xa14657272d9eff69ull,
    0x4ecdfcb49b5a20c4ull,
    0x72000cc2b1f8aeb9ull,
    0x7e7f26ec1b8d520cull,
    0xdce9e149a336cab5ull,
    0xb90d5b4a973548cbull,
    0xda2a8204ec4c1503ull,
    0x3f038e7b2040fcfeull,
    0x1d8a5af6522c3915ull,
    0x06b1fdcc5753c923ull,
    0xda326da01a44803bull,
    0xc1880d11df29266dull,
    0x48436d9c51bc43b8ull,
    0xd4d480a151ba133aull,
    0x69fa3f195668e6d3ull,
    0xf297605f0d08176cull,
    0xbd854b324f75247full,
    0x00f1c817321705edull,
    0xa4d16839212c8e49ull,
    0x0845b1037de69d13ull,
    0xb9d165b0d7a7539aull,
    0xd5895ef39b1d7d84ull,
    0x923d44d0a23b21f4ull,
    0x17a01d3a95e0dc4full,
    0x1039e1bcfba9e3ecull,
    0xbc5d66d1e29ea0deull,
    0x00a51bd359ec9f9dull,
    0xee44dda7f12100f9ull,
    0x9949829daff07e69ull,
    0x4ee43aaa2e0828f4ull,
    0x7652cc50aa4b3066ull,
    0x63e9f683d5f46586ull,
    0x9f1a96582a4cff19ull,
    0xa897b9e9a5ad4796ull,
    0x47f84fb2beb1ebd2ull,
    0x8f0aa86aea29e2fdull,
    0x728c7bf631dc7345ull,
    0x3a04a9607abbf05cull,
    0x92b6ff47410963d7ull,
    0x7ce524f812156b88ull,
    0x03bcafadb8a56bc9ull,
    0xf2cae8e4bc0b1921ull,
    0x8757c5794df2b90aull,
    0x714eb247460b8dc8ull,
    0x096b8d9bffcd90f1ull,
    0x14d318366a557bddull,
    0xcbcd328e281da126ull,
    0x1f59e123c56419f4ull,
    0x3d777ae96081b62full,
    0x3dd1ae8f57029738ull,
    0x4729ad055eaef5adull,
    0xdc6878fa689f4893ull,
    0x568079ed36c4c7cdull,
    0x9bb318cbf23b459full,
    0x0f5de3a9b69e56f3ull,
    0x813a589b80f9c687ull,
    0xe409731e7d4073c5ull,
    0x5b105b77821e0408ull,
    0x8bd34d5fdbb09d21ull,
    0x0beb0d5d8099a10full,
    0x6cd1b867b0322569ull,
    0x0ae8f16ec262f631ull,
    0x052fe6cbe7e24a11ull,
    0x9294bb7b4c704ad2ull,
    0xf8ce85d995efdd8dull,
    0xb112311265f7e844ull,
    0x5f20c7663803d6d3ull,
    0x230b40682104537bull,
    0x84ca31e06991d809ull,
    0x01076b590b99ebc4ull,
    0x3fa8764616bfb779ull,
    0xe49df75acaeaadedull,
    0x01006e31ee7bb9a4ull,
    0x9d83100e57afc230ull,
    0xd983e8934f84ab7dull,
    0x7153bc0c22916e00ull,
    0x55748f851a54487bull,
    0xd059a7ae8ad9769bull,
    0xc0c10c4e79307e79ull,
    0x7a25ba4b794d9a0aull,
    0xe7cd6b4d7a7afa65ull,
    0x8f970e4d9b20c59cull,
    0xbdf4579d71136670ull,
    0x20781e54108a7720ull,
    0x96fd563c40ce7b1full,
    0xef0bdb93ab6d1ad4ull,
    0xf24faa0878064895ull,
    0x80c06f03f68e07dbull,
    0x0aa0598ed088f54dull,
    0x09fc7713bd21ce15ull,
    0x730d985dca9f8a56ull,
    0xe5ecb8c1222754c9ull,
    0xe0d37e045e5e6355ull,
    0x9e45b3bed436211bull,
    0x82bb60aba6b76ad9ull,
    0x8a30943270f21a94ull,
    0x14b94ff7e9d74c83ull,
    0xd4e98ee4a1231b43ull,
    0xb6ad163c79d20898ull,
    0x5c32c50c33a03735ull,
    0x29d3347e333d8109ull,
    0x15e1c4706d7a45abull,
    0xc368637c64d2312eull,
    0x07ed82e2b7862cb7ull,
    0xc90631d84c8dd862ull,
    0x180ad7f89dc106ccull,
    0x53ab8c317260ad85ull,
    0xb336386c31c6eabeull,
    0x6940e3e1c242ec85ull,
    0x3af2cd21159c109cull,
    0x3367ec4c79f099d7ull,
    0x764b7d5f3bd76573ull,
    0x79e014e93b3b3f37ull,
    0xe52fc27a41adacacull,
    0x9bf70b946e5bda7bull,
    0x3ad948fee4afdb53ull,
    0xc48d4f94a52a6b3cull,
    0x5182ca6ee4011545ull,
    0x9f62f7b0909d4d75ull,
    0x95069dba29202a43ull,
    0x8de97dfdf83f181cull,
    0x95d0e43b88ee7023ull,
    0xb83fc1cda33a4b92ull,
    0x6cc33f72c1cf2702ull,
    0xe3f6c91280973727ull,
    0x84e0cf2c114486eaull,
    0xc24db6b769d9be1eull,
    0xcf78d270f6911cfcull,
    0x4d6d81b8fb436f49ull,
    0x86073f1ef56b973dull,
    0x2423a7bb656a6149ull,
    0xab777ec6b48182b3ull,
    0xde8d525e5b823158ull,
    0xe61207be7e860a78ull,
    0x7c978c9e8161a73full,
    0x012b3643389972f8ull,
    0xf7fbdb3b9c75273dull,
    0x3f7fda43f7757c45ull,
    0x6b037031e1107f05ull,
    0x2be3108cccf207b8ull,
    0xafe6258a4acf54fbull,
    0xa15bb8950593a1c4ull,
    0x2efe7167348fabc3ull,
    0x984f5614af570652ull,
    0x2ad29387b5d5f323ull,
    0xb03191aac2bd3794ull,
    0xc973fbd70f3640a2ull,
    0x8ad3400852298f33ull,
    0x45e267ed22978902ull,
    0x51f6d47c6784a154ull,
    0x347ae3d47c7056e3ull,
    0xbc9eee30234dcc4bull,
    0xb17f93c67aade3d1ull,
    0x0c57e49e3eac7582ull,
    0x494b83d2a02c4c4bull,
    0x6ebb6e3df6479419ull,
    0x3dbbbdd99ed79bd1ull,
    0x5ff7227d85a91206ull,
    0xaacc7ff99b9b9920ull,
    0x2e84b9b72a765f57ull,
    0xcdd9e7179cefbb68ull,
    0x96f8ca34ef87460aull,
    0x7ebd3e2d6e5d004dull,
    0x05959a5f6aebbc87ull,
    0x8f962ec263f4817aull,
    0x5b2022ec1ff4b071ull,
};

TEST(DnutSliceScenes, SameBytesAsThePixelByPixelFill) {
  constexpr size_t kScenes = 400;
  std::string actual;
  int wrong = 0;
  for (size_t n = 0; n < kScenes; ++n) {
    const uint64_t d = DrawScene(kFirstSeed + static_cast<uint32_t>(n));
    char line[40];
    std::snprintf(line, sizeof line, "    0x%016llxull,\n", static_cast<unsigned long long>(d));
    actual += line;
    if (n >= std::size(kDigests) || kDigests[n] != d) {
      ++wrong;
      ADD_FAILURE() << "scene " << n << " (seed " << kFirstSeed + n << ")";
    }
  }
  if (wrong > 0) std::printf("digests of this build:\n%s", actual.c_str());
}

}  // namespace
}  // namespace vrx
