#pragma once

#include <string_view>

#include "common/object_type.h"
#include "engine/object.h"

namespace trastes {

/// A side rail of the neck: a flat grey strip along the lanes.
class Limite final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Limite);
  static constexpr std::string_view kName = "Limite";
  void on_draw(Context& ctx) override;
};

/// A lane line. Its drawn extent is also the reveal zone: notes become visible when they meet it.
class Line2 final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Line2);
  static constexpr std::string_view kName = "Line2";
  Line2();
  void on_draw(Context& ctx) override;
};

/// The wooden neck, a long cylinder lying just under the lanes.
class mastil final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::mastil);
  static constexpr std::string_view kName = "mastil";
  void on_draw(Context& ctx) override;
};

/// A fret bar; the engine moves it 12 units down the neck every frame.
class trasto final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::trasto);
  static constexpr std::string_view kName = "trasto";
  void on_create(Context& ctx) override;
  void on_draw(Context& ctx) override;
};

/// The panel behind the progress display.
class Panel final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Panel);
  static constexpr std::string_view kName = "Panel";
  void on_draw(Context& ctx) override;
};

/// The backdrop, the farthest surface of the scene, drawn see-through over the background.
class Fondo_Imagen final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Fondo_Imagen);
  static constexpr std::string_view kName = "Fondo_Imagen";
  void on_draw(Context& ctx) override;
};

/// The time label; it always reads "1:25".
class tiempo final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::tiempo);
  static constexpr std::string_view kName = "tiempo";
  void on_draw(Context& ctx) override;
};

}  // namespace trastes
