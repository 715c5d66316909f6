#include "platform/qt/window_placement.h"

#include <algorithm>

namespace sorvanta {

BesidePlacement besideOwner(const QRect &owner, const QSize &size, const QRect &screen) {
    const int top =
        std::max(screen.top(), std::min(owner.top(), screen.bottom() + 1 - size.height()));
    const int roomRight = screen.right() - owner.right();
    const int roomLeft = owner.left() - screen.left();
    const bool rightSide = roomRight >= roomLeft;
    QPoint ownerAt = owner.topLeft();
    int left = 0;
    if (size.width() <= roomRight) {
        left = owner.right() + 1;
    } else if (size.width() <= roomLeft) {
        left = owner.left() - size.width();
    } else if (owner.width() + size.width() <= screen.width()) {
        ownerAt.rx() += rightSide ? roomRight - size.width() : size.width() - roomLeft;
        left = rightSide ? ownerAt.x() + owner.width() : ownerAt.x() - size.width();
    } else {
        left =
            rightSide ? std::max(screen.left(), screen.right() + 1 - size.width()) : screen.left();
    }
    return {QPoint(left, top), ownerAt};
}

} // namespace sorvanta
