#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trastes {

/// Builds one JSON object, field by field, with numbers written the same way on every machine
/// and in every locale (shortest form that reads back to the same value).
class JsonObject {
 public:
  JsonObject& field(std::string_view key, std::string_view value);
  JsonObject& field(std::string_view key, const char* value) {
    return field(key, std::string_view(value));
  }
  JsonObject& field(std::string_view key, double value);
  JsonObject& field(std::string_view key, std::int64_t value);
  JsonObject& field(std::string_view key, int value) {
    return field(key, static_cast<std::int64_t>(value));
  }
  JsonObject& field(std::string_view key, bool value);
  /// A field whose value is already JSON text (an object or an array).
  JsonObject& raw(std::string_view key, std::string_view json);

  /// The finished object's text.
  std::string str() const { return text_ + "}"; }

 private:
  void key(std::string_view k);
  std::string text_ = "{";
};

/// Appends `value` to `out` as a JSON number (null when it is not finite).
void append_json_number(std::string& out, double value);
/// Appends `value` to `out` as a quoted JSON string; a byte that is not part of well-formed UTF-8
/// is written as the code point of its value (\u00XX), so the line is always valid JSON.
void append_json_string(std::string& out, std::string_view value);

}  // namespace trastes
