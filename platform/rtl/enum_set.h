// platform/rtl/enum_set.h — a small set of the values of an enumeration (up to 64 members),
// held as bits: membership, adding, removing, union, difference and comparison.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace orvo::rtl {

template <class TEnum>
class EnumSet {
  static_assert(std::is_enum_v<TEnum>, "EnumSet holds the values of an enumeration");

 public:
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<TEnum> valores) {
    for (TEnum v : valores) fBits |= Bit(v);
  }

  // Membership of one value; a value beyond the 64 the set can hold is never a member.
  constexpr bool Contains(TEnum v) const { return (fBits & Bit(v)) != 0; }
  constexpr bool Empty() const { return fBits == 0; }
  constexpr EnumSet& Include(TEnum v) {
    fBits |= Bit(v);
    return *this;
  }
  constexpr EnumSet& Exclude(TEnum v) {
    fBits &= ~Bit(v);
    return *this;
  }

  constexpr EnumSet operator+(EnumSet outro) const { return FromBits(fBits | outro.fBits); }
  constexpr EnumSet operator-(EnumSet outro) const { return FromBits(fBits & ~outro.fBits); }
  constexpr EnumSet operator*(EnumSet outro) const { return FromBits(fBits & outro.fBits); }
  constexpr bool operator==(const EnumSet&) const = default;

  constexpr std::uint64_t Bits() const { return fBits; }

 private:
  static constexpr std::uint64_t Bit(TEnum v) {
    const auto n = static_cast<std::uint64_t>(static_cast<std::underlying_type_t<TEnum>>(v));
    return n < 64 ? (std::uint64_t{1} << n) : 0;
  }
  static constexpr EnumSet FromBits(std::uint64_t bits) {
    EnumSet s;
    s.fBits = bits;
    return s;
  }

  std::uint64_t fBits = 0;
};

}  // namespace orvo::rtl
