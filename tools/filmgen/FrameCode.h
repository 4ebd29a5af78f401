#pragma once

#include <QImage>
#include <QRect>

namespace tavo::filmgen {

// A frame number drawn as large black and white blocks across the top of a picture: a start
// pattern, 16 number bits and 4 check bits in 3 rows of 8 blocks. The geometry is relative to
// the picture's width and height, so the code still reads after the picture was scaled down.
constexpr int kMaxFrameCode = 65535;

// The band the code covers; the rest of the picture is free for other drawing.
QRect frameCodeArea(QSize pictureSize);
// Draws `frame` (0 .. kMaxFrameCode) into the band.
void drawFrameCode(QImage& picture, int frame);
// The frame number read back, or -1 when the picture carries no readable code.
int readFrameCode(const QImage& picture);

} // namespace tavo::filmgen
