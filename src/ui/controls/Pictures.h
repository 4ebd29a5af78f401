#pragma once

#include <QIcon>
#include <QImage>

namespace tavo {

// The pictures of the window's picture buttons: the five of the original layout, then those of
// undo, tracking and the diagram.
enum class Picture { Folder, Help, ArrowRight, ArrowLeft, Disk, Undo, Track, Diagram };

// The 16 x 16 picture as shown on an enabled button; the background is transparent.
QImage pictureImage(Picture picture);
// The same outline embossed in grey and white, as shown on a disabled button.
QImage disabledPictureImage(Picture picture);
// Both looks, for QIcon's Normal and Disabled modes.
QIcon pictureIcon(Picture picture);

// The program's icon: a film frame with the dotted path of a thrown ball.
QIcon programIcon();

} // namespace tavo
