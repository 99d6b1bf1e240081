// Renders the content that ships in the program folder: the sample swings with
// their data files, the intro video, and the model pictures for the resources.
//   kinetra-content PROGRAM_FOLDER MODEL_PICTURE_FOLDER
#include "common/cipher_key.h"
#include "content/sample_swing.h"
#include "content/title_pictures.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    // Drawing text needs a GUI application, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: kinetra-content PROGRAM_FOLDER MODEL_PICTURE_FOLDER\n", stderr);
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QString modelFolder = QString::fromLocal8Bit(argv[2]);
    const QString samples = programFolder + "/samples";
    try {
        if (!QDir().mkpath(samples) || !QDir().mkpath(modelFolder))
            throw std::runtime_error("Cannot create the output folders");
        for (const SampleSwing& sample : SampleSwings())
            WriteSample(sample, samples, kDefaultCipherKey);
        WriteIntro(programFolder + "/Kinetra_start.mpg");
        WriteModelImages(modelFolder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kinetra-content: %s\n", e.what());
        return 1;
    }
    return 0;
}
