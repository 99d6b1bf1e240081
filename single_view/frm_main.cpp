/*
 * Shows one swing video on the left and graphs of its swing data on the right. The constructor
 * creates and wires the controls, and opening() lays them out once the shared picture store and
 * file dialog are found. The open button leads to ImgForm_Click, which takes a video path from the
 * dialog, reads the swing data file of the same name through LoadSwingData and draws graph kind 0
 * with ShowGraph. VideoOpen and SwingLoaded gate every drawing. plot_ keeps the last drawn plot,
 * so tooltips and the context menu can read values back from it, while graphKind_, LinearGraphs
 * and FitScale decide what each redraw shows.
 */
#include "single_view/frm_main.h"

#include "common/failure.h"
#include "common/image_list.h"
#include "common/message_box.h"
#include "common/picture_control.h"
#include "common/program_error.h"
#include "common/twips.h"
#include "shell/app_context.h"
#include "shell/common_dialog.h"
#include "shell/frm_dummy.h"
#include "shell/whats_this.h"
#include "single_view/graph_panel.h"
#include "single_view/picture_box.h"
#include "video/video_control_strip.h"
#include "video/video_panel.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QToolTip>
#include <memory>
#include <utility>

namespace {

const QColor kPurple(128, 0, 128);
const QColor kLegendText(255, 255, 0);

QRect twips(double left, double top, double width, double height) {
    return twipRect(left, top, width, height);
}

} // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Single view window");
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::black);
    setPalette(background);
    setFocusPolicy(Qt::StrongFocus);

    // Shapes first: they lie behind every other control.
    shpMonitor = new ShapeControl(kPurple, Qt::black, 2, this);
    shpGraphs = new ShapeControl(kPurple, Qt::black, 2, this);
    picLinear = new PictureBox(this);
    picLinear->setAutoFillBackground(false);
    MDPlayer = new VideoPanel(this);
    // A click gives the panel the focus, so the help key opens its topic; the
    // stepping keys it does not use still reach the window.
    MDPlayer->setFocusPolicy(Qt::ClickFocus);
    for (int i = 0; i < 2; ++i) {
        ImgForm[i] = new PictureControl(this);
        connect(ImgForm[i], &PictureControl::mousePressed, this,
                [this, i](Qt::MouseButton) { ImgForm_MouseDown(i); });
        connect(ImgForm[i], &PictureControl::mouseReleased, this,
                [this, i](Qt::MouseButton) { ImgForm_MouseUp(i); });
        OnClick(ImgForm[i], [this, i] { ImgForm_Click(i); });
    }
    ImgForm[0]->setToolTip("Open video file");
    ImgForm[1]->setToolTip("What's This Help");
    ImgGraphMain = new PictureControl(this);
    ImgGraphMain->setToolTip("Graph Control");
    OnClick(ImgGraphMain, [this] { ImgGraphMain_Click(); });
    const char* const subTips[3] = {"Displacement", "Velocity", "Acceleration"};
    for (int i = 0; i < 3; ++i) {
        ImgGraphSub[i] = new PictureControl(this);
        ImgGraphSub[i]->setToolTip(subTips[i]);
        OnClick(ImgGraphSub[i], [this, i] { ImgGraphSub_Click(i); });
    }
    LineShoulder = new LineControl(QColor(0, 192, 0), 2, this);
    lineWrist = new LineControl(QColor(255, 0, 0), 2, this);
    const char* const legend[2] = {"Wrist", "Shoulder"};
    for (int i = 0; i < 2; ++i) {
        LblLine[i] = new QLabel(legend[i], this);
        LblLine[i]->setAutoFillBackground(true);
        QPalette colours = LblLine[i]->palette();
        colours.setColor(QPalette::Window, kPurple);
        colours.setColor(QPalette::WindowText, kLegendText);
        LblLine[i]->setPalette(colours);
        LblLine[i]->setAlignment(Qt::AlignCenter);
    }
    // The strip's frame counter follows the player through this connection.
    connect(MDPlayer, &VideoPanel::PositionChanged, this, &frmMain::MDPlayer_PositionChanged);
    // The window filters the graph picture's events so it can give value tooltips and the
    // fit-scale menu.
    picLinear->installEventFilter(this);

    // Layout runs inside a trap, so a failure in opening() shows a warning box and the window is
    // still constructed, with the controls created so far.
    trapWithMessage(this, "Error", QMessageBox::Warning, [this] { opening(); });
}

frmMain::~frmMain() = default;

void frmMain::opening() {
    const double unitX = app().UnitX;
    const double unitY = app().UnitY;

    // 1. Pictures and the shared file dialog.
    frmDummy& store = frmDummy::Required("the single view");
    DImgListForm = &store.DImgListForm;
    DImgListGraph[0] = &store.DImgListGraph[0];
    DImgListGraph[1] = &store.DImgListGraph[1];
    dialog_ = &CommonDialog1();
    // The lambdas read MDPlayer and VideoOpen at each call, so the strip always sees the window's
    // current state rather than a copy taken here.
    Strip = new VideoControlStrip(this,
                                  {store.ImgPlates, 1, store.DImgListVideoControls[0],
                                   store.DImgListVideoControls[1], store.DImgListLED},
                                  {[this] { return MDPlayer; },
                                   [this] { return VideoOpen; },
                                   {},
                                   "Frame Roller",
                                   store.ButtonCursor});
    for (PictureControl* button :
         {ImgForm[0], ImgForm[1], ImgGraphMain, ImgGraphSub[0], ImgGraphSub[1], ImgGraphSub[2]})
        button->setCursor(store.ButtonCursor);

    // 2. Help topics.
    setHelpTopic(MDPlayer, 2001);
    setHelpTopic(ImgGraphMain, 2003);
    for (PictureControl* sub : ImgGraphSub)
        setHelpTopic(sub, 2004);
    for (PictureControl* button : Strip->ImgVideoControl)
        setHelpTopic(button, 2005);

    // 3, 4. Mode, and the screen's size for the window.
    LinearGraphs = true;
    VideoOpen = false;
    // Without a primary screen the window falls back to 1024 by 768; W and H are taken after the
    // resize, so the strip is laid out for the real size.
    resize(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                            : QSize(1024, 768));
    const double W = pixelsToTwipsX(width());
    const double H = pixelsToTwipsY(height());

    // 5. Control strip and frame counter.
    Strip->VideoControl_SetUp(W, H, unitX, unitY);

    // 6 to 9. Frames, drawing surface and player.
    const double monitorLeft = unitX / 4, monitorTop = 0.5 * unitY;
    // Both frames share this size; the graphs frame starts at 10.25 units, the monitor's
    // quarter-unit left edge plus its 9.5 width plus a half-unit gap.
    const double frameWidth = 9.5 * unitX, frameHeight = 13 * unitY;
    shpMonitor->setGeometry(twips(monitorLeft, monitorTop, frameWidth, frameHeight));
    const double graphsLeft = 10.25 * unitX, graphsTop = 0.5 * unitY;
    shpGraphs->setGeometry(twips(graphsLeft, graphsTop, frameWidth, frameHeight));
    // A quarter-unit inset on each side of the 9.5-unit frame leaves the 9-unit picture width.
    const double picLeft = graphsLeft + unitX / 4, picTop = graphsTop + 3 * unitY;
    const double picWidth = 9 * unitX;
    picLinear->setGeometry(twips(picLeft, picTop, picWidth, 9 * unitY));
    picLinear->Surface().Cls();
    MDPlayer->setGeometry(
        twips(monitorLeft + unitX / 2, monitorTop + 3 * unitY, frameWidth - unitX, 9 * unitY));
    MDPlayer->show();

    // 10, 11. Graph buttons.
    ImgGraphMain->setPicture(DImgListGraph[0], 1);
    // The main button is three quarters of the picture's width, set 0.12 of it in from the left;
    // with 9 units that is 6.75 units wide and 1.08 in.
    const double mainWidth = picWidth * 0.75, mainHeight = 1.2 * unitY, mainTop = 0.75 * unitY;
    const double mainLeft = picLeft + picWidth * 0.12;
    ImgGraphMain->setGeometry(twips(mainLeft, mainTop, mainWidth, mainHeight));
    // Each sub button takes a third of the main width, so the three sit side by side under it,
    // with a gap of 0.05 of the main height above them.
    const double subWidth = mainWidth * 0.33, subTop = mainTop + mainHeight * 1.05;
    for (int i = 0; i < 3; ++i) {
        ImgGraphSub[i]->setPicture(DImgListGraph[0], i + 3);
        ImgGraphSub[i]->setGeometry(twips(mainLeft + i * subWidth, subTop, subWidth, 1.2 * unitY));
    }

    // 12, 13. Open and What's This buttons.
    ImgForm[0]->setPicture(DImgListForm, 1);
    // Picture 1 is the released face of the open button; the mouse handlers switch it to 2 while
    // it is pressed.
    ImgForm[0]->setGeometry(twips(monitorLeft + 2 * unitX, unitY, 1.5 * unitX, 1.5 * unitX));
    ImgForm[1]->setPicture(DImgListForm, 3);
    ImgForm[1]->setGeometry(twips(monitorLeft + 6 * unitX, unitY, 1.5 * unitX, 1.5 * unitX));

    // 14, 15. The legend, hidden until the angular graphs show it.
    for (QWidget* control : {static_cast<QWidget*>(LblLine[0]), static_cast<QWidget*>(LblLine[1]),
                             static_cast<QWidget*>(LineShoulder), static_cast<QWidget*>(lineWrist)})
        control->hide();
    const double legendY = graphsTop + frameHeight - unitY / 2;
    const double shoulderLeft = graphsLeft + unitX;
    LineShoulder->SetLine(shoulderLeft, shoulderLeft + unitX, legendY);
    const double labelHeight = 2 * unitY / 3;
    // Width of a label is its text's advance in twips plus half a unit of padding.
    auto labelWidth = [&](QLabel* label) {
        return pixelsToTwipsX(label->fontMetrics().horizontalAdvance(label->text())) + unitX / 2;
    };
    const double wristLabelLeft = shoulderLeft + unitX;
    const double wristLabelWidth = labelWidth(LblLine[0]);
    LblLine[0]->setGeometry(
        twips(wristLabelLeft, legendY - unitY / 3, wristLabelWidth, labelHeight));
    // 20 twips of space separate the first label from the next line segment.
    const double wristLeft = wristLabelLeft + wristLabelWidth + 20;
    lineWrist->SetLine(wristLeft, wristLeft + unitX, legendY);
    LblLine[1]->setGeometry(
        twips(wristLeft + unitX, legendY - unitY / 3, labelWidth(LblLine[1]), labelHeight));

    // Lowering them again here keeps both frames behind every control, whatever stacking the
    // layout left.
    shpMonitor->lower();
    shpGraphs->lower();
}

void frmMain::ImgForm_MouseDown(int index) {
    // Pressed faces are picture 2 for the open button and 4 for the help button; the release
    // handler restores 1 and 3.
    eachStep({[&] { ImgForm[index]->setPicture(DImgListForm, index == 0 ? 2 : 4); }});
}

void frmMain::ImgForm_MouseUp(int index) {
    eachStep({[&] { ImgForm[index]->setPicture(DImgListForm, index == 0 ? 1 : 3); }});
}

void frmMain::ImgForm_Click(int index) {
    if (index == 1) {
        eachStep({[] { enterWhatsThisMode(); }});
        return;
    }
    // Everything that can fail runs inside untilFailure, which gives back the failure instead of
    // throwing.
    const auto failure = untilFailure([this] {
        if (!dialog_)
            throw ProgramError(ErrorNumber::InvalidProcedureCall, "The file dialog is missing");
        CommonDialog& dialog = *dialog_;
        dialog.CancelError = true;
        dialog.StartNearLastFile(app().AppPath);
        dialog.Filter = QString(CommonDialog::AllVideos) +
                        "|Video files (*.mpg)|golfswing*.mpg|Video files (*.avi)|golfswing*.avi";
        dialog.DialogTitle = "Open Golfswing Files";
        dialog.Flags = CommonDialog::FileMustExist + CommonDialog::HideReadOnly +
                       CommonDialog::LongNames + CommonDialog::PathMustExist;
        dialog.ShowOpen(this);
        setCursor(Qt::WaitCursor);
        // VideoOpen must be set before the swing data is read, or ShowGraph below would return at
        // its gate without drawing.
        VideoOpen = true;
        const QString video = dialog.FileName;
        // Swaps the three-letter extension, so "golfswing1.mpg" gives "golfswing1.sdt".
        const QString data = video.left(video.size() - 3) + "sdt";
        // Clears the previous swing before reading, so a failed read does not mix old and new
        // data.
        Swing.ClearSwingData();
        if (LoadSwingData(data))
            ShowGraph(0);
        MDPlayer->LoadVideo(video);
        unsetCursor();
    });
    // A failure inside the lambda skips its own unsetCursor, so the wait cursor is always removed
    // here.
    unsetCursor();
    // A failure that reports itself as a cancel, such as leaving the dialog, shows no box.
    if (failure && !failure->IsCancel())
        showMessage(this, "Error", failure->Description(), QMessageBox::Information);
}

bool frmMain::LoadSwingData(const QString& path) {
    const auto failure = untilFailure([&] {
        ReadSwingFile(Swing, path, app().CipherKey.toLatin1());
        showGraphButtons(0);
    });
    // SwingLoaded holds the outcome, so ShowGraph refuses to draw from a swing that failed to
    // read.
    SwingLoaded = !failure;
    if (!failure)
        return true;
    // Nothing of an earlier swing may stay on show beside this video.
    Swing = SwingTables{};
    clearGraph();
    showMessage(this, "Error", failure->Description(), QMessageBox::Critical);
    return false;
}

void frmMain::clearGraph() {
    // plot_ is emptied first, so tooltips and the fit-scale toggle stop offering readings of the
    // cleared graph.
    plot_.reset();
    // An empty callback stops a later resize from redrawing the old graph.
    picLinear->SetRedraw({});
    picLinear->Surface().Cls();
    picLinear->update();
}

void frmMain::drawGraph() {
    // Reset before drawing: if DrawGraph throws, the assignment never happens and plot_ stays
    // empty instead of holding the previous graph.
    plot_.reset();
    plot_ = DrawGraph(picLinear->Surface(), Swing, LinearGraphs, graphKind_, FitScale);
}

void frmMain::showGraphButtons(int selected) {
    // The selected sub button shows its face from the second picture list and the others from the
    // first; picture i + 3 is the face of button i.
    for (int i = 0; i < 3; ++i)
        ImgGraphSub[i]->setPicture(DImgListGraph[i == selected ? 1 : 0], i + 3);
}

void frmMain::ShowGraph(int kind) {
    if (!VideoOpen || !SwingLoaded)
        return;
    // graphKind_ is kept so SetFitScale and the resize redraw can repeat the same kind.
    graphKind_ = kind;
    // The box redraws the graph at any new size, silently: its failure was shown once.
    picLinear->SetRedraw([this] { drawGraph(); });
    // Drawing failures show a "Draw Graph Error" box; curves drawn before the failure stay on the
    // picture.
    trapWithMessage(this, "Draw Graph Error", QMessageBox::Information, [&] {
        showGraphButtons(kind);
        drawGraph();
    });
    picLinear->update();
}

void frmMain::SetFitScale(bool fit) {
    FitScale = fit;
    // graphKind_ is -1 until a graph has been shown, so before then the flag is only stored.
    if (graphKind_ >= 0)
        ShowGraph(graphKind_);
}

QString frmMain::GraphReadingAt(QPoint pixel) const {
    if (!plot_)
        return {};
    // The pixel is converted into the graph's own coordinates, where one frame is 10 units of x.
    const auto reading = ReadGraphAt(*plot_, picLinear->Surface().FromPixels(pixel).x());
    if (!reading)
        return {};
    QStringList values;
    for (std::size_t i = 0; i < reading->values.size(); ++i) {
        const QString value = QString::number(reading->values[i], 'f', 1);
        // A name prefix appears only when there are several curves: "Frame 12: Shoulder 45.3,
        // Wrist -10.2 (Deg)", against "Frame 12: 3.1 (m)" for the single P2 curve.
        values << (plot_->curves.size() > 1 ? plot_->curves[i].name + " " + value : value);
    }
    return QString("Frame %1: %2 %3")
        .arg(reading->frame)
        .arg(values.join(", "), QString(plot_->scale.unit));
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched != picLinear)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = GraphReadingAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, picLinear);
        // The event is always consumed, so no default tooltip shows over the graph, and moving off
        // the curves hides the text.
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        QMenu popup(picLinear);
        QAction* fit = popup.addAction("Fit scale to data");
        fit->setCheckable(true);
        fit->setChecked(FitScale);
        // The toggle is disabled while no graph is drawn; choosing it flips FitScale and redraws.
        fit->setEnabled(plot_.has_value());
        if (popup.exec(menu->globalPos()) == fit)
            SetFitScale(!FitScale);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::ImgGraphSub_Click(int index) {
    ShowGraph(index);
}

void frmMain::ImgGraphMain_Click() {
    if (!VideoOpen)
        return;
    // The steps run in order: flip the mode, change the main button's face (1 for linear, 2 for
    // angular), show the legend only for angular graphs, reset the sub buttons and draw
    // displacement.
    eachStep({
        [&] { LinearGraphs = !LinearGraphs; },
        [&] { ImgGraphMain->setPicture(DImgListGraph[0], LinearGraphs ? 1 : 2); },
        [&] {
            for (QWidget* control :
                 {static_cast<QWidget*>(LblLine[0]), static_cast<QWidget*>(LblLine[1]),
                  static_cast<QWidget*>(LineShoulder), static_cast<QWidget*>(lineWrist)})
                control->setVisible(!LinearGraphs);
        },
        [&] { showGraphButtons(0); },
        [&] { ShowGraph(0); },
    });
}

void frmMain::MDPlayer_PositionChanged(double, double newPosition) {
    // Strip is null if opening() failed before creating it.
    if (Strip)
        Strip->ShowFrameNumber(newPosition);
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // The strip gets the first chance at each key; any key it does not use goes on to QWidget's
    // default handling.
    if (!(Strip && Strip->handleKey(event->key())))
        QWidget::keyPressEvent(event);
}
