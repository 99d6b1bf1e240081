#pragma once

#include <QImage>

// Number of pictures in the model swing.
inline constexpr int ModelStepCount = 61;

// A model swing picture drawn in code, used when the rendered model pictures
// are not part of the build: a golfer silhouette at step n (1..ModelStepCount)
// of the swing with the step number in a corner, transparent around the figure.
QImage ModelStepPicture(int n);
