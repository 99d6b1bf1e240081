/*
 * Runs the model view window: a video panel for the user's swing with a model golfer picture laid
 * over it, which the user can show, step frame by frame, move, resize and fade. The constructor
 * creates the widgets and calls opening, which takes the shared picture lists from frmDummy, lays
 * everything out in twips from LayOutModelView and wires the signals through connectControls.
 * Tools holds the tool state that the four tool buttons change and that the roller, wheel and key
 * handlers check before acting. The four scroll bars hold the model rectangle: keys and bar clicks
 * change the bars, and followBars copies them into ImgModel.
 */
#include "model_view/frm_model.h"

#include "common/failure.h"
#include "common/image_list.h"
#include "common/message_box.h"
#include "common/picture_control.h"
#include "common/program_error.h"
#include "common/twips.h"
#include "model_view/model_overlay.h"
#include "shell/app_context.h"
#include "shell/common_dialog.h"
#include "shell/frm_dummy.h"
#include "shell/whats_this.h"
#include "video/frame_counter.h"
#include "video/frame_roller.h"
#include "video/video_control_strip.h"
#include "video/video_panel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

namespace {

// Indexes of the tool buttons in ImgMain; showTool shows picture index + 1 for each.
enum Tool { OpenVideo, ShowModel, AdjustModel, WhatsThis };

// One pixel's worth of twips, the keyboard's nudge.
double pixelTwips() {
    return twipsPerPixelX();
}

} // namespace

frmModel::frmModel(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Model View");
    setObjectName("frmModel");
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::black);
    setPalette(background);
    setFocusPolicy(Qt::StrongFocus);

    MediaPlayer1 = new VideoPanel(this);
    MediaPlayer1->setObjectName("MediaPlayer1");
    MediaPlayer1->setFocusPolicy(Qt::ClickFocus);
    // Tips follow Tool order, and each button's click reaches ImgMain_Click with its own index.
    const char* const tips[4] = {"Open Video File", "Show Model Image", "Adjust Model Image",
                                 "What's This Help"};
    for (int i = 0; i < 4; ++i) {
        ImgMain[i] = new PictureControl(this);
        ImgMain[i]->setObjectName(QString("ImgMain%1").arg(i));
        ImgMain[i]->setToolTip(tips[i]);
        OnClick(ImgMain[i], [this, i] { ImgMain_Click(i); });
    }
    // Only the Open Video button shows its pressed picture while the mouse is down; the other
    // buttons set theirs in their click actions.
    connect(ImgMain[OpenVideo], &PictureControl::mousePressed, this,
            [this] { eachStep({[&] { showTool(OpenVideo, true); }}); });
    connect(ImgMain[OpenVideo], &PictureControl::mouseReleased, this,
            [this] { eachStep({[&] { showTool(OpenVideo, false); }}); });
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll2 = new QScrollBar(Qt::Horizontal, this);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll2 = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {HScroll1, HScroll2, VScroll1, VScroll2}) {
        bar->hide();
        // The wide range lasts until layOutScrollBars applies the layout's ranges; a single step
        // is one twip.
        bar->setRange(0, 32767);
        bar->setSingleStep(1);
        // A click beside the slider moves the model ten pixels.
        bar->setPageStep(int(std::lround(10 * pixelTwips())));
    }
    ImgVideoPlate = new PictureControl(this);
    ImgVCLabel = new PictureControl(this);
    ImgPlay = new PictureControl(this);
    ImgPlay->setToolTip("Play Video");
    ImgRoller = new PictureControl(this);
    ImgRoller->setToolTip("Video Roller");
    ImgModelControl[1] = new PictureControl(this);
    // The model roller's plate passes mouse events through to whatever lies under it.
    ImgModelControl[1]->setAttribute(Qt::WA_TransparentForMouseEvents);
    ImgModelControl[0] = new PictureControl(this);
    ImgModelControl[0]->setToolTip("Model Roller");
    ImgMCLabel = new PictureControl(this);
    // The overlay starts hidden; resizeEvent stretches it over the whole form, and opening raises
    // it above the other controls.
    ImgModel = new ModelOverlay(this);
    ImgModel->hide();

    eachStep({[this] { opening(); }});
}

frmModel::~frmModel() = default;

// Both timers belong to the rollers made in opening, so these work only once opening has created
// them; the step modes read 0 before that.
QTimer& frmModel::timerVideo() {
    return videoRoller_->timer();
}

QTimer& frmModel::TimerModel() {
    return modelRoller_->timer();
}

std::int16_t frmModel::StepMode() const {
    return videoRoller_ ? videoRoller_->StepMode() : 0;
}

std::int16_t frmModel::ModelStepMode() const {
    return modelRoller_ ? modelRoller_->StepMode() : 0;
}

void frmModel::opening() {
    const QSizeF screen = screenSizeTwips();
    // An unset unit (zero or less) falls back to a twentieth of the screen in twips: a
    // 28800-twip-wide screen gives 1440.
    const double unitX = app().UnitX > 0 ? app().UnitX : screen.width() / 20;
    const double unitY = app().UnitY > 0 ? app().UnitY : screen.height() / 20;
    const double bar = pixelsToTwipsY(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    layout_ = LayOutModelView(screen, unitX, unitY, bar);
    eachStep({
        // 1. Pictures, help topics, the shared file dialog.
        [&] {
            // The image lists are pointers into the frmDummy store, which has to stay alive as
            // long as this form uses them.
            frmDummy& store = frmDummy::Required("the model view");
            DImgListVideo[0] = &store.DImgListVideo[0];
            DImgListVideo[1] = &store.DImgListVideo[1];
            DImgListMain[0] = &store.DImgListMain[0];
            DImgListMain[1] = &store.DImgListMain[1];
            DImgListModel = &store.DImgListModel;
            Counter = new FrameCounter(this, store.DImgListLED);
            const RollerLooks looks{DImgListVideo[0], 2, DImgListVideo[1], 2, 3, 4, 5, 6};
            videoRoller_ = new FrameRoller(ImgRoller, looks, this);
            modelRoller_ = new FrameRoller(ImgModelControl[0], looks, this);
            ImgVideoPlate->setPicture(&store.ImgPlates, 2);
            ImgModelControl[1]->setPicture(&store.ImgPlates, 3);
            ImgVCLabel->setPicture(&store.ImgCaptions, 1);
            ImgMCLabel->setPicture(&store.ImgCaptions, 2);
            for (QWidget* control :
                 {static_cast<QWidget*>(ImgMain[0]), static_cast<QWidget*>(ImgMain[1]),
                  static_cast<QWidget*>(ImgMain[2]), static_cast<QWidget*>(ImgMain[3]),
                  static_cast<QWidget*>(ImgPlay), static_cast<QWidget*>(ImgRoller),
                  static_cast<QWidget*>(ImgModelControl[0]), static_cast<QWidget*>(HScroll1),
                  static_cast<QWidget*>(HScroll2), static_cast<QWidget*>(VScroll1),
                  static_cast<QWidget*>(VScroll2)})
                control->setCursor(store.ButtonCursor);
            // Wiring comes after the rollers and counter exist, since connectControls connects to
            // them.
            connectControls();
        },
        [&] { dialog_ = &CommonDialog1(); },
        [&] {
            setHelpTopic(ImgPlay, 4004);
            setHelpTopic(ImgRoller, 4004);
            setHelpTopic(ImgModelControl[0], 4005);
            setHelpTopic(ImgModelControl[1], 4005);
            setHelpTopic(ImgMain[ShowModel], 4002);
            setHelpTopic(ImgMain[AdjustModel], 4003);
            for (QScrollBar* bar : {HScroll1, HScroll2, VScroll1, VScroll2})
                setHelpTopic(bar, 4006);
        },
        // 2. States.
        [&] {
            Tools = ModelTools{};
            // Model frames count from 1; with no model list the frame count is 0.
            ModelFrame = 1;
            ModelFrameCount = static_cast<std::int16_t>(DImgListModel ? DImgListModel->Count() : 0);
        },
        [&] {
            // The form fills the primary screen, or takes 1024x768 when there is none.
            resize(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                    : QSize(1024, 768));
        },
        // 3, 4. The video panel on the intro.
        [&] {
            MediaPlayer1->setGeometry(twipRect(layout_.panel));
            MediaPlayer1->show();
        },
        [&] { MediaPlayer1->LoadVideo(FindFileNoCase(app().AppPath, "kinetra_start.mpg")); },
        [&] { MediaPlayer1->SetPlayerMode(1); },
        [&] { MediaPlayer1->SetPosition(1.0); },
        // 5. The model where the video is, hidden.
        [&] {
            // The model starts over the video panel; this has to come before layOutScrollBars,
            // which takes the bars' values from the model rectangle.
            ImgModel->SetModelRect(layout_.panel);
            ImgModel->hide();
        },
        // 6 to 9. The scroll bars.
        [&] { layOutScrollBars(); },
        // 10. Tool buttons.
        [&] {
            for (int i = 0; i < 4; ++i) {
                showTool(i, false);
                ImgMain[i]->setGeometry(twipRect(layout_.tools[i]));
            }
        },
        // 11. The first model picture.
        [&] { ImgModel->SetPicture(DImgListModel, 1); },
        // 12 to 14. Video controls, model roller, captions.
        [&] { layOutVideoControls(); },
        [&] { ImgVCLabel->setGeometry(twipRect(layout_.videoCaption)); },
        [&] { ImgMCLabel->setGeometry(twipRect(layout_.modelCaption)); },
    });
    // Raising last keeps the overlay above every control placed or lowered in the steps above.
    ImgModel->raise();
}

void frmModel::layOutScrollBars() {
    const auto place = [](QScrollBar* bar, const QRectF& rect, const BarRange& range,
                          double value) {
        bar->setGeometry(twipRect(rect));
        // Each bar's range comes from SetBarRange, given its current range and the layout's, and
        // its value is the rounded model edge or size; all bars stay hidden until adjust mode.
        const BarRange kept =
            SetBarRange({bar->minimum(), bar->maximum()}, range.minimum, range.maximum);
        bar->setRange(kept.minimum, kept.maximum);
        bar->setValue(int(std::lround(value)));
        bar->hide();
    };
    // The bars follow the model only once they hold its values.
    const QSignalBlocker blocks[] = {QSignalBlocker(HScroll1), QSignalBlocker(HScroll2),
                                     QSignalBlocker(VScroll1), QSignalBlocker(VScroll2)};
    // Width and height go to HScroll1 and VScroll1, left and top to HScroll2 and VScroll2;
    // followBars reads them back in the same pairing.
    const QRectF model = ImgModel->ModelRect();
    eachStep({[&] { place(HScroll1, layout_.widthBar, layout_.widthRange, model.width()); },
              [&] { place(HScroll2, layout_.leftBar, layout_.leftRange, model.left()); },
              [&] { place(VScroll1, layout_.heightBar, layout_.heightRange, model.height()); },
              [&] { place(VScroll2, layout_.topBar, layout_.topRange, model.top()); }});
}

void frmModel::layOutVideoControls() {
    eachStep({
        [&] { ImgPlay->setPicture(DImgListVideo[0], 1); },
        [&] { ImgRoller->setPicture(DImgListVideo[0], 2); },
        [&] {
            ImgVideoPlate->setGeometry(twipRect(layout_.plate));
            // The plates are lowered so the play button, roller and counter lights sit on top of
            // them.
            ImgVideoPlate->lower();
        },
        [&] { ImgPlay->setGeometry(twipRect(layout_.play)); },
        [&] { ImgRoller->setGeometry(twipRect(layout_.roller)); },
        [&] {
            // The counter reads 0 until the panel reports a position.
            Counter->ShowFrameNumber(0);
            for (int i = 0; i < 2; ++i)
                Counter->ImgLED[i]->setGeometry(twipRect(layout_.led[i]));
        },
        [&] {
            ImgModelControl[1]->setGeometry(twipRect(layout_.modelPlate));
            ImgModelControl[1]->lower();
        },
        [&] {
            ImgModelControl[0]->setGeometry(twipRect(layout_.modelRoller));
            ImgModelControl[0]->setPicture(DImgListVideo[0], 2);
        },
    });
}

void frmModel::connectControls() {
    connect(MediaPlayer1, &VideoPanel::PositionChanged, this, [this](double, double position) {
        eachStep({[&] { Counter->ShowFrameNumber(position); }});
    });
    // The play button and the video roller wait for a video of the user's.
    connect(ImgPlay, &PictureControl::mousePressed, this, [this] {
        if (!Tools.VideoOpen)
            return;
        // Pressing play stops the video roller's timer, shows the pressed picture and starts the
        // video; release stops roller stepping and restores the picture.
        eachStep({[&] { timerVideo().stop(); }, [&] { ImgPlay->setPicture(DImgListVideo[1], 1); },
                  [&] { MediaPlayer1->Play(); }});
    });
    connect(ImgPlay, &PictureControl::mouseReleased, this, [this] {
        if (!Tools.VideoOpen)
            return;
        eachStep({[&] { videoRoller_->stopStepping(); },
                  [&] { ImgPlay->setPicture(DImgListVideo[0], 1); }});
    });
    connect(ImgRoller, &PictureControl::mousePressed, this, [this] {
        if (Tools.VideoOpen)
            videoRoller_->press();
    });
    connect(ImgRoller, &PictureControl::mouseMoved, this,
            [this](Qt::MouseButtons, double x, double y) {
                if (Tools.VideoOpen)
                    videoRoller_->move(x, y);
            });
    // Release goes to the roller whether or not a video is open.
    connect(ImgRoller, &PictureControl::mouseReleased, videoRoller_, &FrameRoller::release);
    connect(videoRoller_, &FrameRoller::step, this,
            [this](int direction) { StepVideo(*MediaPlayer1, direction); });

    // The model roller waits for the model.
    connect(ImgModelControl[0], &PictureControl::mousePressed, this, [this] {
        if (Tools.ModelShown)
            modelRoller_->press();
    });
    connect(ImgModelControl[0], &PictureControl::mouseMoved, this,
            [this](Qt::MouseButtons, double x, double y) {
                if (Tools.ModelShown)
                    modelRoller_->move(x, y);
            });
    connect(ImgModelControl[0], &PictureControl::mouseReleased, this, [this] {
        if (Tools.ModelShown)
            modelRoller_->release();
    });
    // The model roller's direction is not used here; ImgModelTick takes the step mode from the
    // roller itself.
    connect(modelRoller_, &FrameRoller::step, this, [this] { ImgModelTick(); });

    // Any change of a bar, by dragging, page clicks or arrow keys, reshapes the model.
    for (QScrollBar* bar : {HScroll1, HScroll2, VScroll1, VScroll2})
        connect(bar, &QScrollBar::valueChanged, this, [this] { followBars(); });
}

void frmModel::ImgModelTick() {
    eachStep({[&] {
        // ModelStep works out the next frame from the current one, the step mode, the frame count
        // and whether the model is shown; the picture is replaced only when the frame changes.
        const ModelTick tick =
            ModelStep(ModelFrame, ModelStepMode(), ModelFrameCount, Tools.ModelShown);
        if (tick.stopTimer)
            TimerModel().stop();
        if (tick.frame != ModelFrame) {
            ModelFrame = static_cast<std::int16_t>(tick.frame);
            ImgModel->SetPicture(DImgListModel, ModelFrame);
        }
    }});
}

void frmModel::followBars() {
    eachStep({[&] {
        ImgModel->SetModelRect(
            QRectF(HScroll2->value(), VScroll2->value(), HScroll1->value(), VScroll1->value()));
    }});
}

void frmModel::showTool(int index, bool pressed) {
    // The pressed state picks list 1 and the released state list 0; the picture index is the tool
    // plus one, so Adjust Model uses picture 3.
    ImgMain[index]->setPicture(DImgListMain[pressed ? 1 : 0], index + 1);
}

void frmModel::ImgMain_Click(int index) {
    trapWithMessage(this, "Model view Error", QMessageBox::Information, [&] {
        switch (index) {
        case OpenVideo:
            openVideo();
            break;
        case ShowModel:
            showModel();
            break;
        case AdjustModel:
            adjustModel();
            break;
        case WhatsThis:
            // What's This shows its pressed picture around the call to enterWhatsThisMode and
            // restores it afterwards.
            showTool(WhatsThis, true);
            enterWhatsThisMode();
            showTool(WhatsThis, false);
            break;
        default:
            break;
        }
    });
}

void frmModel::openVideo() {
    showTool(OpenVideo, false);
    if (!dialog_)
        throw ProgramError(ErrorNumber::InvalidProcedureCall, "The file dialog is missing");
    CommonDialog& dialog = *dialog_;
    dialog.CancelError = true;
    dialog.StartNearLastFile(app().AppPath);
    // Filter entries come in description|pattern pairs after the all-videos entry.
    dialog.Filter =
        QString(CommonDialog::AllVideos) + "|Video files (*.mpg)|*.mpg|Video files (*.avi)|*.avi";
    dialog.DialogTitle = "Open Golfswing Files";
    dialog.Flags = CommonDialog::FileMustExist + CommonDialog::HideReadOnly +
                   CommonDialog::LongNames + CommonDialog::PathMustExist;
    dialog.ShowOpen(this);
    MediaPlayer1->LoadVideo(dialog.FileName);
    // VideoOpened runs only once ShowOpen and LoadVideo have returned, so a throw from either
    // leaves the tool state as it was.
    Tools.VideoOpened();
}

void frmModel::showModel() {
    // ShowModel updates Tools and reports NoVideo when no video has been opened; on refusal
    // nothing else changes.
    if (Tools.ShowModel() == ModelTools::Refusal::NoVideo) {
        showMessage(this, "Show Model Error", "You Must Frist Open a Video File.",
                    QMessageBox::Information);
        return;
    }
    // The button stays pressed while the model is on show.
    showTool(ShowModel, Tools.ModelShown);
    if (Tools.ModelShown) {
        ImgModel->show();
        ImgModel->raise();
        return;
    }
    // Hiding the model also releases the adjust button and hides the bars.
    ImgModel->hide();
    showTool(AdjustModel, false);
    for (QScrollBar* bar : {HScroll1, HScroll2, VScroll1, VScroll2})
        bar->hide();
}

void frmModel::adjustModel() {
    if (Tools.AdjustModel() == ModelTools::Refusal::ModelHidden) {
        showMessage(this, "Adjust Model Error",
                    "You Must Press the Show Model Button First to Adjust The Model.",
                    QMessageBox::Information);
        return;
    }
    // Adjust mode shows the bars and the pressed button together, and leaving it hides both.
    showTool(AdjustModel, Tools.AdjustMode);
    for (QScrollBar* bar : {HScroll1, HScroll2, VScroll1, VScroll2})
        bar->setVisible(Tools.AdjustMode);
}

void frmModel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The overlay covers the whole form and is raised again so it stays on top after a resize.
    ImgModel->setGeometry(rect());
    ImgModel->raise();
}

// The wheel over the model or its roller makes the model more or less opaque.
void frmModel::wheelEvent(QWheelEvent* event) {
    const QPointF at = event->position();
    const QRectF model = ImgModel->ModelRect();
    const QRectF shown = twipsToPixels(model);
    const bool overModel = ImgModel->isVisible() && shown.contains(at);
    const bool overRoller = ImgModelControl[1]->geometry().contains(at.toPoint());
    // The wheel falls to the base class when the model is hidden, when the pointer is over neither
    // the model (converted to pixels) nor the roller plate, or when there is no vertical turn.
    if (!Tools.ModelShown || !(overModel || overRoller) || event->angleDelta().y() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // Opacity moves in tenths: at 0.5 a wheel turn up gives 6 and so 0.6; the tooltip reads
    // Opacity back, so it shows the value the overlay kept.
    const int tenths =
        int(std::lround(ImgModel->Opacity() * 10)) + (event->angleDelta().y() > 0 ? 1 : -1);
    ImgModel->SetOpacity(tenths / 10.0);
    QToolTip::showText(
        event->globalPosition().toPoint(),
        QString("Model opacity %1%").arg(int(std::lround(ImgModel->Opacity() * 100))), this);
    event->accept();
}

// While adjusting, the arrows move the model a pixel and Shift+arrows size it; the bars
// follow, and the model follows the bars.
void frmModel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (!Tools.AdjustMode || !arrow) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Shift picks a size bar (HScroll1 for width, VScroll1 for height); otherwise a position bar
    // is used (HScroll2 for left, VScroll2 for top). Left and Up subtract.
    const bool size = event->modifiers() & Qt::ShiftModifier;
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const int sign = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    QScrollBar* bar = horizontal ? (size ? HScroll1 : HScroll2) : (size ? VScroll1 : VScroll2);
    const double step = horizontal ? twipsPerPixelX() : twipsPerPixelY();
    // The step is one pixel in twips, rounded. setValue keeps the value inside the bar's range,
    // and a changed value then moves the model through followBars; at 15 twips a pixel,
    // Shift+Right widens the model by 15.
    bar->setValue(bar->value() + int(std::lround(sign * step)));
    event->accept();
}
