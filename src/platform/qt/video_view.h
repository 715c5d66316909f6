#pragma once

#include <QWidget>

#include <functional>
#include <memory>

struct mpv_handle;

namespace sorvanta {

struct MpvLibrary;

// Where a player's video is drawn: mpv's render API into a Qt widget. The core's video output
// waits for each frame to be taken, so a view takes every frame, drawing it only while it shows.
class VideoView {
public:
    virtual ~VideoView() = default;
    virtual QWidget *widget() = 0;
    // Draws the core's video from now on. False while the view can't draw yet (OpenGL before its
    // widget has first been shown): the core then plays without a picture, and the view calls
    // drawing once it can draw.
    virtual bool attach(const MpvLibrary &mpv, mpv_handle *core) = 0;
    std::function<void()> drawing;
    // Lets go of the core's renderer; comes before the core ends.
    virtual void detach() = 0;
};

// OpenGL where the graphics hardware renders it; mpv's own software renderer where OpenGL is
// missing or itself drawn in software (an X server without a GPU, the off-screen platform), since
// mpv's shaders on a software rasteriser cost far more than its scaler.
std::unique_ptr<VideoView> makeVideoView(QWidget *parent);

} // namespace sorvanta
