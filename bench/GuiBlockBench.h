#pragma once

#include <QString>

namespace tavo::bench {

// How long the window's GUI thread is blocked, in wall-clock time, by what a user does with the
// film at `path` in the real window (offscreen): opening it, slider jumps, a drag of the slider
// over 30 positions (with how soon a picture follows each move), a magnifier move after a seek,
// the start of a tracking run and its pictures, an autosave of 5 000 points and an export.
// Prints one line per action ("GUI block, slider jump: 12.3 ms"). `quick`: fewer repetitions.
// Gives 0 when every action ended.
int benchGuiBlocks(const QString& path, bool quick);

} // namespace tavo::bench
