#include "app/frm_mdi_golf.h"
#include "app/frm_start.h"
#include "common/failure.h"
#include "common/message_box.h"
#include "shell/app_context.h"
#include "shell/frm_dummy.h"
#include "shell/screen_pointer.h"

#include <QApplication>
#include <QScreen>
#include <memory>
#include <optional>

namespace {
// A failure while starting is shown as "number description" under "Error",
// over the ordinary pointer; the program then ends.
bool startStep(std::optional<BusyPointer>& busy, const std::function<void()>& step) {
    const auto failure = untilFailure(step);
    if (!failure)
        return true;
    busy.reset();
    showMessage(nullptr, "Error", NumberAndDescription(*failure), QMessageBox::Critical);
    return false;
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName("Kinetra");
    setProgramTitle("Kinetra");
    // Only "Exit Motionix" or closing the main window ends the program.
    application.setQuitOnLastWindowClosed(false);

    // Busy from the start, through the intro, until the main window shows.
    std::optional<BusyPointer> starting(std::in_place);
    std::unique_ptr<frmStart> start;
    std::unique_ptr<frmMDIGolf> main;
    if (!startStep(starting, [&] {
            app().AppPath = QCoreApplication::applicationDirPath();
            start = std::make_unique<frmStart>();
        }))
        return 1;

    QObject::connect(start.get(), &frmStart::IntroEnded, [&] {
        const bool started = startStep(starting, [&] {
            frmDummy::Load();
            start.release()->deleteLater();
            main = std::make_unique<frmMDIGolf>();
            QObject::connect(main.get(), &frmMDIGolf::Closed, &application,
                             [] { QApplication::exit(0); });
            if (const frmDummy* store = frmDummy::Instance())
                QApplication::setWindowIcon(store->ImgLogo.Pixmap(1, QSize(64, 64)));
            // Fills the screen even where no window manager maximises windows; set
            // before showing, so a window manager keeps the window maximised.
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                main->setGeometry(screen->availableGeometry());
            main->showMaximized();
            starting.reset();
        });
        if (!started)
            QApplication::exit(1);
    });
    const int result = application.exec();
    // However the program ends, its windows go before the pictures they show.
    EndProgram(std::move(main));
    return result;
}
