/*
 * Tests ExportFrameCommand, the frame-export command. It must write the requested frame as a PNG
 * rotated upright at full size and identical to VideoSource::Frame. It must refuse bad requests
 * with an exit status and a reason on stderr.
 */
#include "clips.h"
#include "video/export_frame.h"
#include "video/video_source.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportFrame, WritesTheFrameThePanelShowsUprightAndUnscaled) {
    QTemporaryDir dir;
    const QString first = clips::make(
        dir, "first.mp4", 20, {"-c:v", "libx264", "-crf", "10", "-bf", "2", "-pix_fmt", "yuv420p"});
    const QString video = dir.filePath("upright.mp4");
    clips::run("ffmpeg",
               {"-v", "error", "-i", first, "-c", "copy", "-metadata:s:v:0", "rotate=90", video});
    const QString out = dir.filePath("frame.png");
    ASSERT_EQ(ExportFrameCommand({video, "13", out}), 0);
    const QImage written(out);
    VideoSource source(video);
    EXPECT_EQ(written.size(), QSize(clips::kHeight, clips::kWidth));
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), source.Frame(13));
}

TEST(ExportFrame, RefusesBadRequestsWithAReason) {
    QTemporaryDir dir;
    const QString video = clips::make(dir, "clip.mpg", 10, {"-c:v", "mpeg1video"});
    const QString out = dir.filePath("frame.png");
    struct Case {
        QStringList arguments;
        int status;
        const char* says;
    };
    // Status 1 marks requests that fail when carried out: frame 10 of a 10-frame clip, a missing
    // file, or an unwritable folder. Status 2 marks malformed arguments.
    const Case cases[] = {
        {{video, "10", out}, 1, "outside"},
        {{video, "x", out}, 2, "not a frame number"},
        {{dir.filePath("none.mpg"), "0", out}, 1, "not found"},
        {{video, "0"}, 2, "usage"},
        {{video, "0", dir.filePath("frame.jpg")}, 2, "does not end in .png"},
        {{video, "0", dir.filePath("no/such/folder/frame.png")}, 1, "cannot write"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(ExportFrameCommand(c.arguments), c.status) << c.arguments.join(' ').toStdString();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
    // None of the refused requests may leave frame.png behind.
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
