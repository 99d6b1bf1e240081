#include "video/video_panel.h"

#include "common/program_error.h"

// Stand-in until the decoding panel lands: it never holds a video.
namespace {
[[noreturn]] void noVideo() {
    throw ProgramError(ErrorNumber::GeneralFailure, "Unspecified error: no video is loaded");
}
} // namespace

VideoPanel::VideoPanel(QWidget* parent) : QWidget(parent) {}
VideoPanel::~VideoPanel() = default;
void VideoPanel::LoadVideo(const QString&) {}
bool VideoPanel::HasVideo() const {
    return false;
}
void VideoPanel::Play() {
    noVideo();
}
void VideoPanel::Stop() {
    noVideo();
}
double VideoPanel::Position() const {
    noVideo();
}
void VideoPanel::SetPosition(double) {
    noVideo();
}
double VideoPanel::Duration() const {
    noVideo();
}
void VideoPanel::SetPlayerMode(int) {}
void VideoPanel::SetMarkerColour(const QColor&) {}
void VideoPanel::SetAutoStart(bool autoStart) {
    autoStart_ = autoStart;
}
