#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class frmSplash;
class frmWelcome;

// The main window: a multiple-document frame (caption "Motionix") holding the
// welcome window and the three views, each view at most once.
class frmMDIGolf : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDIGolf(QWidget* parent = nullptr);
    ~frmMDIGolf() override;

    QMdiArea* MDIArea;
    frmWelcome* Welcome;

    QMenu* mnuFile;
    QAction* mnuSingleView;
    QAction* mnuMultipleView;
    QAction* mnuModelView;
    QAction* mnuMemoPad;
    QAction* mnuExit;
    QMenu* mnuWindows;
    QAction* mnuTileHorizontal;
    QAction* mnuTileVertical;
    QAction* mnuCascade;
    QMenu* mnuHelp;
    QAction* mnuMotionixHelp;
    QAction* mnuGolfBiomechanics;
    QAction* mnuAbout;

    // The open child windows of the views and the About box, or null.
    QMdiSubWindow* SingleView() const;
    QMdiSubWindow* MultipleView() const;
    QMdiSubWindow* ModelView() const;
    frmSplash* Splash() const;

    void mnuSingleView_Click();
    void mnuMultipleView_Click();
    void mnuModelView_Click();
    void mnuMemoPad_Click();
    void mnuExit_Click();
    void mnuTileHorizontal_Click();
    void mnuTileVertical_Click();
    void mnuCascade_Click();
    void mnuMotionixHelp_Click();
    void mnuGolfBiomechanics_Click();
    void mnuAbout_Click();

signals:
    // By File > Exit or as a window: the program is to end.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void createMenus();
    void fillWindowList();
    QMdiSubWindow* openView(QPointer<QMdiSubWindow>& slot, QWidget* (*create)());
    QMdiSubWindow* openOnly(const QPointer<QMdiSubWindow>& slot) const;
    QList<QMdiSubWindow*> arrangedWindows() const;

    QMdiSubWindow* welcomeWindow_ = nullptr;
    QPointer<QMdiSubWindow> singleView_;
    QPointer<QMdiSubWindow> multipleView_;
    QPointer<QMdiSubWindow> modelView_;
    QPointer<frmSplash> splash_;
    QList<QAction*> windowListActions_;
};

// Ends the program's windows in the reverse order of their making: the help
// viewer, the main window with its views and About box, and last the picture
// store whose pictures they show. Program values stay until the program ends.
void EndProgram(std::unique_ptr<frmMDIGolf> main);

// Starts Notara from the program folder on the notes file (in the program
// folder), without waiting for it. Throws ProgramError when Notara cannot be
// started.
void StartMemoPad(const QString& appPath);

// Where tiling or cascading puts count child windows in an area of the given
// size; step is the cascade's offset from one window to the next.
enum class Arrangement { TileHorizontal, TileVertical, Cascade };
QList<QRect> arrangeRects(Arrangement how, const QSize& area, int count, int step);
