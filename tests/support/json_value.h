#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace trastes::testing {

/// One JSON value read from text, so that tests look at an event's fields by name and never at
/// where they happen to stand in the line. Every accessor throws std::runtime_error when the value
/// is not of the kind asked for, so a test cannot read a field that is not there as a default.
class JsonValue {
 public:
  enum class Kind { kNull, kBoolean, kNumber, kString, kArray, kObject };

  /// Reads exactly one value; throws std::runtime_error on invalid JSON, on an object that names
  /// a key twice, or on anything but white space after the value.
  static JsonValue parse(std::string_view text);

  Kind kind() const { return kind_; }
  /// Whether this object has a member `key`; throws when this is not an object.
  bool has(std::string_view key) const;
  /// The member `key` of this object; throws when absent or when this is not an object.
  const JsonValue& operator[](std::string_view key) const;
  /// The element `index` of this array; throws when out of range or when this is not an array.
  const JsonValue& operator[](std::size_t index) const;
  /// Elements of an array or members of an object; throws for any other kind.
  std::size_t size() const;
  /// The member names of this object, in the order the text gives them.
  const std::vector<std::string>& keys() const;

  double number() const;
  /// The number, which must be a whole one that fits.
  std::int64_t integer() const;
  const std::string& string() const;
  bool boolean() const;
  bool is_null() const { return kind_ == Kind::kNull; }

  /// The text this value was read from, for failure messages.
  const std::string& text() const { return text_; }

 private:
  friend class JsonReader;

  Kind kind_ = Kind::kNull;
  bool boolean_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<std::string> keys_;  // objects: member names, parallel to items_
  std::vector<JsonValue> items_;   // arrays: elements; objects: member values
  std::string text_;
};

/// Prints the value's text, so that a failing assertion shows the event it looked at.
void PrintTo(const JsonValue& value, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const JsonValue& value);

}  // namespace trastes::testing
