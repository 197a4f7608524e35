#pragma once
// JSON text for files that programs read (the run summary): a small value tree whose
// objects keep their keys in the order they were added, and its text.
//
// Numbers are written as the shortest decimal text that reads back as the very same double
// ("0.1", "280", "1e-05"), always with a full stop whatever the locale. A number that is
// not finite has no JSON text: writing one throws ComputationError naming where it stands,
// so that an infinity never reaches a file; a number that is absent is null. Strings are
// UTF-8; a byte that is not part of a valid UTF-8 sequence is written as U+FFFD.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellmar {

class JsonValue {
  public:
    enum class Kind { Null, Bool, Integer, Number, String, Array, Object };

    JsonValue() = default;  //!< null
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : kind_(Kind::Bool), bool_(value) {}
    JsonValue(int value) : kind_(Kind::Integer), integer_(value) {}
    JsonValue(long long value) : kind_(Kind::Integer), integer_(value) {}
    JsonValue(double value) : kind_(Kind::Number), number_(value) {}
    //! null when empty
    JsonValue(std::optional<double> value);
    JsonValue(const char* value) : kind_(Kind::String), string_(value) {}
    JsonValue(std::string_view value) : kind_(Kind::String), string_(value) {}
    JsonValue(std::string value) : kind_(Kind::String), string_(std::move(value)) {}

    static JsonValue Object();
    static JsonValue Array();

    Kind GetKind() const { return kind_; }

    //! Objects: sets `key` to `value`. A key already there keeps its place and takes the
    //! new value; a new key goes after the others. The reference stays valid until the
    //! next key is added to this object. Throws VellmarError when this is not an object.
    JsonValue& Set(std::string_view key, JsonValue value);
    //! Objects: sets `key` to `value` when there is one and leaves the key out otherwise,
    //! the way a summary reports a number that does not exist. Throws VellmarError when
    //! this is not an object.
    void SetIfPresent(std::string_view key, std::optional<double> value);
    //! The value of `key`, or nullptr. Throws VellmarError when this is not an object.
    JsonValue* Find(std::string_view key);
    const JsonValue* Find(std::string_view key) const;
    //! The value of `key`; throws VellmarError when this is not an object or has no such key.
    JsonValue& At(std::string_view key);
    const JsonValue& At(std::string_view key) const;
    //! The keys in their order.
    const std::vector<std::string>& Keys() const { return keys_; }

    //! Arrays: adds `value` at the end; the reference stays valid until the next Append.
    //! Throws VellmarError when this is not an array.
    JsonValue& Append(JsonValue value);

    //! Arrays: the elements; objects: the values in the order of Keys().
    const std::vector<JsonValue>& Elements() const { return elements_; }
    std::size_t Size() const { return elements_.size(); }

    bool AsBool() const { return bool_; }
    long long AsInteger() const { return integer_; }
    double AsNumber() const { return number_; }
    const std::string& AsString() const { return string_; }

  private:
    JsonValue(Kind kind) : kind_(kind) {}

    Kind kind_ = Kind::Null;
    bool bool_ = false;
    long long integer_ = 0;
    double number_ = 0.0;
    std::string string_;
    std::vector<std::string> keys_;    // objects: the keys, in order
    std::vector<JsonValue> elements_;  // arrays: the elements; objects: the keys' values
};

//! The text of `value`, indented by two blanks per level and ending with a line feed. An
//! array or object whose elements are all scalars stands on one line when that line is
//! not too long ({"r": 0, "temperature": 280.5}); every other one puts each element on a
//! line of its own. Throws ComputationError for a number that is not finite, naming its
//! place ("exit.profile[3].temperature").
std::string JsonText(const JsonValue& value);

//! The shortest text that reads back as `value`; throws ComputationError when `value` is
//! not finite.
std::string JsonNumber(double value);

//! `text` as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace vellmar
