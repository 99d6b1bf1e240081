#pragma once

#include "content/golfer_renderer.h"
#include "content/swing_data_writer.h"
#include "content/swing_model.h"
#include "content/video_encoder.h"

#include <QSize>
#include <QString>
#include <vector>

// The sample swings that ship with the program: a video of the model golfer
// and its swing data file, filmed at the capture rate, one record per frame.
inline constexpr int kCaptureRate = 120;
inline constexpr int kMostRecords = 199;
inline constexpr QSize kSampleVideoSize(640, 480);

struct SampleSwing {
    QString baseName; // file name without extension
    SwingParameters swing;
    VideoEncoder::Format format;
    int playbackRate; // frames per second stored in the video
    unsigned seed;    // of the digitising noise
};

std::vector<SampleSwing> SampleSwings();

// Record (and video frame) n, from 1, is captured at (n - 1) / kCaptureRate.
int RecordCount(const SwingModel& model);
int RecordAt(double time);         // the record nearest to a time
int LastRecordBefore(double time); // the last record at or before a time

// The tracked points of every record with a small digitising noise, rounded
// to a tenth of a pixel; a tracked point never shares its x with the hands,
// since the angles of the single view divide by that difference.
std::vector<SwingDataRecord> DigitisedRecords(const GolferRenderer& renderer, int count,
                                              unsigned seed);

SwingDataHeader SampleHeader(const SampleSwing& sample, const SwingModel& model,
                             const GolferRenderer& renderer, int count);

// Writes folder/baseName.mpg or .avi and folder/baseName.sdt.
void WriteSample(const SampleSwing& sample, const QString& folder, const QByteArray& key);
