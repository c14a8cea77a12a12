/*
 * Parses JSON text into a tree of JsonValue by recursive descent and gives checked access to that
 * tree. JsonReader holds a view of the text and one cursor, at_, which its reading methods move
 * forward; a syntax error leaves as a std::runtime_error that names the cursor's offset. A parsed
 * value keeps its own copy of the text it was read from, and the accessors quote it when asked for
 * the wrong kind or for something absent.
 */
#include "tests/support/json_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <system_error>

namespace trastes::testing {

/// A strict reader of the JSON grammar: no comments, no trailing commas, no leading zeros.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  JsonValue document() {
    JsonValue v = value(0);
    skip_space();
    // The whole text must be used up: for `{"a":1} x` the value ends at offset 7, the space is
    // skipped, and the x at offset 8 is refused.
    if (at_ != text_.size()) fail("text after the value");
    return v;
  }

 private:
  // Deep enough for any event the game writes, shallow enough never to exhaust the stack.
  static constexpr int kMaxDepth = 64;

  // Never returns, so callers such as number() and code_point() go on without a return of their
  // own after it.
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("invalid JSON at offset " + std::to_string(at_) + ": " + what);
  }

  void skip_space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  // Gives '\0' at the end of the text. That matches no token, so callers can look ahead without a
  // bounds check, and truncated input falls through to their failure branches.
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  void expect(char c) {
    if (at_ >= text_.size() || text_[at_] != c) fail(std::string("expected '") + c + "'");
    ++at_;
  }

  void word(std::string_view w) {
    // substr shortens itself at the end of the text, so "tru" compares unequal instead of being
    // read past its end.
    if (text_.substr(at_, w.size()) != w) fail("unknown word");
    at_ += w.size();
  }

  JsonValue value(int depth) {
    // The outermost value has depth 0, so 65 nested arrays pass and the 66th, at depth 65, is
    // refused before it recurses further.
    if (depth > kMaxDepth) fail("nested too deep");
    skip_space();
    // Taken after the white space, so that text_ begins at the value's first character.
    const std::size_t start = at_;
    JsonValue v;
    switch (peek()) {
      case '{':
        object(v, depth);
        break;
      case '[':
        array(v, depth);
        break;
      case '"':
        v.kind_ = JsonValue::Kind::kString;
        v.string_ = string();
        break;
      case 't':
        word("true");
        v.kind_ = JsonValue::Kind::kBoolean;
        v.boolean_ = true;
        break;
      case 'f':
        word("false");
        v.kind_ = JsonValue::Kind::kBoolean;
        break;
      // A fresh JsonValue is already of kind kNull, so only the spelling needs checking.
      case 'n':
        word("null");
        break;
      default:
        v.kind_ = JsonValue::Kind::kNumber;
        v.number_ = number();
    }
    v.text_ = std::string(text_.substr(start, at_ - start));
    return v;
  }

  void object(JsonValue& v, int depth) {
    v.kind_ = JsonValue::Kind::kObject;
    expect('{');
    skip_space();
    if (peek() == '}') {
      ++at_;
      return;
    }
    // A comma leads back to the demand for a member name, which is how `{"a":1,}` is refused.
    for (;;) {
      skip_space();
      if (peek() != '"') fail("expected a member name");
      std::string key = string();
      // A repeated name would let one field shadow another: refuse it.
      if (std::find(v.keys_.begin(), v.keys_.end(), key) != v.keys_.end())
        fail("member '" + key + "' given twice");
      skip_space();
      expect(':');
      // The name and its value are added as a pair: operator[] finds a value by the position of
      // its name, so the two vectors must stay in step.
      v.keys_.push_back(std::move(key));
      v.items_.push_back(value(depth + 1));
      skip_space();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      expect('}');
      return;
    }
  }

  void array(JsonValue& v, int depth) {
    v.kind_ = JsonValue::Kind::kArray;
    expect('[');
    skip_space();
    if (peek() == ']') {
      ++at_;
      return;
    }
    for (;;) {
      // After a comma a value must follow: in `[1,]` the ']' reaches number(), which fails.
      v.items_.push_back(value(depth + 1));
      skip_space();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      expect(']');
      return;
    }
  }

  bool digit() const { return peek() >= '0' && peek() <= '9'; }
  void digits() {
    if (!digit()) fail("expected a digit");
    while (digit()) ++at_;
  }

  // Checks the JSON grammar by hand before converting, because std::from_chars also takes forms
  // JSON forbids, such as "01" or "1.". After a leading 0 no further digit is consumed, so "01"
  // reads as 0 and the 1 is left for the caller to refuse.
  double number() {
    const std::size_t start = at_;
    if (peek() == '-') ++at_;
    if (peek() == '0') {
      ++at_;
    } else if (digit()) {
      digits();
    } else {
      fail("expected a value");
    }
    if (peek() == '.') {
      ++at_;
      digits();
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      digits();
    }
    double out = 0;
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    const auto result = std::from_chars(first, last, out);
    if (result.ec != std::errc{} || result.ptr != last) fail("number out of range");
    return out;
  }

  // Reads four hex digits, most significant first: "20AC" builds up as 0x2, 0x20, 0x20A, 0x20AC.
  unsigned hex4() {
    if (at_ + 4 > text_.size()) fail("short \\u escape");
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        fail("bad hex digit in \\u escape");
      }
    }
    return code;
  }

  // Encodes a code point in one to four bytes, six bits to each continuation byte: 0xE9 gives 0xC0
  // | 3 and 0x80 | 0x29, that is C3 A9.
  static void append_utf8(std::string& out, unsigned code) {
    const auto byte = [&](unsigned b) { out += static_cast<char>(b); };
    if (code < 0x80) {
      byte(code);
    } else if (code < 0x800) {
      byte(0xC0 | (code >> 6));
      byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      byte(0xE0 | (code >> 12));
      byte(0x80 | ((code >> 6) & 0x3F));
      byte(0x80 | (code & 0x3F));
    } else {
      byte(0xF0 | (code >> 18));
      byte(0x80 | ((code >> 12) & 0x3F));
      byte(0x80 | ((code >> 6) & 0x3F));
      byte(0x80 | (code & 0x3F));
    }
  }

  unsigned code_point() {
    const unsigned high = hex4();
    if (high >= 0xDC00 && high <= 0xDFFF) fail("lone low surrogate");
    if (high < 0xD800 || high > 0xDBFF) return high;
    if (text_.substr(at_, 2) != "\\u") fail("high surrogate without its low half");
    at_ += 2;
    const unsigned low = hex4();
    if (low < 0xDC00 || low > 0xDFFF) fail("high surrogate without its low half");
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
  }

  std::string string() {
    expect('"');
    std::string out;
    for (;;) {
      if (at_ >= text_.size()) fail("unterminated string");
      const char c = text_[at_++];
      if (c == '"') return out;
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
      // and be taken for control characters.
      if (static_cast<unsigned char>(c) < 0x20) fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) fail("unterminated escape");
      switch (text_[at_++]) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          append_utf8(out, code_point());
          break;
        default:
          // Steps back so that the reported offset is that of the unknown letter.
          --at_;
          fail("unknown escape");
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

namespace {

const char* kind_name(JsonValue::Kind kind) {
  switch (kind) {
    case JsonValue::Kind::kNull:
      return "null";
    case JsonValue::Kind::kBoolean:
      return "a boolean";
    case JsonValue::Kind::kNumber:
      return "a number";
    case JsonValue::Kind::kString:
      return "a string";
    case JsonValue::Kind::kArray:
      return "an array";
    case JsonValue::Kind::kObject:
      return "an object";
  }
  return "?";
}

void require(const JsonValue& v, JsonValue::Kind kind) {
  if (v.kind() != kind) {
    throw std::runtime_error(std::string("JSON value is ") + kind_name(v.kind()) + ", not " +
                             kind_name(kind) + ": " + v.text());
  }
}

}  // namespace

JsonValue JsonValue::parse(std::string_view text) { return JsonReader(text).document(); }

bool JsonValue::has(std::string_view key) const {
  require(*this, Kind::kObject);
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

// The reference points into this value, so it is good only while the parsed tree lives.
const JsonValue& JsonValue::operator[](std::string_view key) const {
  require(*this, Kind::kObject);
  const auto at = std::find(keys_.begin(), keys_.end(), key);
  if (at == keys_.end()) {
    throw std::runtime_error("no member '" + std::string(key) + "' in " + text_);
  }
  return items_[static_cast<std::size_t>(at - keys_.begin())];
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  require(*this, Kind::kArray);
  if (index >= items_.size()) {
    throw std::runtime_error("no element " + std::to_string(index) + " in " + text_);
  }
  return items_[index];
}

std::size_t JsonValue::size() const {
  // An array passes at once; a scalar fails in require, whose message then says "not an object".
  if (kind_ != Kind::kArray) require(*this, Kind::kObject);
  return items_.size();
}

const std::vector<std::string>& JsonValue::keys() const {
  require(*this, Kind::kObject);
  return keys_;
}

double JsonValue::number() const {
  require(*this, Kind::kNumber);
  return number_;
}

std::int64_t JsonValue::integer() const {
  require(*this, Kind::kNumber);
  // 2^53: beyond it a double no longer holds every whole number.
  constexpr double kExactLimit = 9007199254740992.0;
  // Judges the value, not the spelling: 2e3 gives 2000, while 1.5 is refused because trunc makes
  // it 1. The limit lies well inside the range of int64_t, so the cast below cannot overflow.
  if (number_ != std::trunc(number_) || std::abs(number_) > kExactLimit) {
    throw std::runtime_error("JSON number is not a whole number: " + text_);
  }
  return static_cast<std::int64_t>(number_);
}

const std::string& JsonValue::string() const {
  require(*this, Kind::kString);
  return string_;
}

bool JsonValue::boolean() const {
  require(*this, Kind::kBoolean);
  return boolean_;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// JsonValue.
void PrintTo(const JsonValue& value, std::ostream* os) { *os << value.text(); }

std::ostream& operator<<(std::ostream& os, const JsonValue& value) { return os << value.text(); }

}  // namespace trastes::testing
