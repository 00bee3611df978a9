#pragma once

#include <cstddef>
#include <string>

// A hand-made recording as a hostile sender makes one: the player walks to the right
// wall, and from then on every frame's three clock readings are the same and every frame
// presses X. Each shot bursts in the wall at once, and its particles, which age only as
// time passes, pile up by two a frame. With burst above 0, every that many still frames
// are followed by a quarter of a second of ordinary frames, in which they all expire: the
// world then peaks at about twice burst particles, again and again, until the end.
// Frames carry no digest and no checkpoint, so a replay cannot stop at a difference: it
// walks every frame. Returns the number of frames written, the file being about bytes
// long.
int writePileUpRecording(const std::string& path, std::size_t bytes, int burst = 0);
