/*
 * Turns a unit's text into a dimension and a factor to cgs units in one left-to-right pass,
 * without building a tree. A recursive-descent parser descends from quotient to product to factor,
 * looks each symbol up in the unit table and multiplies the results together on the way back up.
 * The methods share a single byte position, which moves past what has been read and is set back
 * only over blanks. Range limits are tested after every combination and power, so an oversized
 * intermediate ends the parse with a UnitError at once. Run must come first and once per parser,
 * since the position is never reset.
 */
#include "units/UnitExpression.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "units/UnitError.h"

namespace vellmar::units {

std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::size_t shown = text.size();
    bool cut = false;
    if (shown > kShown) {
        shown = kShown;
        // Back to the first byte of a UTF-8 character.
        while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) {
            --shown;
        }
        cut = true;
    }
    std::string quoted = "\"";
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Each control byte becomes one "?". The comparison needs the unsigned value: as a signed
        // char, the bytes of a UTF-8 character would be negative and count as below 0x20.
        quoted += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    if (cut) {
        quoted += "…";
    }
    quoted += '"';
    return quoted;
}

namespace {

// The outermost unit has depth 0, so "(((m)))" is read and a fourth open bracket is refused.
constexpr int kMaxDepth = 3;        // nested brackets
constexpr int kMaxPower = 9;        // the largest power written on one factor
// Applies to intermediate results too: "cm9.cm9/cm9" is refused at the product, where length
// reaches 18, although the quotient would bring it back to 9.
constexpr int kMaxExponent = 12;    // the largest power of a base dimension in a result
constexpr int kMaxExponent10 = 60;  // the largest power of ten in a factor

// The characters beyond ASCII that the grammar knows, in UTF-8.
constexpr std::string_view kSymbolCharacters[] = {"µ", "μ", "°", "℃"};
constexpr std::string_view kMultiplySigns[] = {".", "*", "·", "⋅"};
constexpr std::string_view kBlanks[] = {" ", "\t", "\u00A0", "\u202F"};
constexpr std::string_view kSuperscriptMinus = "⁻";
// The index of an entry is the digit's value, so the order must stay 0 to 9.
constexpr std::string_view kSuperscriptDigits[] = {"⁰", "¹", "²", "³", "⁴",
                                                   "⁵", "⁶", "⁷", "⁸", "⁹"};

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

struct Term {
    Dimension dimension;
    Factor factor;
    // Becomes the temperature scale of the result, so whatever makes the term more than a bare
    // symbol must leave it null.
    const Atom* sole = nullptr;  // the one unprefixed symbol with no power the term is
};

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    ParsedUnit Run() {
        if (text_.size() > kMaxUnitLength) {
            throw UnitError(UnitErrorKind::Syntax, "the unit is too long (at most " +
                                                       std::to_string(kMaxUnitLength) + " bytes)");
        }
        SkipBlanks();
        if (Rest() == "-") {
            return {};  // a pure number
        }
        const Term term = Unit(0);
        SkipBlanks();
        // Unit stops quietly at the first thing it cannot continue with, so a leftover such as the
        // ")" in "m)" is caught here.
        if (pos_ != text_.size()) {
            Unexpected();
        }
        ParsedUnit unit{term.dimension, term.factor, nullptr};
        if (term.sole != nullptr && term.sole->scale) {
            // Points into the static unit table, so it stays valid after the parser is gone.
            unit.scale = &*term.sole->scale;
        }
        return unit;
    }

  private:
    std::string_view Rest() const { return text_.substr(pos_); }

    bool Take(std::string_view token) {
        if (Rest().starts_with(token)) {
            pos_ += token.size();
            return true;
        }
        return false;
    }

    // Returns the index of the first token that matches, having moved past it, or -1 with the
    // position unchanged.
    template <std::size_t N>
    int TakeAny(const std::string_view (&tokens)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            if (Take(tokens[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    bool SkipBlanks() {
        bool any = false;
        while (TakeAny(kBlanks) >= 0) {
            any = true;
        }
        return any;
    }

    [[noreturn]] void Unexpected() const {
        if (pos_ >= text_.size()) {
            throw UnitError(UnitErrorKind::Syntax, "the unit ends where a unit symbol is due");
        }
        throw UnitError(UnitErrorKind::Syntax,
                        "unexpected " + Quoted(CharacterAt(pos_)) + " in the unit");
    }

    //! The UTF-8 character starting at `at`, for a message.
    std::string_view CharacterAt(std::size_t at) const {
        std::size_t end = at + 1;
        while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) {
            ++end;
        }
        return text_.substr(at, end - at);
    }

    // Requiring values above zero also catches a long double that underflowed, and a NaN fails the
    // finite test.
    static void CheckRange(const Term& term) {
        bool ok = std::isfinite(term.factor.numerator) && std::isfinite(term.factor.denominator) &&
                  term.factor.numerator > 0.0L && term.factor.denominator > 0.0L &&
                  std::abs(term.factor.exponent10) <= kMaxExponent10;
        for (const int e : term.dimension.exponent) {
            ok = ok && std::abs(e) <= kMaxExponent;
        }
        if (!ok) {
            throw UnitError(UnitErrorKind::Range, "the unit's powers are beyond any quantity's");
        }
    }

    // The new term's sole stays null, so even "K/1" no longer counts as a temperature symbol
    // alone.
    static Term Combine(const Term& a, const Term& b, bool divide) {
        Term t;
        t.dimension = divide ? a.dimension - b.dimension : a.dimension + b.dimension;
        t.factor = divide ? a.factor / b.factor : a.factor * b.factor;
        CheckRange(t);
        return t;
    }

    Term Unit(int depth) {
        Term left = Product(depth);
        for (;;) {
            const std::size_t save = pos_;
            SkipBlanks();
            if (!Take("/")) {
                pos_ = save;
                return left;
            }
            SkipBlanks();
            // Divides from left to right: "W/m/K" is (W/m)/K. In "W/m.K" Product returns m·K
            // whole, which is then divided by once.
            left = Combine(left, Product(depth), true);
        }
    }

    bool StartsFactor() const {
        if (pos_ >= text_.size()) {
            return false;
        }
        const char c = text_[pos_];
        if (c == '(' || IsAsciiLetter(c) || IsDigit(c)) {
            return true;
        }
        for (const std::string_view s : kSymbolCharacters) {
            if (Rest().starts_with(s)) {
                return true;
            }
        }
        return false;
    }

    Term Product(int depth) {
        Term left = Factor(depth);
        for (;;) {
            const std::size_t save = pos_;
            const bool blanks = SkipBlanks();
            if (TakeAny(kMultiplySigns) >= 0) {
                // After a written sign a factor must follow, so "N." fails. Blanks multiply only
                // when a factor can start after them, which leaves the blank in "N / m" to the
                // quotient.
                SkipBlanks();
            } else if (!(blanks && StartsFactor())) {
                pos_ = save;
                return left;
            }
            left = Combine(left, Factor(depth), false);
        }
    }

    Term Factor(int depth) {
        Term term;
        if (Take("(")) {
            if (depth >= kMaxDepth) {
                throw UnitError(UnitErrorKind::Syntax,
                                "the unit's brackets are nested too deeply (at most " +
                                    std::to_string(kMaxDepth) + ")");
            }
            SkipBlanks();
            term = Unit(depth + 1);
            SkipBlanks();
            if (!Take(")")) {
                if (pos_ >= text_.size()) {
                    throw UnitError(UnitErrorKind::Syntax, "a \"(\" in the unit is not closed");
                }
                Unexpected();
            }
            // A bracketed symbol such as "(K)" is therefore not readable as a temperature.
            term.sole = nullptr;
        } else if (pos_ < text_.size() && IsDigit(text_[pos_])) {
            // Only the number one stands in a unit, as in 1/s.
            if (!Take("1") || (pos_ < text_.size() && IsDigit(text_[pos_]))) {
                throw UnitError(UnitErrorKind::Syntax,
                                "a number inside the unit (only 1 may stand there, as in 1/s)");
            }
            // Returns before any power is looked for, so the "^" in "1^2" is left over and
            // refused.
            return term;
        } else {
            // Takes the longest run of letters and symbol characters: "cm3" gives "cm" and leaves
            // the 3 to Power, while "Nm" is looked up as one symbol and is unknown, unlike "N m".
            const std::size_t begin = pos_;
            while (pos_ < text_.size()) {
                if (IsAsciiLetter(text_[pos_])) {
                    ++pos_;
                } else if (TakeAny(kSymbolCharacters) < 0) {
                    break;
                }
            }
            if (pos_ == begin) {
                Unexpected();
            }
            const std::string_view symbol = text_.substr(begin, pos_ - begin);
            // Qualified because the member function Factor hides the type of that name here, as
            // Power hides the free function below.
            units::Factor prefix;
            const Atom* atom = FindAtom(symbol, prefix);
            if (atom == nullptr) {
                throw UnitError(UnitErrorKind::UnknownUnit, "unknown unit " + Quoted(symbol));
            }
            term.dimension = atom->dimension;
            term.factor = prefix * atom->factor;
            term.sole = prefix.exponent10 == 0 ? atom : nullptr;
        }
        // "mm2" has ten-exponent 2 - 3 = -1 before the power and -2 after it, so 1 mm² is 0.01
        // cm². A written power of 1, as in "K^1", skips this block and keeps the symbol's
        // temperature scale.
        if (const int power = Power(); power != 1) {
            term.dimension = term.dimension * power;
            term.factor = units::Power(term.factor, power);
            term.sole = nullptr;
            CheckRange(term);
        }
        return term;
    }

    //! The power after a factor, 1 if none.
    int Power() {
        bool negative = false;
        bool digits = false;
        int value = 0;
        const auto add = [&](int digit) {
            digits = true;
            // Stops growing once above the limit, so a long run of digits cannot overflow the int:
            // "m123" stays at 12 and is refused below.
            value = value > kMaxPower ? value : value * 10 + digit;
        };
        if (Take("^")) {
            negative = Take("-");
            if (!negative) {
                Take("+");
            }
            while (pos_ < text_.size() && IsDigit(text_[pos_])) {
                add(text_[pos_++] - '0');
            }
            if (!digits) {
                throw UnitError(UnitErrorKind::Syntax, "a \"^\" in the unit without a power");
            }
        } else if (pos_ < text_.size() &&
                   (IsDigit(text_[pos_]) ||
                    (text_[pos_] == '-' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])))) {
            // A "-" counts as a sign only with a digit right after it, so "s-1" is a power and the
            // "-" of "s-" is left to be reported as unexpected.
            negative = Take("-");
            while (pos_ < text_.size() && IsDigit(text_[pos_])) {
                add(text_[pos_++] - '0');
            }
        } else {
            negative = Take(kSuperscriptMinus);
            for (int d; (d = TakeAny(kSuperscriptDigits)) >= 0;) {
                add(d);
            }
            if (!digits) {
                if (negative) {
                    throw UnitError(UnitErrorKind::Syntax, "a \"⁻\" in the unit without a power");
                }
                // Neither a minus nor a digit was taken, so the position has not moved.
                return 1;
            }
        }
        // The sign is held apart, so a value below 1 can only be a written zero, as in "m0".
        if (value < 1 || value > kMaxPower) {
            throw UnitError(UnitErrorKind::Range, "a power in the unit outside 1 to " +
                                                      std::to_string(kMaxPower) + " (or -1 to -" +
                                                      std::to_string(kMaxPower) + ")");
        }
        return negative ? -value : value;
    }

    std::string_view text_;
    // Byte offset of the next unread character; it never passes the end of the text, which substr
    // in Rest relies on.
    std::size_t pos_ = 0;
};

}  // namespace

// Empty or blank text throws a Syntax error, since Factor finds no symbol to read.
ParsedUnit ParseUnit(std::string_view text) {
    return Parser(text).Run();
}

}  // namespace vellmar::units
