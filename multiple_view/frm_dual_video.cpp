/*
 * Builds the multiple-view window: four video panels, five tool buttons, four window buttons, a
 * shared control strip and a measurement overlay on top. The constructor creates and wires the
 * widgets, then opening() fetches shared pictures and cursors, computes the layout and loads every
 * panel. SelectedWindow is the state most handlers key on: the strip, Open Video File, zoom and
 * frame copying all act on that panel. Pointer events from the panels feed Measure, and each
 * change repaints the overlay.
 */
#include "multiple_view/frm_dual_video.h"

#include "common/failure.h"
#include "common/image_list.h"
#include "common/message_box.h"
#include "common/picture_control.h"
#include "common/program_error.h"
#include "common/twips.h"
#include "multiple_view/measure_overlay.h"
#include "shell/app_context.h"
#include "shell/common_dialog.h"
#include "shell/frm_dummy.h"
#include "shell/whats_this.h"
#include "video/video_control_strip.h"
#include "video/video_panel.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>

namespace {

// These are the marker colours: red frames the selected panel and grey the other three.
const QColor kSelected(255, 0, 0);
const QColor kUnselected(128, 128, 128);

// These values index ImgMain. Their order must match the tooltips array and the picture numbers
// (index + 1) in DMImgListMain.
enum Tool { OpenVideo, DrawAngles, DrawLines, Zoom, WhatsThis };

} // namespace

frmDualVideo::frmDualVideo(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Multiple view window");
    setObjectName("frmDualVideo");
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::black);
    setPalette(background);
    setFocusPolicy(Qt::StrongFocus);

    for (int k = 0; k < 4; ++k) {
        MdPlayer[k] = new VideoPanel(this);
        MdPlayer[k]->setObjectName(QString("MdPlayer%1").arg(k));
        // A click gives the panel the focus, so the help key opens its topic; the keys it
        // does not use still reach the window.
        MdPlayer[k]->setFocusPolicy(Qt::ClickFocus);
        // Each lambda captures k so the handler knows which panel sent the event; the signals' two
        // int arguments are dropped.
        connect(MdPlayer[k], &VideoPanel::PointerDown, this,
                [this, k](int, int, double x, double y) { MdPlayer_PointerDown(k, x, y); });
        connect(MdPlayer[k], &VideoPanel::PointerMove, this,
                [this, k](int, int, double x, double y) { MdPlayer_PointerMove(k, x, y); });
        // The counter follows whichever window moves.
        connect(MdPlayer[k], &VideoPanel::PositionChanged, this, [this](double, double position) {
            // Strip is created only later, in opening(), so a position signal that arrives first
            // must not use it.
            if (Strip)
                eachStep({[&] { Strip->ShowFrameNumber(position); }});
        });
    }
    const char* const toolTips[5] = {"Open Video File", "Draw Angles", "Draw Lines", "Zoom",
                                     "What's This Help"};
    for (int i = 0; i < 5; ++i) {
        ImgMain[i] = new PictureControl(this);
        ImgMain[i]->setObjectName(QString("ImgMain%1").arg(i));
        ImgMain[i]->setToolTip(toolTips[i]);
        // Press and release only change the Open Video File picture; the click is what runs a
        // tool.
        connect(ImgMain[i], &PictureControl::mousePressed, this,
                [this, i](Qt::MouseButton) { ImgMain_MouseDown(i); });
        connect(ImgMain[i], &PictureControl::mouseReleased, this,
                [this, i](Qt::MouseButton) { ImgMain_MouseUp(i); });
        OnClick(ImgMain[i], [this, i] { ImgMain_Click(i); });
    }
    for (int k = 0; k < 4; ++k) {
        ImgWindows[k] = new PictureControl(this);
        ImgWindows[k]->setObjectName(QString("ImgWindows%1").arg(k));
        ImgWindows[k]->setToolTip(QString("Video Window %1").arg(k + 1));
        OnClick(ImgWindows[k], [this, k] { ImgWindows_Click(k); });
    }
    // The overlay is created after the panels so it starts above them, and opening() and
    // resizeEvent raise it again.
    Overlay = new MeasureOverlay(Measure, this);

    eachStep({[this] { opening(); }});
}

frmDualVideo::~frmDualVideo() = default;

void frmDualVideo::opening() {
    frmDummy* store = nullptr;
    eachStep({
        // 1. Pictures and the shared file dialog.
        [&] {
            store = &frmDummy::Required("the multiple view");
            DMImgListMain[0] = &store->DMImgListMain[0];
            DMImgListMain[1] = &store->DMImgListMain[1];
            DImgListWindows[0] = &store->DImgListWindows[0];
            DImgListWindows[1] = &store->DImgListWindows[1];
            VideoControlStrip::Options options;
            // The strip asks for its player on each use, so it always drives the panel selected at
            // that moment.
            options.player = [this] { return MdPlayer[SelectedWindow]; };
            // Strip failures arrive as an error number, and stripPressFailed answers only
            // GeneralFailure.
            options.pressFailed = [this](const ProgramError& failure) {
                stripPressFailed(failure.Number());
            };
            options.rollerTip = "Frames Roller";
            options.buttonCursor = store->ButtonCursor;
            Strip = new VideoControlStrip(this,
                                          {store->ImgPlates, 1, store->DImgListVideoControls[0],
                                           store->DImgListVideoControls[1], store->DImgListLED},
                                          std::move(options));
            for (PictureControl* button : ImgMain)
                button->setCursor(store->ButtonCursor);
            for (PictureControl* button : ImgWindows)
                button->setCursor(store->ButtonCursor);
        },
        [&] { dialog_ = &CommonDialog1(); },
        // 2. Help topics.
        [&] {
            for (VideoPanel* player : MdPlayer)
                setHelpTopic(player, 3001);
            setHelpTopic(ImgMain[Zoom], 3002);
            setHelpTopic(ImgMain[DrawAngles], 3003);
            setHelpTopic(ImgMain[DrawLines], 3004);
            for (PictureControl* button : ImgWindows)
                setHelpTopic(button, 3005);
            // The help topics are set only if the strip was created.
            if (Strip) {
                for (PictureControl* button : Strip->ImgVideoControl)
                    setHelpTopic(button, 3006);
                for (PictureControl* digit : Strip->counter.ImgLED)
                    setHelpTopic(digit, 3006);
            }
        },
        // 3. Modes and the measurement.
        [&] {
            // Starts from a fresh measurement with panel 1 (index 0) selected and no zoom,
            // matching the pictures set in steps 9 and 10.
            Measure = LineAngleMeasure{};
            Zoomed = false;
            SelectedWindow = 0;
        },
        // 4, 5. The layout units and the screen's size for the window.
        [&] {
            const QSizeF screen = screenSizeTwips();
            // A unit is a twentieth of the screen in twips. LayOutDualVideo and the strip read the
            // units back from app().
            app().UnitX = float(screen.width() / 20);
            app().UnitY = float(screen.height() / 20);
        },
        [&] {
            // The window takes the primary screen's pixel size, or 1024x768 when there is none.
            // The layout is computed from that size in twips.
            resize(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                    : QSize(1024, 768));
            layout_ = LayOutDualVideo(pixelsToTwipsX(width()), pixelsToTwipsY(height()),
                                      app().UnitX, app().UnitY);
        },
        // 6. Nothing is drawn yet.
        [&] { Overlay->update(); },
        // 7. Control strip and frame counter.
        [&] {
            if (Strip)
                Strip->VideoControl_SetUp(pixelsToTwipsX(width()), pixelsToTwipsY(height()),
                                          app().UnitX, app().UnitY);
        },
        // 8. Tool buttons.
        [&] {
            for (int i = 0; i < 5; ++i) {
                // Every tool starts with its unpressed picture at its layout rectangle.
                showTool(i, false);
                ImgMain[i]->setGeometry(twipRect(layout_.tools[i]));
            }
        },
        // 9. Window buttons, the first selected.
        [&] {
            for (int k = 0; k < 4; ++k) {
                ImgWindows[k]->setPicture(DImgListWindows[0], k + 1);
                ImgWindows[k]->setGeometry(twipRect(layout_.windowButtons[k]));
            }
            // All four buttons first get their unselected picture, then button 1 switches to
            // picture 1 of the selected list.
            ImgWindows[0]->setPicture(DImgListWindows[1], 1);
        },
        // 10. Video windows, the first marked as selected.
        [&] {
            showNormalLayout();
            for (int k = 0; k < 4; ++k)
                MdPlayer[k]->SetMarkerColour(k == 0 ? kSelected : kUnselected);
        },
    });
    // 11. Every window starts on the intro video.
    const QString intro = FindFileNoCase(app().AppPath, "kinetra_start.mpg");
    // The intro path is looked up once. Each panel then loads it, is shown and is moved to
    // position 1, each panel in its own eachStep call.
    for (VideoPanel* player : MdPlayer) {
        eachStep({[&] { player->LoadVideo(intro); }, [&] { player->show(); },
                  [&] { player->SetPosition(1.0); }});
    }
    // Raised last so the overlay stays above the panels shown in the steps before.
    Overlay->raise();
}

void frmDualVideo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The overlay spans the whole window, so it can draw lines that cross from one panel to
    // another.
    Overlay->setGeometry(rect());
    Overlay->raise();
}

void frmDualVideo::showTool(int index, bool pressed) {
    // Unpressed pictures come from list 0 and pressed ones from list 1, both at picture number
    // index + 1.
    ImgMain[index]->setPicture(DMImgListMain[pressed ? 1 : 0], index + 1);
}

// This runs at start-up and when leaving zoom. It puts every panel back at its grid rectangle,
// because zooming moves the selected panel and hides the rest.
void frmDualVideo::showNormalLayout() {
    for (int k = 0; k < 4; ++k) {
        MdPlayer[k]->setGeometry(twipRect(layout_.videos[k]));
        MdPlayer[k]->show();
    }
}

void frmDualVideo::ImgMain_MouseDown(int index) {
    // Only Open Video File looks pressed while held; the drawing and zoom tools show their pressed
    // picture as an on state.
    if (index == OpenVideo)
        eachStep({[&] { showTool(OpenVideo, true); }});
}

void frmDualVideo::ImgMain_MouseUp(int index) {
    if (index == OpenVideo)
        eachStep({[&] { showTool(OpenVideo, false); }});
}

void frmDualVideo::ImgMain_Click(int index) {
    switch (index) {
    case OpenVideo:
        untilFailure([this] { openVideo(); });
        break;
    case DrawAngles:
        untilFailure([this] { toggleAngles(); });
        break;
    case DrawLines:
        untilFailure([this] { toggleLines(); });
        break;
    case Zoom:
        untilFailure([this] { zoom(); });
        break;
    case WhatsThis:
        untilFailure([this] {
            // The help button looks pressed only around the call that enters help mode.
            showTool(WhatsThis, true);
            enterWhatsThisMode();
            showTool(WhatsThis, false);
        });
        break;
    default:
        break;
    }
}

void frmDualVideo::openVideo() {
    // dialog_ is set during opening(). Without it, the click fails with a ProgramError.
    if (!dialog_)
        throw ProgramError(ErrorNumber::InvalidProcedureCall, "The file dialog is missing");
    CommonDialog& dialog = *dialog_;
    dialog.CancelError = true;
    dialog.StartNearLastFile(app().AppPath);
    dialog.Filter = QString(CommonDialog::AllVideos) + "|Video files (*.mpg)|*.mpg|(*.avi)|*.avi";
    dialog.ShowOpen(this);
    // The file goes to the selected panel, which is rewound to 0, and its button is given the
    // selected picture again.
    VideoPanel* player = MdPlayer[SelectedWindow];
    player->LoadVideo(dialog.FileName);
    player->SetPosition(0);
    ImgWindows[SelectedWindow]->setPicture(DImgListWindows[1], SelectedWindow + 1);
}

void frmDualVideo::toggleAngles() {
    // Only the button pictures are handled here. When angles turn on, the line button is shown
    // off; Measure keeps the modes themselves.
    const bool on = Measure.ToggleAngles();
    showTool(DrawAngles, on);
    if (on)
        showTool(DrawLines, false);
    Overlay->update();
    showDrawingPointer();
}

void frmDualVideo::toggleLines() {
    const bool on = Measure.ToggleLines();
    showTool(DrawLines, on);
    if (on)
        showTool(DrawAngles, false);
    Overlay->update();
    showDrawingPointer();
}

// The drawing pointer over the videos says that a press there draws.
void frmDualVideo::showDrawingPointer() {
    const frmDummy* store = frmDummy::Instance();
    for (VideoPanel* player : MdPlayer) {
        // The draw cursor comes from the frmDummy instance. Without it, every panel keeps its
        // default cursor.
        if ((Measure.AngleMode || Measure.LineMode) && store)
            player->setCursor(store->DrawCursor);
        else
            player->unsetCursor();
    }
}

void frmDualVideo::zoom() {
    // Drawings are hidden first, because their points were taken in window twips from where the
    // panels stood before.
    Measure.HideAll();
    Overlay->update();
    if (Zoomed) {
        Zoomed = false;
        showTool(Zoom, false);
        showNormalLayout();
    } else {
        Zoomed = true;
        showTool(Zoom, true);
        // Zooming hides all four panels, then shows only the selected one at the enlarged
        // rectangle.
        for (VideoPanel* player : MdPlayer)
            player->hide();
        MdPlayer[SelectedWindow]->setGeometry(twipRect(layout_.zoomed));
        MdPlayer[SelectedWindow]->show();
    }
}

void frmDualVideo::ImgWindows_Click(int index) {
    eachStep({
        [&] {
            // Every button and marker is cleared before the new one is marked, because the clicked
            // index may be the old selection.
            for (int k = 0; k < 4; ++k) {
                ImgWindows[k]->setPicture(DImgListWindows[0], k + 1);
                MdPlayer[k]->SetMarkerColour(kUnselected);
            }
        },
        [&] { SelectedWindow = static_cast<std::int16_t>(index); },
        [&] {
            ImgWindows[index]->setPicture(DImgListWindows[1], index + 1);
            MdPlayer[index]->SetMarkerColour(kSelected);
        },
        [&] {
            // The zoom moves to the newly selected window.
            if (Zoomed) {
                // Zoomed is cleared first so the Zoom click takes its zoom-in branch and enlarges
                // the newly selected panel.
                Zoomed = false;
                ImgMain_Click(Zoom);
            }
        },
    });
}

void frmDualVideo::stripPressFailed(int number) {
    // Only GeneralFailure shows a message, with the window numbered from 1; other failures pass
    // silently here.
    if (number == ErrorNumber::GeneralFailure)
        showMessage(this, QString(),
                    "You must load a video file to window number " + QString(" ") +
                        QString::number(SelectedWindow + 1),
                    QMessageBox::Information);
}

QPointF frmDualVideo::windowPoint(int k, double x, double y) const {
    // Adding the panel's position turns panel-relative twips into window twips, the one space the
    // overlay draws in. At 15 twips per pixel, a panel at pixel (384,96) maps (100,200) to
    // (5860,1640).
    const QPoint origin = MdPlayer[k]->pos();
    return {pixelsToTwipsX(origin.x()) + x, pixelsToTwipsY(origin.y()) + y};
}

void frmDualVideo::MdPlayer_PointerDown(int k, double x, double y) {
    // A press past the line limit shows the message, and the overlay repaints either way.
    if (Measure.PointerDown(k, windowPoint(k, x, y)) == LineAngleMeasure::Press::NoMoreLines)
        showMessage(this, "Line",
                    "There are no more lines, Press the line button to clear all lines",
                    QMessageBox::Information);
    Overlay->update();
}

void frmDualVideo::MdPlayer_PointerMove(int k, double x, double y) {
    // Moves are ignored unless a drawing mode is on, so hovering causes no repaint.
    if (!Measure.AngleMode && !Measure.LineMode)
        return;
    Measure.PointerMove(k, windowPoint(k, x, y));
    Overlay->update();
}

QImage frmDualVideo::FramePicture() const {
    VideoPanel* player = MdPlayer[SelectedWindow];
    // The image is empty when the selected panel has no video, and CopyFrame then leaves the
    // clipboard untouched.
    if (!player->HasVideo())
        return {};
    // The picture as the user sees it, without the selection's frame.
    const QColor marker = player->MarkerColour();
    // The marker is blanked only for the grab and restored right after.
    player->SetMarkerColour(QColor());
    QPixmap picture = player->grab();
    player->SetMarkerColour(marker);
    QPainter painter(&picture);
    // The overlay paints in window coordinates. Shifting by the panel's negative position lands
    // the drawings on the grabbed panel, and whatever falls outside the pixmap is cut off.
    painter.translate(-player->pos());
    MeasureOverlay::Paint(painter, Measure);
    painter.end();
    // The picture says what it shows, for whoever keeps it.
    QImage image = picture.toImage();
    // The window is numbered from 1 and the frame is the position truncated to an int. The angle
    // text is added only when its label is visible and not blank.
    image.setText("Title", QString("Kinetra video window %1, frame %2")
                               .arg(SelectedWindow + 1)
                               .arg(static_cast<int>(player->Position())));
    if (Measure.lblAng.visible && !Measure.lblAng.text.trimmed().isEmpty())
        image.setText("Angle", Measure.lblAng.text.trimmed());
    return image;
}

void frmDualVideo::CopyFrame() {
    const QImage picture = FramePicture();
    if (picture.isNull())
        return;
    // PNG made here keeps the picture's texts; the clipboard's own conversion drops them.
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is encoded into memory and offered alongside the plain image data.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    auto* data = new QMimeData;
    data->setImageData(picture);
    data->setData("image/png", png);
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void frmDualVideo::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The Copy shortcut is checked first. Then 1 to 4 with no modifiers select windows 1 to 4
    // (Key_1 is index 0), Z toggles zoom, and other keys go to the strip; only keys the strip
    // refuses reach QWidget.
    if (event->matches(QKeySequence::Copy)) {
        CopyFrame();
    } else if (key >= Qt::Key_1 && key <= Qt::Key_4 && event->modifiers() == Qt::NoModifier) {
        ImgWindows_Click(key - Qt::Key_1);
    } else if (key == Qt::Key_Z && event->modifiers() == Qt::NoModifier) {
        ImgMain_Click(Zoom);
    } else if (!(Strip && Strip->handleKey(key))) {
        QWidget::keyPressEvent(event);
    }
}
