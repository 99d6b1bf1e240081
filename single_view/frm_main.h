#pragma once

#include "single_view/graph_panel.h"
#include "single_view/swing_data.h"

#include <QWidget>
#include <memory>
#include <optional>

class CommonDialog;
class ImageList;
class LineControl;
class PictureBox;
class PictureControl;
class QLabel;
class ShapeControl;
class VideoControlStrip;
class VideoPanel;

// The single view: one swing video in the monitor frame on the left with the
// control strip below, and the graphs of its swing data on the right.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    VideoPanel* MDPlayer;
    ShapeControl* shpMonitor;
    ShapeControl* shpGraphs;
    PictureBox* picLinear;
    PictureControl* ImgForm[2];
    PictureControl* ImgGraphMain;
    PictureControl* ImgGraphSub[3];
    VideoControlStrip* Strip = nullptr;
    LineControl* LineShoulder;
    LineControl* lineWrist;
    QLabel* LblLine[2];

    // The user has confirmed a swing video; until then the strip and the graph
    // buttons do nothing.
    bool VideoOpen = false;
    // True shows the linear graphs of P2, false the angular graphs.
    bool LinearGraphs = true;
    // The graphs use a scale that holds all their values instead of the fixed one.
    bool FitScale = false;
    // The swing data of the open video was read; without it no graph is drawn.
    bool SwingLoaded = false;
    SwingTables Swing;

    // Handlers.
    void ImgForm_MouseDown(int index);
    void ImgForm_MouseUp(int index);
    void ImgForm_Click(int index);
    void ImgGraphMain_Click();
    void ImgGraphSub_Click(int index);
    void MDPlayer_PositionChanged(double oldPosition, double newPosition);

    // Reads a swing data file into Swing and runs the channel kinematics; a
    // failure shows its own "Error" box, clears the graph and gives false.
    bool LoadSwingData(const QString& path);
    // Draws graph kind 0, 1 or 2 in the current mode.
    void ShowGraph(int kind);
    void SetFitScale(bool fit);
    // "Frame N: value (unit)" for a pixel of the graph picture; empty beside the curves.
    QString GraphReadingAt(QPoint pixel) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void opening();
    void showGraphButtons(int selected);
    void drawGraph();
    void clearGraph();

    int graphKind_ = -1;
    std::optional<GraphPlot> plot_;

    const ImageList* DImgListForm = nullptr;
    const ImageList* DImgListGraph[2] = {nullptr, nullptr};
    CommonDialog* dialog_ = nullptr;
};
