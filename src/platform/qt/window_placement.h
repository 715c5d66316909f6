// Where a window that opens beside another goes on the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace sorvanta {

struct BesidePlacement {
    QPoint window; // top left of the window's frame
    QPoint owner;  // top left of the owner's frame: where it stands, or where it moves to make room
};

// A window of `size` (its frame included) opening beside `owner` (its frame) on the free part of
// `screen`: right of the owner where it fits on the screen, else left of it, its top level with the
// owner's top and moved into the screen. Where neither side has room but the screen is wide enough
// for both side by side, the owner moves over just far enough to make room on the side that has
// more, so that nothing of it is covered. On a narrower screen the window goes to the side with
// more room, moved into the screen, over the owner's edge.
BesidePlacement besideOwner(const QRect &owner, const QSize &size, const QRect &screen);

} // namespace sorvanta
