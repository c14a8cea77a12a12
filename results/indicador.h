#pragma once

#include <string_view>

#include "common/object_type.h"
#include "engine/object.h"

namespace trastes {

/// The bar of the run's hits against the song's declared note count, which grows 2 pixels a
/// frame to its length and then stays. It takes its figures once, when it is created.
class Indicador final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Indicador);
  static constexpr std::string_view kName = "Indicador";
  void on_create(Context& ctx) override;
  void on_draw(Context& ctx) override;

  double inicio = 0;       ///< length drawn so far, pixels
  double incrementar = 2;  ///< growth per frame, pixels
  double notas1 = 0;       ///< the song's declared note count
  double Pixeles = 400;    ///< length of a full bar, pixels
  double ValorNota = 0;    ///< bar length per note, pixels
  double avance2 = 0;      ///< the bar's target length, pixels
};

}  // namespace trastes
