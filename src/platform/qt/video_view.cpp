/*
 * Two ways of drawing an mpv core's video into a Qt widget, chosen by makeVideoView: the OpenGL
 * renderer into a QOpenGLWidget, or mpv's software renderer into an image the widget paints. mpv
 * calls frameReady on its own thread. FrameRequests turns that call into a single queued call to
 * take on the view's thread. take asks the render context whether a new frame exists, then draws
 * it while the view shows or skips it while hidden. attach detaches any earlier renderer before
 * creating one, and detach frees it.
 */
#include "platform/qt/video_view.h"

#include "platform/qt/mpv_library.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPainter>

#include <mpv/render_gl.h>

#include <atomic>
#include <cstdlib>

namespace sorvanta {

namespace {

// Asks the view's thread to take the core's next frame; one request at a time is enough.
class FrameRequests {
public:
    template <class Take> void request(QObject *view, Take take) {
        // exchange returns the earlier flag, so callbacks that arrive while a call is queued fold
        // into it; the one take still reads the newest frame.
        if (pending_.exchange(true))
            return;
        QMetaObject::invokeMethod(
            view,
            [this, take] {
                // Cleared before take, so a callback that comes during take queues a fresh call
                // instead of being dropped.
                pending_ = false;
                take();
            },
            Qt::QueuedConnection);
    }

private:
    std::atomic<bool> pending_{false};
};

// Takes the frame without drawing it, for a view that doesn't show.
void skipFrame(const MpvLibrary &mpv, mpv_render_context *renderer) {
    // Skipping still advances the render context, so the core goes on to its next frame.
    int skip = 1;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv.render_context_render(renderer, params);
}

// mpv's own scaler draws each frame into memory, which the widget paints.
class SoftwareVideoView : public QWidget, public VideoView {
public:
    explicit SoftwareVideoView(QWidget *parent) : QWidget(parent) {
        // paintEvent fills every pixel, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    ~SoftwareVideoView() override { detach(); }

    QWidget *widget() override { return this; }

    bool attach(const MpvLibrary &mpv, mpv_handle *core) override {
        detach();
        mpv_ = &mpv;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv.render_context_create(&renderer_, core, params) < 0) {
            // Left null so detach, take and draw all treat the view as unattached.
            renderer_ = nullptr;
            return false;
        }
        // The callback runs on mpv's thread with this as its argument, hence the queued request
        // instead of drawing here.
        mpv.render_context_set_update_callback(renderer_, &SoftwareVideoView::frameReady, this);
        return true;
    }

    void detach() override {
        if (!renderer_)
            return;
        mpv_->render_context_free(renderer_);
        renderer_ = nullptr;
        // frame_ points into pixels_; emptying it makes the next paint plain black.
        frame_ = QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!frame_.isNull())
            painter.drawImage(rect(), frame_);
    }

    void resizeEvent(QResizeEvent *) override {
        // The frame shown is drawn again at the new size.
        if (!frame_.isNull())
            draw();
    }

private:
    static void frameReady(void *self) {
        auto *view = static_cast<SoftwareVideoView *>(self);
        view->requests_.request(view, [view] { view->take(); });
    }

    void take() {
        if (renderer_ && (mpv_->render_context_update(renderer_) & MPV_RENDER_UPDATE_FRAME))
            draw();
    }

    void draw() {
        // The frame is rendered in device pixels: a 640x360 widget at ratio 1.5 gets a 960x540
        // frame.
        const QSize size = (QSizeF(this->size()) * devicePixelRatioF()).toSize();
        if (!isVisible() || size.isEmpty()) {
            skipFrame(*mpv_, renderer_);
            return;
        }
        // Lines start 64 bytes apart, which mpv's scaler needs for its fast path.
        const auto stride = static_cast<size_t>((size.width() * 4 + 63) / 64 * 64);
        // The buffer is replaced only when the size changes. Its size is a multiple of 64 because
        // the stride is one, as aligned_alloc requires.
        if (frame_.size() != size) {
            pixels_.reset(static_cast<uchar *>(std::aligned_alloc(64, stride * size.height())));
            // The image uses the buffer without copying, so pixels_ must outlive frame_. frame_ is
            // declared after it and is destroyed first.
            frame_ = QImage(pixels_.get(), size.width(), size.height(),
                            static_cast<qsizetype>(stride), QImage::Format_RGBX8888);
            // With the ratio set, paintEvent draws the device-pixel image over the widget's
            // logical rect at full sharpness.
            frame_.setDevicePixelRatio(devicePixelRatioF());
        }
        int target[2] = {size.width(), size.height()};
        size_t lineBytes = stride;
        // "rgb0" writes red, green, blue and an unused byte per pixel, the layout of
        // Format_RGBX8888.
        mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, target},
                                     {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("rgb0")},
                                     {MPV_RENDER_PARAM_SW_STRIDE, &lineBytes},
                                     {MPV_RENDER_PARAM_SW_POINTER, pixels_.get()},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_->render_context_render(renderer_, params);
        update();
    }

    // Matches aligned_alloc, whose memory is released with free.
    struct Free {
        void operator()(uchar *p) const { std::free(p); }
    };

    const MpvLibrary *mpv_ = nullptr;
    mpv_render_context *renderer_ = nullptr;
    FrameRequests requests_;
    std::unique_ptr<uchar, Free> pixels_;
    QImage frame_;
};

// mpv looks up OpenGL functions through the context current on the calling thread; create makes
// the widget's context current before mpv needs it.
void *glFunction(void *, const char *name) {
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

// mpv's OpenGL renderer draws straight into the widget's frame buffer.
class GlVideoView : public QOpenGLWidget, public VideoView {
public:
    explicit GlVideoView(QWidget *parent) : QOpenGLWidget(parent) {}
    ~GlVideoView() override { detach(); }

    QWidget *widget() override { return this; }

    bool attach(const MpvLibrary &mpv, mpv_handle *core) override {
        detach();
        mpv_ = &mpv;
        core_ = core;
        return create();
    }

    void detach() override {
        // Cleared even without a renderer, so a later initializeGL doesn't create one for a core
        // that is gone.
        core_ = nullptr;
        if (!renderer_)
            return;
        // The render context's OpenGL objects belong to the widget's context, which must be
        // current while they are freed.
        makeCurrent();
        mpv_->render_context_free(renderer_);
        doneCurrent();
        renderer_ = nullptr;
        update();
    }

protected:
    // A player that opened its file before the widget first showed draws from now on.
    void initializeGL() override {
        // The first show creates the widget's context, so create can now succeed; drawing tells
        // the player the picture has started.
        if (core_ && !renderer_ && create() && drawing)
            drawing();
    }

    void paintGL() override {
        // Without a renderer the widget is cleared to black rather than showing stale contents.
        if (!renderer_) {
            QOpenGLContext::currentContext()->functions()->glClearColor(0, 0, 0, 1);
            QOpenGLContext::currentContext()->functions()->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        // QOpenGLWidget draws into its own frame buffer object, not frame buffer 0, and its size
        // is given in device pixels.
        mpv_opengl_fbo target{static_cast<int>(defaultFramebufferObject()),
                              static_cast<int>(width() * devicePixelRatioF()),
                              static_cast<int>(height() * devicePixelRatioF()), 0};
        int flip = 1;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_->render_context_render(renderer_, params);
    }

private:
    bool create() {
        // Before the widget's first show there is no context. attach then returns false, and
        // initializeGL tries again.
        if (!isValid())
            return false;
        makeCurrent();
        mpv_opengl_init_params gl{&glFunction, nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
            {MPV_RENDER_PARAM_INVALID, nullptr}};
        const bool made = mpv_->render_context_create(&renderer_, core_, params) >= 0;
        doneCurrent();
        if (!made) {
            renderer_ = nullptr;
            return false;
        }
        mpv_->render_context_set_update_callback(renderer_, &GlVideoView::frameReady, this);
        return true;
    }

    static void frameReady(void *self) {
        auto *view = static_cast<GlVideoView *>(self);
        view->requests_.request(view, [view] { view->take(); });
    }

    void take() {
        if (!renderer_ || !(mpv_->render_context_update(renderer_) & MPV_RENDER_UPDATE_FRAME))
            return;
        // update leads to paintGL, which renders the frame with the widget's context current.
        if (isVisible()) {
            update();
            return;
        }
        makeCurrent();
        skipFrame(*mpv_, renderer_);
        doneCurrent();
    }

    const MpvLibrary *mpv_ = nullptr;
    mpv_handle *core_ = nullptr;
    mpv_render_context *renderer_ = nullptr;
    FrameRequests requests_;
};

bool hardwareOpenGL() {
    // Probed once per process with an off-screen context. Failure, an empty name or a known
    // software rasteriser all choose the software view.
    static const bool hardware = [] {
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface))
            return false;
        const auto *name =
            reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
        const QByteArray renderer = QByteArray(name ? name : "").toLower();
        context.doneCurrent();
        return !renderer.isEmpty() && !renderer.contains("llvmpipe") &&
               !renderer.contains("softpipe") && !renderer.contains("swrast");
    }();
    return hardware;
}

} // namespace

std::unique_ptr<VideoView> makeVideoView(QWidget *parent) {
    if (hardwareOpenGL())
        return std::make_unique<GlVideoView>(parent);
    return std::make_unique<SoftwareVideoView>(parent);
}

} // namespace sorvanta
