/*
 * Draws a ring as a sibling widget under the same parent as the focused widget, sized kWidth
 * larger on every side. A mask leaves only the band around the target showing. An event filter on
 * the target moves the ring whenever the target moves, resizes, shows, hides, restacks or changes
 * parent.
 */
#include "platform/qt/focus_ring.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>

namespace sorvanta {

namespace {

// Amber next to the control, with a dark edge outside it that keeps the ring apart from a light
// background.
const QColor kRingColor(255, 190, 0);
const QColor kEdgeColor(0, 0, 0, 170);

} // namespace

FocusRing::FocusRing(QWidget *parent) : QWidget(parent) {
    // Clicks fall through to whatever lies under the ring, and the ring never takes the focus
    // itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::follow(QWidget *widget) {
    if (target_)
        target_->removeEventFilter(this);
    target_ = widget;
    // A top-level widget has no sibling space to draw around it in, so the ring hides.
    if (!widget || !widget->parentWidget()) {
        hide();
        return;
    }
    // Sharing the target's parent makes the target's geometry usable directly as the ring's
    // coordinates.
    if (parentWidget() != widget->parentWidget())
        setParent(widget->parentWidget());
    widget->installEventFilter(this);
    place();
}

void FocusRing::place() {
    if (!target_ || !target_->isVisible()) {
        hide();
        return;
    }
    setGeometry(target_->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
    // For a 100×20 target, the ring is 106×26 with a 100×20 hole cut out, so the target itself
    // stays visible and clickable.
    setMask(QRegion(rect()) - QRegion(rect().adjusted(kWidth, kWidth, -kWidth, -kWidth)));
    // The ring is raised above its siblings so that no other control covers it.
    raise();
    show();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event) {
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            place();
            break;
        case QEvent::ParentChange:
            // Following again moves the ring to the target's new parent, or hides it if the target
            // became top-level.
            follow(target_);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), kEdgeColor);
    // Under the mask, this leaves a 1-pixel dark outer edge and a 2-pixel amber band next to the
    // control.
    painter.fillRect(rect().adjusted(1, 1, -1, -1), kRingColor);
}

} // namespace sorvanta
