#include "report/FixedText.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vellmar {

namespace {

constexpr int kSignificant = 18;  // digits of the decimal expansion every text starts from

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kExponentMask = std::uint64_t{0x7FF} << 52;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;

// A non-negative integer large enough to hold the exact decimal value of any double scaled
// to an integer: the largest is the smallest subnormal's mantissa times 5^1074, about 767
// decimal digits. Base 10^9 limbs, least significant first, held on the stack: the result
// tables format some twelve thousand numbers per run.
class ExactInteger {
  public:
    explicit ExactInteger(std::uint64_t value) {
        do {
            limbs_[size_++] = static_cast<std::uint32_t>(value % kBase);
            value /= kBase;
        } while (value != 0);
    }

    void MultiplyByPowerOfTwo(int power) {
        for (; power >= 29; power -= 29) {
            MultiplyBy(std::uint32_t{1} << 29);
        }
        if (power > 0) {
            MultiplyBy(std::uint32_t{1} << power);
        }
    }

    void MultiplyByPowerOfFive(int power) {
        constexpr std::uint32_t kFiveToThe13 = 1220703125;  // largest power of 5 below 2^31
        for (; power >= 13; power -= 13) {
            MultiplyBy(kFiveToThe13);
        }
        std::uint32_t rest = 1;
        for (; power > 0; --power) {
            rest *= 5;
        }
        if (rest != 1) {
            MultiplyBy(rest);
        }
    }

    //! Writes the decimal digits, most significant first, without leading zeros; returns
    //! their count.
    int Digits(char* out) const {
        int count = 0;
        char top[10];
        int topCount = 0;
        for (std::uint32_t limb = limbs_[size_ - 1]; limb != 0 || topCount == 0; limb /= 10) {
            top[topCount++] = static_cast<char>('0' + limb % 10);
        }
        while (topCount > 0) {
            out[count++] = top[--topCount];
        }
        for (int i = size_ - 2; i >= 0; --i) {
            std::uint32_t limb = limbs_[i];
            for (int place = 8; place >= 0; --place) {
                out[count + place] = static_cast<char>('0' + limb % 10);
                limb /= 10;
            }
            count += 9;
        }
        return count;
    }

    static constexpr int kMaxDigits = 92 * 9;

  private:
    static constexpr std::uint32_t kBase = 1000000000;

    // factor below 2^31: a limb times the factor plus the carry stays below 2^64
    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(carry % kBase);
            carry /= kBase;
        }
    }

    std::uint32_t limbs_[92];  // only limbs below size_ are ever read
    int size_ = 0;
};

}  // namespace

Decimal18 ExpandDecimal18(double value) {
    // |value| = mantissa × 2^power exactly. Shifting out the mantissa's trailing zero bits
    // saves factors of five below without changing the value.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits & kExponentMask) >> 52);
    std::uint64_t mantissa = bits & kFractionMask;
    int power = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        power = biased - 1075;
    }
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++power;
    }

    // |value| = integer × 10^-scale: a negative power of two m × 2^-k is m × 5^k / 10^k.
    ExactInteger integer(mantissa);
    int scale = 0;
    if (power >= 0) {
        integer.MultiplyByPowerOfTwo(power);
    } else {
        integer.MultiplyByPowerOfFive(-power);
        scale = -power;
    }
    char all[ExactInteger::kMaxDigits];
    const int length = integer.Digits(all);

    Decimal18 result;
    result.exponent = length - scale;
    for (int i = 0; i < kSignificant; ++i) {
        result.digits[i] = i < length ? all[i] : '0';
    }
    if (length <= kSignificant) {
        return result;
    }

    // Round to nearest at the 18th digit; an exact half goes to the even digit.
    const char first = all[kSignificant];
    bool roundUp = first > '5';
    if (first == '5') {
        const bool beyondHalf =
            std::any_of(all + kSignificant + 1, all + length, [](char d) { return d != '0'; });
        roundUp = beyondHalf || (result.digits[kSignificant - 1] - '0') % 2 == 1;
    }
    if (roundUp) {
        int i = kSignificant - 1;
        while (i >= 0 && result.digits[i] == '9') {
            result.digits[i--] = '0';
        }
        if (i >= 0) {
            ++result.digits[i];
        } else {
            result.digits[0] = '1';
            ++result.exponent;
        }
    }
    return result;
}

std::string FixedText(double value, int precision, int decimals, char separator) {
    const int p = std::clamp(precision, 2, kSignificant);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits & kSignBit) != 0;
    const std::uint64_t magnitude = bits & ~kSignBit;

    std::string text;
    if (magnitude >= kExponentMask) {
        if (negative) {
            text += '-';
        }
        text += magnitude == kExponentMask ? "INF" : "NAN";
        return text;
    }

    // The value as 0.digits[0..count) × 10^exponent; zero is the empty string with
    // exponent 0.
    std::array<char, kSignificant> digits{};
    int count = 0;
    int exponent = 0;
    if (magnitude != 0) {
        const Decimal18 expansion = ExpandDecimal18(value);
        digits = expansion.digits;
        exponent = expansion.exponent;
        count = kSignificant;

        // Keep the digits down to the last decimal place, but never more than the
        // precision. The cut rounds on the first dropped digit of the 18-digit string alone.
        const long long kept =
            std::min(static_cast<long long>(exponent) + decimals, static_cast<long long>(p));
        if (kept < 0) {
            count = 0;
        } else if (kept < kSignificant) {
            count = static_cast<int>(kept);
            if (digits[count] >= '5') {
                int i = count - 1;
                while (i >= 0 && digits[i] == '9') {
                    digits[i--] = '0';
                }
                if (i >= 0) {
                    ++digits[i];
                } else {
                    digits[0] = '1';
                    count = 1;
                    ++exponent;
                }
            }
        }
        while (count > 0 && digits[count - 1] == '0') {
            --count;
        }
        if (count == 0) {
            exponent = 0;
        }
    }
    if (negative && count > 0) {
        text += '-';
    }

    if (exponent > p) {
        // More integer digits than the precision allows: d.ddd E x, with no "+" and the
        // exponent padded with zeros to the number of decimals (up to four).
        text += digits[0];
        if (count > 1) {
            text += separator;
            text.append(digits.data() + 1, digits.data() + count);
        }
        text += 'E';
        int power = exponent - 1;
        if (power < 0) {
            text += '-';
            power = -power;
        }
        std::string powerText = std::to_string(power);
        if (decimals >= 0 && decimals <= 4 && static_cast<int>(powerText.size()) < decimals) {
            powerText.insert(0, static_cast<std::size_t>(decimals) - powerText.size(), '0');
        }
        text += powerText;
        return text;
    }

    int next = 0;  // next digit of the string to write
    if (exponent <= 0) {
        text += '0';
    } else {
        for (; next < exponent; ++next) {
            text += next < count ? digits[next] : '0';
        }
    }
    if (decimals > 0) {
        const int places = std::min(decimals, kSignificant);
        text += separator;
        const int leadingZeros = exponent < 0 ? std::min(-exponent, places) : 0;
        text.append(static_cast<std::size_t>(leadingZeros), '0');
        for (int place = leadingZeros; place < places; ++place, ++next) {
            text += next < count ? digits[next] : '0';
        }
    }
    return text;
}

std::string FormatFixed(int width, int decimals, double value, char separator) {
    std::string text = FixedText(value, width, decimals, separator);
    // Texts of one or two characters stay as they are; longer ones are right-aligned to
    // the width, and a text wider than the width is never cut.
    const auto length = static_cast<long long>(text.size());
    if (length >= 3 && length < width) {
        text.insert(0, static_cast<std::size_t>(width - length), ' ');
    }
    return text;
}

}  // namespace vellmar
