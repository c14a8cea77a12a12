#pragma once

#include <string_view>

#include "common/object_type.h"
#include "engine/object.h"

namespace trastes {

/// The progress strip in front of the two bars; the bars show through its transparent window.
class bar final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::bar);
  static constexpr std::string_view kName = "bar";
  void on_draw(Context& ctx) override;
};

/// The black bar of the notes that have gone by, from x = -192 to Avance.
class bar2 final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::bar2);
  static constexpr std::string_view kName = "bar2";
  void on_draw(Context& ctx) override;
};

/// The green bar of the notes that were hit, from x = -192 to AvanceAcierto.
class BarAcierto final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::BarAcierto);
  static constexpr std::string_view kName = "BarAcierto";
  void on_draw(Context& ctx) override;
};

}  // namespace trastes
