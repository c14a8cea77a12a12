/*
 * Builds JSON text by appending to a string. A JsonObject's text begins with the opening brace;
 * each field adds its key through key() and then its value, and str() adds the closing brace to a
 * copy, so fields can still follow. Keys and string values share one escaping routine, which
 * checks bytes from 0x80 up with utf8_sequence_length().
 */
#include "engine/json.h"

#include <cmath>

#include "platform/real_text.h"

namespace trastes {

void append_json_number(std::string& out, double value) {
  // JSON has no way to write NaN or infinity.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (value == 0) value = 0;  // no "-0"
  out += format_real(value);
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s` (overlong forms, surrogates
// and code points past U+10FFFF are not), or 0.
std::size_t utf8_sequence_length(std::string_view s) {
  const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // Reads the first byte unchecked, so `s` must not be empty.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  // The range allowed for the second byte. Four leads narrow it: 0xE0 and 0xF0 to shut out
  // overlong forms, 0xED surrogates, 0xF4 code points past U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size test comes first, so a sequence cut off by the end of the text is never read past it.
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

void append_escaped_byte(std::string& out, unsigned char c) {
  static const char* kHex = "0123456789abcdef";
  out += "\\u00";
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

}  // namespace

void append_json_string(std::string& out, std::string_view value) {
  out += '"';
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      // Text from a file (a hand-edited store) need not be UTF-8, and a JSON line must be: a
      // byte that starts no well-formed sequence stands for the code point of its own value.
      const std::size_t length = utf8_sequence_length(value.substr(i));
      if (length == 0) {
        append_escaped_byte(out, static_cast<unsigned char>(c));
      } else {
        out.append(value.substr(i, length));
        // One less than the length, because the loop's own ++i steps over the last byte.
        i += length - 1;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          append_escaped_byte(out, static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void JsonObject::key(std::string_view k) {
  // A size of 1 is the opening brace alone, so the first field gets no comma.
  if (text_.size() > 1) text_ += ',';
  append_json_string(text_, k);
  text_ += ':';
}

JsonObject& JsonObject::field(std::string_view k, std::string_view value) {
  key(k);
  append_json_string(text_, value);
  return *this;
}

JsonObject& JsonObject::field(std::string_view k, double value) {
  key(k);
  append_json_number(text_, value);
  return *this;
}

JsonObject& JsonObject::field(std::string_view k, std::int64_t value) {
  key(k);
  // Written as an integer, not through double, which would lose digits beyond 2^53.
  text_ += std::to_string(value);
  return *this;
}

JsonObject& JsonObject::field(std::string_view k, bool value) {
  key(k);
  text_ += value ? "true" : "false";
  return *this;
}

JsonObject& JsonObject::raw(std::string_view k, std::string_view json) {
  key(k);
  // Goes in unescaped and unchecked: `json` must be one complete JSON value.
  text_ += json;
  return *this;
}

}  // namespace trastes
