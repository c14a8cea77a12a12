#pragma once

#include "common/globals.h"
#include "common/lane_layout.h"
#include "common/object_type.h"
#include "platform/colour.h"

namespace trastes {

/// Side of the square footprint of notes and targets.
inline constexpr double kPieceSize = 90;

/// What tells the three lanes apart.
struct Lane {
  int number;             ///< 1 to 3
  ObjectType note;        ///< the lane's note type
  ObjectType target;      ///< the lane's hit target type
  Rgb note_colour;        ///< colour of the lane's notes
  Rgb ring_colour;        ///< colour of the target's hit ring
  int unpressed_texture;  ///< plate texture while not held
  int pressed_texture;    ///< plate texture while held
  int Globals::*effect;   ///< the lane's hit-effect flag
  double x() const { return kLaneX[number - 1]; }
};

inline constexpr Lane kLane1{1, kLaneNote[0],    ObjectType::Cilindro, {255, 0, 0}, {255, 0, 0}, 1,
                             2, &Globals::efecto};
inline constexpr Lane kLane2{
    2, kLaneNote[1], ObjectType::Cilindro2, {255, 0, 255}, {128, 0, 128}, 3, 4, &Globals::efecto2};
inline constexpr Lane kLane3{
    3, kLaneNote[2], ObjectType::Cilindro3, {255, 255, 0}, {255, 255, 0}, 5, 6, &Globals::efecto3};

/// The lane of a chart entry (1 to 3).
constexpr const Lane& lane(int number) {
  return number == 1 ? kLane1 : number == 2 ? kLane2 : kLane3;
}

}  // namespace trastes
