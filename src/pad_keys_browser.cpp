#include "pad_keys.h"

// The page reads the pads, and the browser has its own fullscreen: the game hears their
// keys as it hears the keyboard's (web/keys.js, web/gamepad.js).
struct PadKeys::State {};

PadKeys::PadKeys() = default;

PadKeys::~PadKeys() = default;
