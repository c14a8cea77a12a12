#pragma once

#include <string_view>

#include "common/object_type.h"
#include "engine/object.h"

namespace trastes {

/// The back key: leaves a song, the results or the settings for the first menu, and ends the
/// game from either menu. It needs no image; it acts wherever it stands.
class Atras final : public Object {
 public:
  static constexpr TypeId kType = type_id(ObjectType::Atras);
  static constexpr std::string_view kName = "Atras";
  void on_back_key(Context& ctx) override;
};

}  // namespace trastes
