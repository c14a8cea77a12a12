#pragma once

#include "engine/object.h"

namespace trastes {

/// The numbers of the game's object types. A type's name lives with its class (`kName`), which
/// the game adds to the runtime before any object exists.
enum class ObjectType : TypeId {
  // The game screen.
  Fondo_Colores,
  Camara,
  luz,
  Eliminar,
  Cilindro,
  Cilindro2,
  Cilindro3,
  Fondo_Imagen,
  Panel,
  mouse,
  Start3d,
  Limite,
  Line2,
  mastil,
  bar,
  bar2,
  BarAcierto,
  trasto,
  tiempo,
  Nota,
  Nota2,
  Nota3,
  // Navigation.
  Atras,
  FlechaDerecha,
  FlechaIzquierda,
  Menu,
  Cerrar,
  recargar,
  // Song tiles.
  Miniatura,
  Miniatura2,
  Miniatura3,
  Miniatura4,
  Miniatura5,
  Miniatura6,
  Miniatura7,
  Miniatura8,
  Miniatura9,
  Miniatura10,
  // Results.
  Puntos,
  Indicador,
  // Advertising.
  Control_Ini,
  Cargar_Inter,
  Crear_Inter,
  Agregar_Banner,
  // Settings.
  BotonAjustes,
  MenosDesfase,
  MasDesfase,
  Desfase,
  Calibrar,
  ReducirDestellos,
  Fluido,
  Calibracion,
  AceptarCalibracion,
  CancelarCalibracion,
};

/// The engine's number for a game type.
constexpr TypeId type_id(ObjectType type) { return static_cast<TypeId>(type); }

}  // namespace trastes
