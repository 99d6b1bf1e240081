#pragma once

#include "content/swing_model.h"

#include <QImage>
#include <QString>
#include <vector>

// The model golfer's pictures for the model view, and the intro video.
inline constexpr int kModelImageCount = 61;

// Times of the model pictures: address to finish, evenly spaced in the turning
// of arm and club, so the fast downswing gets as many pictures as its motion.
std::vector<double> ModelImageTimes(const SwingModel& model, int count);

// The pictures in swing order, on a transparent background.
std::vector<QImage> ModelImages(QSize size);

// Writes folder/model_01.png .. model_61.png and folder/model_images.qrc.
void WriteModelImages(const QString& folder);

// The title sequence: the program's name beside a swinging silhouette.
inline constexpr int kIntroRate = 25;
inline constexpr int kIntroFrames = 90;
QImage IntroFrame(const SwingModel& model, int frame, QSize size);
void WriteIntro(const QString& path);
