#include "platform/qt/form_window.h"

#include "platform/qt/convert.h"
#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace sorvanta {

namespace {

// Borders and title bar of a framed window until the window manager shows its own.
constexpr QSize kDefaultFrame(8, 30);

bool graphical(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::Image || kind == ControlKind::Line;
}

bool opensBeside(StartPosition start) {
    return start == StartPosition::BesideOwner || start == StartPosition::BesideOwnerMakingRoom;
}

bool fixedSize(BorderStyle style) {
    return style == BorderStyle::FixedSingle || style == BorderStyle::FixedDialog ||
           style == BorderStyle::FixedToolWindow;
}

} // namespace

FormWindow::FormWindow(Form &form, QtBackend &backend)
    : QWidget(nullptr), form_(&form), backend_(backend),
      frame_(form.borderStyle() == BorderStyle::None ? QSize(0, 0) : kDefaultFrame) {
    for (Control *control : form.controls())
        controls_.push_back(makeControlWidget(*control, *this));
    for (auto &control : controls_) {
        control->attach();
        control->showAll();
    }
    // Labels, pictures and lines lie under the other controls, in design order among themselves.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (QWidget *w = (*it)->widget(); w && graphical((*it)->control()->kind()))
            w->lower();
    for (Property what :
         {Property::Style, Property::Text, Property::BackColor, Property::Picture, Property::Busy})
        changed(what);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget *, QWidget *now) { focusMoved(now); });
}

// The focus moves while the widget's own destructor takes its children away, after this part of
// the window is gone: the watch ends first.
FormWindow::~FormWindow() {
    disconnect(focusWatch_);
}

QWidget *FormWindow::containerWidget(const Frame *frame) const {
    if (ControlWidget *c = controlWidget(frame); c && c->widget())
        return c->widget();
    return const_cast<FormWindow *>(this);
}

ControlWidget *FormWindow::controlWidget(const Control *control) const {
    for (const auto &c : controls_)
        if (control && c->control() == control)
            return c.get();
    return nullptr;
}

void FormWindow::focusMoved(QWidget *now) {
    // Focus gone to another window leaves the ring where this window's focus still is.
    if (!now || now->window() != this)
        return;
    if (!ring_)
        ring_ = new FocusRing(this);
    ring_->follow(now == this ? nullptr : now);
}

void FormWindow::detach() {
    form_ = nullptr;
    for (auto &c : controls_)
        c->detach();
    emit closedOrHidden();
}

void FormWindow::changed(Property what) {
    if (!form_)
        return;
    switch (what) {
    case Property::Text:
        setWindowTitle(qt(form_->caption()));
        break;
    case Property::Style:
    case Property::Topmost:
        applyFlags();
        break;
    case Property::Geometry:
        applyGeometry();
        break;
    case Property::Visible:
        applyVisible();
        break;
    case Property::WindowState:
        applyWindowState();
        break;
    case Property::BackColor: {
        QPalette palette = QApplication::palette(this);
        if (!isDefaultColor(form_->backColor()))
            palette.setColor(QPalette::Window, qt(form_->backColor()));
        setPalette(palette);
        setAutoFillBackground(!isDefaultColor(form_->backColor()));
        break;
    }
    case Property::Picture:
        picture_ = backend_.picture(form_->picture());
        update();
        break;
    case Property::Busy:
        if (form_->busy())
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
        break;
    default:
        break;
    }
}

void FormWindow::applyFlags() {
    const BorderStyle border = form_->borderStyle();
    Qt::WindowFlags flags = Qt::Window;
    if (border == BorderStyle::FixedDialog)
        flags = Qt::Dialog;
    if (border == BorderStyle::FixedToolWindow || border == BorderStyle::SizableToolWindow ||
        !form_->showInTaskbar())
        flags = Qt::Tool;
    if (border == BorderStyle::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
        if (form_->minButton())
            flags |= Qt::WindowMinimizeButtonHint;
        if (form_->maxButton() && !fixedSize(border))
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (form_->topmost())
        flags |= Qt::WindowStaysOnTopHint;
    if (flags != windowFlags()) {
        const bool shown = isVisible();
        setWindowFlags(flags);
        if (shown)
            show();
    }
    // QSize() is -1 by -1, which would make a borderless window a pixel larger than the form.
    if (border == BorderStyle::None)
        frame_ = QSize(0, 0);
    else if (frame_.isEmpty())
        frame_ = kDefaultFrame;
    applyGeometry();
}

void FormWindow::applyGeometry() {
    if (form_->windowState() != WindowState::Normal)
        return;
    const QSize client(std::max(0, pixels(form_->width()) - frame_.width()),
                       std::max(0, pixels(form_->height()) - frame_.height()));
    if (fixedSize(form_->borderStyle())) {
        setFixedSize(client);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(client);
    }
    if (placed_ || form_->startPosition() == StartPosition::Manual)
        moveFrameTo(QPoint(pixels(form_->left()), pixels(form_->top())));
    reportClientSize();
}

void FormWindow::place() {
    placed_ = true;
    const StartPosition start = form_->startPosition();
    if (start == StartPosition::Manual)
        return;
    QWidget *owner = QApplication::activeWindow();
    if (owner == this)
        owner = nullptr;
    QRect outer(QPoint(), size() + frame_);
    if (opensBeside(start) && owner) {
        auto *ownerWindow = qobject_cast<FormWindow *>(owner);
        const QRect ownerFrame = ownerWindow ? ownerWindow->frameRect() : owner->frameGeometry();
        // Until this window has been up, its frame is the one the window manager gave the owner.
        if (!frameSeen_ && !frame_.isEmpty() && ownerFrame.size() != owner->size())
            outer.setSize(size() + ownerFrame.size() - owner->size());
        const QScreen *shown = owner->screen();
        const QRect free = shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
        // Only a window of this program is moved, as only it is sure to be told to go back.
        const OwnerMoves moves = start == StartPosition::BesideOwnerMakingRoom && ownerWindow
                                     ? OwnerMoves::ToMakeRoom
                                     : OwnerMoves::Never;
        const BesidePlacement placement = besideOwner(ownerFrame, outer.size(), free, moves);
        if (placement.owner != ownerFrame.topLeft()) {
            ownerWindow->moveFrameTo(placement.owner);
            ownerWindow->reportFrameAt(placement.owner);
            ownerWindow->roomMade_.moved(this, ownerFrame.topLeft(), placement.owner);
            movedOwner_ = ownerWindow;
        }
        outer.moveTopLeft(placement.window);
    } else {
        QRect around = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
        if (start == StartPosition::CenterOwner && owner)
            around = owner->frameGeometry();
        outer.moveCenter(around.center());
    }
    moveFrameTo(outer.topLeft());
    reportFrameAt(outer.topLeft());
}

QPoint FormWindow::framePosition() const {
    if (!isVisible() && hiddenAt_)
        return *hiddenAt_;
    return frameSeen_ ? geometry().topLeft() - frameOffset_ : frameGeometry().topLeft();
}

QRect FormWindow::frameRect() const {
    if (isVisible() && !frameSeen_)
        return frameGeometry();
    return QRect(framePosition(), size() + frame_);
}

// Once the window manager has shown the frame, the window is placed by its inside, which Qt puts
// exactly where it is told. Qt's own placing by the frame goes by what it knows of the frame at the
// time, and a window shown before and hidden again often came back by the frame's height higher.
void FormWindow::moveFrameTo(QPoint at) {
    if (frameSeen_)
        setGeometry(QRect(at + frameOffset_, size()));
    else
        move(at);
    if (!isVisible() && hiddenAt_)
        hiddenAt_ = at;
}

void FormWindow::giveRoomBack() {
    FormWindow *owner = movedOwner_;
    movedOwner_ = nullptr;
    if (!owner)
        return;
    if (const auto back = owner->roomMade_.gone(this, owner->framePosition())) {
        owner->moveFrameTo(*back);
        owner->reportFrameAt(*back);
    }
}

void FormWindow::applyVisible() {
    if (!form_->visible()) {
        hide();
        return;
    }
    if (!placed_ || (opensBeside(form_->startPosition()) && !isVisible()))
        place();
    justShown_ = !isVisible();
    applyWindowState();
    raise();
    activateWindow();
}

void FormWindow::applyWindowState() {
    if (!form_->visible())
        return;
    switch (form_->windowState()) {
    case WindowState::Minimized:
        showMinimized();
        break;
    case WindowState::Maximized:
        showMaximized();
        break;
    case WindowState::Normal:
        showNormal();
        break;
    }
}

void FormWindow::reportClientSize() {
    if (!form_)
        return;
    if (isMinimized())
        form_->resizedByView(0, 0);
    else
        form_->resizedByView(twips(width()), twips(height()));
}

void FormWindow::reportFrame() {
    // A window manager that draws a frame shows it once the window is up.
    if (frameGeometry().size() != size()) {
        frame_ = frameGeometry().size() - size();
        frameOffset_ = geometry().topLeft() - frameGeometry().topLeft();
        frameSeen_ = true;
    }
    reportFrameAt(framePosition());
}

void FormWindow::reportFrameAt(QPoint at) {
    if (!form_)
        return;
    const QSize outer = size() + frame_;
    form_->movedByView(twips(at.x()), twips(at.y()), twips(outer.width()), twips(outer.height()));
}

void FormWindow::closeEvent(QCloseEvent *event) {
    event->ignore();
    if (form_)
        form_->unload();
}

void FormWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (isVisible() && !isMinimized())
        reportFrame();
    reportClientSize();
}

void FormWindow::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    if (isVisible())
        reportFrame();
}

void FormWindow::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (!form_)
        return;
    if (event->type() == QEvent::WindowStateChange) {
        reportClientSize();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Showing the form raised Activate already.
        if (justShown_)
            justShown_ = false;
        else
            form_->activatedByView();
    }
}

void FormWindow::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // The window manager takes the frame away: where it was is known from now on by this alone.
    hiddenAt_ = frameSeen_ ? geometry().topLeft() - frameOffset_ : frameGeometry().topLeft();
    if (!event->spontaneous()) {
        giveRoomBack();
        emit closedOrHidden();
    }
}

void FormWindow::keyPressEvent(QKeyEvent *event) {
    if (form_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        form_->pressEscape())
        return;
    // Here come the keys that no control took: a list passes Enter on, a button or a box that acts
    // on Enter keeps it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (form_ && enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        form_->pressEnter())
        return;
    QWidget::keyPressEvent(event);
}

void FormWindow::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    if (!picture_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
    }
}

QtFormView::QtFormView(Form &form, QtBackend &backend) : window_(new FormWindow(form, backend)) {}

QtFormView::~QtFormView() {
    if (!window_)
        return;
    window_->detach();
    window_->hide();
    // The window may be inside one of its own events now.
    window_->deleteLater();
}

void QtFormView::changed(Property what) {
    if (window_)
        window_->changed(what);
}

} // namespace sorvanta
