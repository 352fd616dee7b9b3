#include "support/TextReader.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>
#include <utility>

#include "framework/graphics/Bitmap.h"

namespace vrx::test {

// One character's template: its mask relative to the pen position and the cell's top, and the
// first pixel of its top ink row (where a scan from the top-left meets it first).
struct TextReader::Glyph {
  char ch = 0;
  int advance = 0;
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> mask;  // width * height, 0 or 1
  int inkCount = 0;
  int anchorX = 0, anchorY = 0;

  bool Covers(int dx, int dy) const {
    const int i = dx - left, j = dy - top;
    return i >= 0 && j >= 0 && i < width && j < height && mask[static_cast<size_t>(j * width + i)] != 0;
  }
};

// The region's pixels: ink or not, and what the reading made of them.
class TextReader::Grid {
 public:
  enum State : uint8_t { background, ink, explained, unread };

  Grid(const TBitmap& bmp, const TRect& region, TColor inkColour) {
    const TRect whole = Rect(0, 0, bmp.Width(), bmp.Height());
    r_ = IntersectRect(region, whole);
    const TColor rgb = ColorToRGB(inkColour);
    const uint8_t b = static_cast<uint8_t>((rgb >> 16) & 0xFF), g = static_cast<uint8_t>((rgb >> 8) & 0xFF),
                  r = static_cast<uint8_t>(rgb & 0xFF);
    const int bpp = bmp.BytesPerPixel();
    cells_.assign(
        static_cast<size_t>(std::max(0, r_.Width())) * static_cast<size_t>(std::max(0, r_.Height())),
        background);
    for (int y = r_.Top; y < r_.Bottom; ++y) {
      const uint8_t* row = bmp.ScanLine(y);
      for (int x = r_.Left; x < r_.Right; ++x) {
        const uint8_t* p = row + static_cast<ptrdiff_t>(x) * bpp;
        if (p[0] == b && p[1] == g && p[2] == r) At(x, y) = ink;
      }
    }
  }

  const TRect& Region() const { return r_; }
  bool Inside(int x, int y) const { return x >= r_.Left && x < r_.Right && y >= r_.Top && y < r_.Bottom; }
  // Ink as drawn (explained or not); false outside the region.
  bool Ink(int x, int y) const { return Inside(x, y) && At(x, y) != background; }
  State& At(int x, int y) {
    return cells_[static_cast<size_t>(y - r_.Top) * static_cast<size_t>(r_.Width()) +
                  static_cast<size_t>(x - r_.Left)];
  }
  State At(int x, int y) const {
    return cells_[static_cast<size_t>(y - r_.Top) * static_cast<size_t>(r_.Width()) +
                  static_cast<size_t>(x - r_.Left)];
  }
  bool OnEdge(int x, int y) const {
    return x == r_.Left || y == r_.Top || x == r_.Right - 1 || y == r_.Bottom - 1;
  }

 private:
  TRect r_;
  std::vector<State> cells_;
};

TextReader::TextReader(const TFont& font, std::string_view chars) {
  font_.Assign(&font);
  cellHeight_ = font_.TextHeight("0");
  for (char ch : chars) {
    const std::string s(1, ch);
    Glyph g;
    g.ch = ch;
    g.advance = font_.TextWidth(s);
    if (ch == ' ') {
      spaceAdvance_ = g.advance;
      continue;
    }
    const TTextRaster r = font_.Rasterize(s);
    g.left = r.Left;
    g.top = r.Top;
    g.width = r.Width;
    g.height = r.Height;
    g.mask.resize(r.Coverage.size());
    bool anchored = false;
    for (int j = 0; j < r.Height; ++j) {
      for (int i = 0; i < r.Width; ++i) {
        if (r.Coverage[static_cast<size_t>(j * r.Width + i)] == 0) continue;
        g.mask[static_cast<size_t>(j * r.Width + i)] = 1;
        ++g.inkCount;
        overhangLeft_ = std::max(overhangLeft_, -(r.Left + i));
        overhangRight_ = std::max(overhangRight_, r.Left + i + 1 - g.advance);
        if (!anchored) {
          anchored = true;
          g.anchorX = r.Left + i;
          g.anchorY = r.Top + j;
        }
      }
    }
    if (g.inkCount > 0) glyphs_.push_back(std::move(g));
  }
}

TextReader::~TextReader() = default;

// The glyph at `pen` matches when all its ink is there and its cell holds no other ink than its
// neighbours' (known ones exactly; an unknown neighbour only where its glyph could reach).
bool TextReader::MatchGlyph(const Grid& g, const Glyph& glyph, int pen, int top, const Glyph* left,
                            int leftPen, const Glyph* right, int rightPen) const {
  // A glyph the region cuts is matched by its part inside, which must hold some of its ink.
  bool seen = false;
  for (int j = 0; j < glyph.height; ++j) {
    for (int i = 0; i < glyph.width; ++i) {
      if (glyph.mask[static_cast<size_t>(j * glyph.width + i)] == 0) continue;
      const int x = pen + glyph.left + i, y = top + glyph.top + j;
      if (!g.Inside(x, y)) continue;
      if (!g.Ink(x, y)) return false;
      seen = true;
    }
  }
  if (glyph.inkCount > 0 && !seen) return false;
  const int x0 = pen + std::min(0, glyph.left), x1 = pen + std::max(glyph.advance, glyph.left + glyph.width);
  const int y0 = top + std::min(0, glyph.top), y1 = top + std::max(cellHeight_, glyph.top + glyph.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!g.Ink(x, y) || glyph.Covers(x - pen, y - top)) continue;
      if (left != nullptr ? left->Covers(x - leftPen, y - top) : x < pen + overhangRight_) continue;
      if (right != nullptr ? right->Covers(x - rightPen, y - top) : x >= pen + glyph.advance - overhangLeft_)
        continue;
      return false;
    }
  }
  return true;
}

// The whole text drawn again at its place covers exactly the ink of its cell: a label stands
// alone, so nothing else may reach into it.
TextReader::Check TextReader::Verify(const Grid& g, const Text& t) const {
  const TTextRaster r = font_.Rasterize(t.text);
  const int x0 = t.x + std::min(0, r.Left), x1 = t.x + std::max(t.width, r.Left + r.Width);
  const int y0 = t.y + std::min(0, r.Top), y1 = t.y + std::max(cellHeight_, r.Top + r.Height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!g.Inside(x, y)) continue;
      const int i = x - t.x - r.Left, j = y - t.y - r.Top;
      const bool covered = i >= 0 && j >= 0 && i < r.Width && j < r.Height &&
                           r.Coverage[static_cast<size_t>(j * r.Width + i)] != 0;
      const bool ink = g.Ink(x, y);
      if (covered != ink) return Check::mismatch;
    }
  }
  // Nor does another glyph touch it from the side (a text that runs on is not read as its first
  // part); a line taller than a glyph may (the box around a label). The region must hold that
  // margin too, or the text may go on beyond its edge.
  const auto line = [&](int x, int y) {
    int n = 1;
    for (int v = y - 1; g.Ink(x, v); --v) ++n;
    for (int v = y + 1; g.Ink(x, v); ++v) ++n;
    return n > cellHeight_;
  };
  for (int y = t.y; y < t.y + cellHeight_; ++y)
    for (int x : {t.x - 2, t.x - 1, t.x + t.width, t.x + t.width + 1})
      if (g.Ink(x, y) && !(x >= x0 && x < x1) && !line(x, y)) return Check::mismatch;
  if (!g.Inside(t.x - 2, t.y) || !g.Inside(t.x + t.width + 1, t.y) || !g.Inside(t.x, t.y) ||
      !g.Inside(t.x, t.y + cellHeight_ - 1))
    return Check::cut;
  return Check::ok;
}

TextReader::Check TextReader::ReadFrom(const Grid& g, int px, int py, Text& out) const {
  std::set<std::tuple<std::string, int, int>> readings;
  Text found, cut;
  bool anyCut = false;
  for (const Glyph& start : glyphs_) {
    const int pen = px - start.anchorX, top = py - start.anchorY;
    // The first glyph must lie wholly inside the region: a cut one could match by its remains.
    bool whole = true;
    for (int j = 0; j < start.height && whole; ++j)
      for (int i = 0; i < start.width && whole; ++i)
        if (start.mask[static_cast<size_t>(j * start.width + i)] != 0 &&
            !g.Inside(pen + start.left + i, top + start.top + j))
          whole = false;
    if (!whole || !MatchGlyph(g, start, pen, top, nullptr, 0, nullptr, 0)) continue;

    // The one glyph that fits beside a known one. Whole glyphs match alone (another's extra ink
    // breaks its cell); where the region cuts a glyph, several may fit, and the reading is off.
    bool ambiguous = false;
    const auto next = [&](int at, const Glyph* left, int leftPen, const Glyph* right, int rightPen) {
      const Glyph* found = nullptr;
      for (const Glyph& c : glyphs_) {
        const int p = right != nullptr ? at - c.advance : at;
        if (!MatchGlyph(g, c, p, top, left, leftPen, right, rightPen)) continue;
        if (found != nullptr) ambiguous = true;
        found = &c;
      }
      return found;
    };
    Glyph space;  // no ink: matches a blank cell
    space.ch = ' ';
    space.advance = spaceAdvance_;
    std::vector<std::pair<const Glyph*, int>> chars{{&start, pen}};
    // Rightwards: glyphs, and a space where a glyph follows it.
    for (;;) {
      const auto [cur, curPen] = chars.back();
      const int at = curPen + cur->advance;
      if (const Glyph* c = next(at, cur, curPen, nullptr, 0)) {
        chars.emplace_back(c, at);
        continue;
      }
      if (spaceAdvance_ > 0) {
        const Glyph* c = next(at + spaceAdvance_, cur, curPen, nullptr, 0);
        if (c != nullptr) {
          if (MatchGlyph(g, space, at, top, cur, curPen, c, at + spaceAdvance_)) {
            chars.emplace_back(nullptr, at);
            chars.emplace_back(c, at + spaceAdvance_);
            continue;
          }
        }
      }
      break;
    }
    // Leftwards, likewise.
    for (;;) {
      const auto [cur, curPen] = chars.front();
      if (const Glyph* c = next(curPen, nullptr, 0, cur, curPen)) {
        chars.insert(chars.begin(), {c, curPen - c->advance});
        continue;
      }
      if (spaceAdvance_ > 0) {
        const Glyph* c = next(curPen - spaceAdvance_, nullptr, 0, cur, curPen);
        if (c != nullptr) {
          const int spacePen = curPen - spaceAdvance_;
          if (MatchGlyph(g, space, spacePen, top, c, spacePen - c->advance, cur, curPen)) {
            chars.insert(chars.begin(), {nullptr, spacePen});
            chars.insert(chars.begin(), {c, spacePen - c->advance});
            continue;
          }
        }
      }
      break;
    }
    if (ambiguous) continue;
    Text t;
    t.x = chars.front().second;
    t.y = top;
    for (const auto& [c, p] : chars) t.text += c != nullptr ? c->ch : ' ';
    t.width = font_.TextWidth(t.text);
    const Check check = Verify(g, t);
    if (check == Check::cut) {
      anyCut = true;
      cut = t;
    }
    if (check != Check::ok) continue;
    readings.emplace(t.text, t.x, t.y);
    found = t;
  }
  if (readings.size() == 1) {
    out = found;
    return Check::ok;
  }
  if (readings.empty() && anyCut) {
    out = cut;
    return Check::cut;
  }
  return Check::mismatch;
}

TextReader::Reading TextReader::Read(const TBitmap& bmp, const TRect& region, TColor ink) const {
  Grid g(bmp, region, ink);
  Reading result;
  const TRect& r = g.Region();
  for (int y = r.Top; y < r.Bottom; ++y) {
    for (int x = r.Left; x < r.Right; ++x) {
      if (g.At(x, y) != Grid::ink) continue;
      Text t;
      const Check check = ReadFrom(g, x, y, t);
      if (check != Check::mismatch) {
        // A text read, or one the region's edge cuts: its pixels are done with either way.
        const TTextRaster raster = font_.Rasterize(t.text);
        TRect box{t.x, t.y, t.x + t.width, t.y + cellHeight_};
        for (int j = 0; j < raster.Height; ++j)
          for (int i = 0; i < raster.Width; ++i) {
            const int gx = t.x + raster.Left + i, gy = t.y + raster.Top + j;
            if (raster.Coverage[static_cast<size_t>(j * raster.Width + i)] != 0 && g.Inside(gx, gy))
              g.At(gx, gy) = check == Check::ok ? Grid::explained : Grid::unread;
          }
        if (check == Check::ok)
          result.texts.push_back(std::move(t));
        else
          result.unreadable.push_back({IntersectRect(box, r), true});
        continue;
      }
      // Not a text: the unread ink connected to this pixel (8-neighbours) is set aside.
      TRect box{x, y, x + 1, y + 1};
      bool edge = false;
      std::vector<TPoint> todo{{x, y}};
      g.At(x, y) = Grid::unread;
      while (!todo.empty()) {
        const TPoint p = todo.back();
        todo.pop_back();
        edge = edge || g.OnEdge(p.X, p.Y);
        box = TRect{std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X + 1),
                    std::max(box.Bottom, p.Y + 1)};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = p.X + dx, ny = p.Y + dy;
            if (g.Inside(nx, ny) && g.At(nx, ny) == Grid::ink) {
              g.At(nx, ny) = Grid::unread;
              todo.push_back({nx, ny});
            }
          }
      }
      result.unreadable.push_back({box, edge});
    }
  }
  return result;
}

}  // namespace vrx::test
