#pragma once

namespace trastes {

class Game;
class JsonObject;

/// Appends the `state` event's fields to `event`: every global under its own name, the screen
/// and the notes that exist.
void add_state_fields(const Game& game, JsonObject& event);

}  // namespace trastes
