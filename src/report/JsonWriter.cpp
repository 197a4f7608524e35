/*
 * Builds a tree of JSON values and turns it into text. The tree half checks a value's kind before
 * it is used as an object or array and throws VellmarError on a mismatch. The text half walks the
 * tree recursively with one Writer, which appends to a single string and keeps the path of keys
 * and indices down to the current value, so that an error can say where it stands. Numbers and
 * strings go through JsonNumber and JsonString, which also work on their own.
 */
#include "report/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "kernels/Error.h"

namespace vellmar {

namespace {

// A container of scalars up to this many characters stands on one line: a profile row
// with its error estimates fits, the sixteen inputs do not.
constexpr std::size_t kOneLineLimit = 200;

// The words carry their article because they complete messages such as "JSON element appended to a
// string, not an array".
constexpr const char* KindName(JsonValue::Kind kind) {
    switch (kind) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Bool:
            return "a boolean";
        case JsonValue::Kind::Integer:
        case JsonValue::Kind::Number:
            return "a number";
        case JsonValue::Kind::String:
            return "a string";
        case JsonValue::Kind::Array:
            return "an array";
        case JsonValue::Kind::Object:
            return "an object";
    }
    return "a value";
}

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when its first byte
// does not begin one: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text) {
    // char may be signed, so bytes are compared as unsigned; otherwise 0xE2 would be negative and
    // pass as ASCII.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The bounds test comes first, so a sequence cut off by the end of the text counts as invalid
    // and nothing past the end is read.
    const auto continuation = [&](std::size_t k) {
        return k < text.size() && (byte(k) & 0xC0) == 0x80;
    };
    // `text` must not be empty; JsonString calls this with at least one byte left.
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2)) {
            return 0;
        }
        const unsigned char second = byte(1);
        // After 0xE0 a second byte below 0xA0 would be an overlong form, and after 0xED one above
        // 0x9F a surrogate: ED A0 80 would be U+D800.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F)) {
            return 0;
        }
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) {
            return 0;
        }
        const unsigned char second = byte(1);
        // The same for four bytes: F0 80 would start an overlong form, and F4 90 a code point past
        // U+10FFFF.
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

// An empty array or object is not a scalar here, so a container holding one is spread over several
// lines.
bool IsScalar(const JsonValue& value) {
    return value.GetKind() != JsonValue::Kind::Array && value.GetKind() != JsonValue::Kind::Object;
}

// Good for one document: Text moves the finished string out. JsonText makes a new Writer for each
// call.
class Writer {
  public:
    std::string Text(const JsonValue& value) {
        Write(value, 0);
        out_ += '\n';
        return std::move(out_);
    }

  private:
    void Write(const JsonValue& value, int depth) {
        switch (value.GetKind()) {
            case JsonValue::Kind::Null:
                out_ += "null";
                return;
            case JsonValue::Kind::Bool:
                out_ += value.AsBool() ? "true" : "false";
                return;
            case JsonValue::Kind::Integer:
                out_ += std::to_string(value.AsInteger());
                return;
            case JsonValue::Kind::Number:
                // JsonNumber makes the same test, but the place of the value is known only here.
                if (!std::isfinite(value.AsNumber())) {
                    throw ComputationError("The summary value " + Place() +
                                           " is not a finite number");
                }
                out_ += JsonNumber(value.AsNumber());
                return;
            case JsonValue::Kind::String:
                out_ += JsonString(value.AsString());
                return;
            case JsonValue::Kind::Array:
            case JsonValue::Kind::Object:
                WriteContainer(value, depth);
                return;
        }
    }

    void WriteContainer(const JsonValue& value, int depth) {
        const bool object = value.GetKind() == JsonValue::Kind::Object;
        const std::vector<JsonValue>& elements = value.Elements();
        if (elements.empty()) {
            out_ += object ? "{}" : "[]";
            return;
        }
        bool scalars = true;
        for (const JsonValue& element : elements) {
            scalars = scalars && IsScalar(element);
        }
        // Try the one-line form first; fall back when it turns out too long.
        const std::size_t start = out_.size();
        // The limit counts the bytes from the opening to the closing bracket, without the indent
        // or the key in front: {"r": 0, "temperature": 280.5} counts 30.
        if (scalars) {
            out_ += object ? '{' : '[';
            for (std::size_t k = 0; k < elements.size(); ++k) {
                out_ += k > 0 ? ", " : "";
                WriteElement(value, k, depth);
            }
            out_ += object ? '}' : ']';
            if (out_.size() - start <= kOneLineLimit) {
                return;
            }
            // Dropping the attempt needs no other repair, as each WriteElement has already removed
            // its own step from path_.
            out_.resize(start);
        }
        // `depth` is the level of the container itself: at depth 0 the elements get two blanks and
        // the closing bracket none.
        const std::string indent(2 * static_cast<std::size_t>(depth + 1), ' ');
        out_ += object ? '{' : '[';
        for (std::size_t k = 0; k < elements.size(); ++k) {
            out_ += k > 0 ? ",\n" : "\n";
            out_ += indent;
            WriteElement(value, k, depth + 1);
        }
        out_ += '\n';
        out_.append(2 * static_cast<std::size_t>(depth), ' ');
        out_ += object ? '}' : ']';
    }

    // Writes element k, with its key in an object. The step goes onto path_ before the value is
    // written, so that an error thrown below finds the full path.
    void WriteElement(const JsonValue& container, std::size_t k, int depth) {
        const bool object = container.GetKind() == JsonValue::Kind::Object;
        if (object) {
            out_ += JsonString(container.Keys()[k]);
            out_ += ": ";
            path_.push_back(container.Keys()[k]);
        } else {
            std::string step = "[";
            step += std::to_string(k);
            step += ']';
            path_.push_back(std::move(step));
        }
        Write(container.Elements()[k], depth);
        path_.pop_back();
    }

    // Where the value being written stands: "exit.profile[3].temperature".
    std::string Place() const {
        // A full stop goes in front of a key but not of an index, and not at the start. The path
        // is empty when the root itself is the number.
        std::string place;
        for (const std::string& step : path_) {
            if (!place.empty() && step.front() != '[') {
                place += '.';
            }
            place += step;
        }
        return place.empty() ? "(the whole document)" : place;
    }

    std::string out_;
    std::vector<std::string> path_;
};

}  // namespace

// An empty optional leaves kind_ at its default, Null.
JsonValue::JsonValue(std::optional<double> value) {
    if (value) {
        kind_ = Kind::Number;
        number_ = *value;
    }
}

JsonValue JsonValue::Object() {
    return JsonValue(Kind::Object);
}

JsonValue JsonValue::Array() {
    return JsonValue(Kind::Array);
}

// Find throws for anything but an object, so a wrong kind is refused before anything changes.
JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
    if (JsonValue* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    // keys_ and elements_ run in parallel: the key at index k belongs to the value at index k, so
    // both must grow together.
    keys_.emplace_back(key);
    elements_.push_back(std::move(value));
    return elements_.back();
}

// The kind is tested here as well, because an absent value does not reach Set and the misuse would
// otherwise pass unnoticed.
void JsonValue::SetIfPresent(std::string_view key, std::optional<double> value) {
    if (kind_ != Kind::Object) {
        throw VellmarError("JSON key \"" + std::string(key) + "\" set in " + KindName(kind_) +
                           ", not an object");
    }
    if (value) {
        Set(key, *value);
    }
}

// Casting const away is allowed because this overload is called on an object that is not const.
JsonValue* JsonValue::Find(std::string_view key) {
    return const_cast<JsonValue*>(static_cast<const JsonValue&>(*this).Find(key));
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind_ != Kind::Object) {
        throw VellmarError("JSON key \"" + std::string(key) + "\" looked up in " + KindName(kind_) +
                           ", not an object");
    }
    // A linear search in insertion order. Set replaces the value of a known key, so at most one
    // entry matches.
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        if (keys_[k] == key) {
            return &elements_[k];
        }
    }
    return nullptr;
}

JsonValue& JsonValue::At(std::string_view key) {
    return const_cast<JsonValue&>(static_cast<const JsonValue&>(*this).At(key));
}

const JsonValue& JsonValue::At(std::string_view key) const {
    const JsonValue* value = Find(key);
    if (value == nullptr) {
        throw VellmarError("JSON object has no key \"" + std::string(key) + "\"");
    }
    return *value;
}

JsonValue& JsonValue::Append(JsonValue value) {
    // An object must be refused: an element without a key would break the pairing of keys_ and
    // elements_.
    if (kind_ != Kind::Array) {
        throw VellmarError(std::string("JSON element appended to ") + KindName(kind_) +
                           ", not an array");
    }
    elements_.push_back(std::move(value));
    return elements_.back();
}

std::string JsonText(const JsonValue& value) {
    return Writer().Text(value);
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) {
        throw ComputationError("A number that is not finite has no JSON text");
    }
    // to_chars without a format gives the shortest text that reads back exactly, in the
    // fixed or the scientific form, whichever is shorter; it ignores the locale.
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer cannot run out.
    const std::to_chars_result done = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, done.ptr);
}

std::string JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    // The step is not in the loop's head because a UTF-8 sequence advances k by its whole length,
    // the other cases by one.
    for (std::size_t k = 0; k < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text.substr(k));
            if (length == 0) {
                out += "\\ufffd";  // a byte that is not UTF-8: the replacement character
                // Only the one byte is skipped and the next is judged afresh: E2 82 followed by
                // "A" gives two replacement characters and then "A".
                ++k;
                continue;
            }
            out.append(text.substr(k, length));
            k += length;
            continue;
        } else {
            out += static_cast<char>(c);
        }
        ++k;
    }
    out += '"';
    return out;
}

}  // namespace vellmar
