/*
 * Geometry on rectangles alone. besideOwner places a window beside its owner and, where needed,
 * moves the owner. RoomMade keeps the owner's moves oldest first, so gone can send it back to
 * where it stood before the first of them.
 */
#include "platform/qt/window_placement.h"

#include <algorithm>

namespace sorvanta {

BesidePlacement besideOwner(const QRect &owner, const QSize &size, const QRect &screen,
                            OwnerMoves moves) {
    // The top is moved into the screen: an owner at 900 and a 300-high window on a screen ending
    // at 1079 give min(900, 780) = 780.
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
    } else if (moves == OwnerMoves::ToMakeRoom && owner.width() + size.width() <= screen.width()) {
        // The shortfall is negative on the right: roomRight 100 and width 300 move the owner 200
        // left.
        ownerAt.rx() += rightSide ? roomRight - size.width() : size.width() - roomLeft;
        left = rightSide ? ownerAt.x() + owner.width() : ownerAt.x() - size.width();
    } else {
        left =
            rightSide ? std::max(screen.left(), screen.right() + 1 - size.width()) : screen.left();
    }
    return {QPoint(left, top), ownerAt};
}

void RoomMade::moved(const void *window, QPoint from, QPoint to) {
    moves_.push_back({window, from, to});
}

std::optional<QPoint> RoomMade::gone(const void *window, QPoint now) {
    if (moves_.empty())
        return std::nullopt;
    if (now != moves_.back().to) {
        moves_.clear();
        return std::nullopt;
    }
    const auto it = std::find_if(moves_.begin(), moves_.end(),
                                 [window](const Move &m) { return m.window == window; });
    if (it == moves_.end())
        return std::nullopt;
    const QPoint before = it->from;
    // A later move still stands, so it takes this one's starting point and the owner returns there
    // when that window goes.
    if (std::next(it) != moves_.end()) {
        std::next(it)->from = before;
        moves_.erase(it);
        return std::nullopt;
    }
    moves_.erase(it);
    return before;
}

} // namespace sorvanta
