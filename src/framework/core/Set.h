#pragma once
// A set of the members of a small enumeration (at most 64 members), the framework's
// "set of" type: `TFontStyles{fsBold, fsItalic}`, `s.Contains(fsBold)`, `s + fsUnderline`.
#include <cstdint>
#include <initializer_list>

namespace vrx {

// A set of members of a small enumeration (at most 64).
template <typename E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> members) {
    for (E m : members) bits_ |= Bit(m);
  }
  // Takes the mask as it is, so bits without a matching member are kept and count in Empty and ==.
  static constexpr TSet FromBits(uint64_t bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr uint64_t Bits() const { return bits_; }
  constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr void Include(E m) { bits_ |= Bit(m); }
  constexpr void Exclude(E m) { bits_ &= ~Bit(m); }
  constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
  constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
  constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
  constexpr TSet operator+(E m) const { return FromBits(bits_ | Bit(m)); }
  constexpr TSet operator-(E m) const { return FromBits(bits_ & ~Bit(m)); }
  friend constexpr bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }

 private:
  // The ordinal must be 0..63; a larger shift is undefined.
  static constexpr uint64_t Bit(E m) { return uint64_t{1} << static_cast<unsigned>(m); }
  uint64_t bits_ = 0;
};

}  // namespace vrx
