/*
 * Builds and owns the single picture store that the views take their button looks, LED digits,
 * model steps and cursors from. Load registers the picture resources and constructs the store only
 * once, keeping it in a file-level pointer that Instance returns and Unload deletes and nulls.
 * Required turns a missing store into a ProgramError that names the window asking for it. The
 * constructor fills each ImageList from resource paths in a fixed order, because each picture's
 * number is its position in its list. It also renders the two cursors from SVG at 32 pixels
 * square.
 */
#include "shell/frm_dummy.h"

#include "common/program_error.h"
#include "shell/picture_model.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <initializer_list>

// The pictures live in the shell's static archive; without this call the linker
// would leave them out of the program.
static void initPictureResources() {
    Q_INIT_RESOURCE(pictures);
}

namespace {

// This pointer is null until Load and again after Unload, and those two functions are the only
// ones that write it.
frmDummy* loaded = nullptr;

// Pictures are appended in the order given, so a name's position plus one is its image number. For
// example, led_0 becomes image 1 of DImgListLED and led_9 image 10.
void addPictures(ImageList& list, std::initializer_list<const char*> names) {
    for (const char* name : names)
        list.AddSvg(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name)));
}

// The SVG is scaled to fill a transparent size-by-size pixmap, and hotSpot is the click point
// within it. For example, {16, 16} is the centre of a 32-pixel cursor.
QCursor pictureCursor(const char* name, int size, QPoint hotSpot) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name))).render(&painter);
    // The painter is ended before the pixmap is handed to QCursor, so the drawing is complete when
    // it is copied.
    painter.end();
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

} // namespace

frmDummy::frmDummy() {
    setWindowTitle("Dummy");

    addPictures(DImgListLED, {"led_0", "led_1", "led_2", "led_3", "led_4", "led_5", "led_6",
                              "led_7", "led_8", "led_9"});

    // The released list has 5 looks and the pressed list 9, because the roller's stepping looks
    // exist only in the pressed form.
    addPictures(DImgListVideoControls[0],
                {"strip_play", "strip_stop", "strip_back", "strip_forward", "roller"});
    addPictures(DImgListVideoControls[1],
                {"strip_play_pressed", "strip_stop_pressed", "strip_back_pressed",
                 "strip_forward_pressed", "roller_held", "roller_back_slow", "roller_back_fast",
                 "roller_forward_slow", "roller_forward_fast"});

    addPictures(DImgListForm, {"open", "open_pressed", "help", "help_pressed"});

    addPictures(DImgListGraph[0], {"graph_linear", "graph_angular", "graph_displacement",
                                   "graph_velocity", "graph_acceleration"});
    addPictures(DImgListGraph[1],
                {"graph_linear_selected", "graph_angular_selected", "graph_displacement_selected",
                 "graph_velocity_selected", "graph_acceleration_selected"});

    addPictures(DMImgListMain[0], {"open", "tool_angles", "tool_lines", "tool_zoom", "help"});
    addPictures(DMImgListMain[1], {"open_pressed", "tool_angles_pressed", "tool_lines_pressed",
                                   "tool_zoom_pressed", "help_pressed"});

    addPictures(DImgListWindows[0], {"window_1", "window_2", "window_3", "window_4"});
    addPictures(DImgListWindows[1], {"window_1_selected", "window_2_selected", "window_3_selected",
                                     "window_4_selected"});

    // These reuse the strip play and roller files, numbered from 1 again within this pair.
    addPictures(DImgListVideo[0], {"strip_play", "roller"});
    addPictures(DImgListVideo[1],
                {"strip_play_pressed", "roller_held", "roller_back_slow", "roller_back_fast",
                 "roller_forward_slow", "roller_forward_fast"});

    // DImgListMain is a member distinct from DMImgListMain above, and these four pictures are its
    // images 1 to 4.
    addPictures(DImgListMain[0],
                {"model_tool_open", "model_tool_show", "model_tool_adjust", "model_tool_help"});
    addPictures(DImgListMain[1], {"model_tool_open_pressed", "model_tool_show_pressed",
                                  "model_tool_adjust_pressed", "model_tool_help_pressed"});

    // The rendered model swing when the build has it, else the drawn stand-ins;
    // the list always holds every step so the model view can count on it.
    for (int n = 1; n <= ModelStepCount; ++n) {
        // The step number is zero-padded to two digits, so step 7 loads :/model/model_07.png. A
        // null image means that resource is absent or unreadable, and ModelStepPicture draws the
        // step instead.
        const QImage rendered(QStringLiteral(":/model/model_%1.png").arg(n, 2, 10, QChar('0')));
        DImgListModel.AddImage(rendered.isNull() ? ModelStepPicture(n) : rendered);
    }

    addPictures(ImgWelcome, {"welcome"});
    addPictures(ImgLogo, {"logo"});
    addPictures(ImgPlates, {"plate_strip", "plate_video", "plate_roller"});
    addPictures(ImgCaptions, {"caption_video", "caption_model"});

    // The button pointer clicks near its top left, at (10, 2), while the drawing pointer clicks at
    // its centre.
    ButtonCursor = pictureCursor("cursor_button", 32, {10, 2});
    DrawCursor = pictureCursor("cursor_draw", 32, {16, 16});
}

frmDummy::~frmDummy() = default;

// A second Load returns the store already built, without reading the pictures again.
frmDummy* frmDummy::Load() {
    if (!loaded) {
        initPictureResources();
        loaded = new frmDummy;
    }
    return loaded;
}

frmDummy* frmDummy::Instance() {
    return loaded;
}

// For example, Required("the single view") with no store loaded throws a message ending "so the
// single view has no pictures".
frmDummy& frmDummy::Required(const QString& window) {
    frmDummy* store = Instance();
    if (!store)
        throw ProgramError(ErrorNumber::InvalidProcedureCall,
                           "The picture store is not loaded, so " + window + " has no pictures");
    return *store;
}

// Deleting null does nothing, so Unload before Load, or twice in a row, is harmless, and Instance
// returns null afterwards.
void frmDummy::Unload() {
    delete loaded;
    loaded = nullptr;
}
