// Where a window that opens beside another goes on the screen, and where the other goes back to.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace sorvanta {

struct BesidePlacement {
    QPoint window; // top left of the window's frame
    QPoint owner;  // top left of the owner's frame: where it stands, or where it moves to make room
};

// Whether the owner of a window that opens beside it may move over to make room for it.
enum class OwnerMoves { Never, ToMakeRoom };

// A window of `size` (its frame included) opening beside `owner` (its frame) on the free part of
// `screen`: right of the owner where it fits on the screen, else left of it, its top level with the
// owner's top and moved into the screen. Where neither side has room, an owner that may move and
// that fits beside the window on the screen moves over just far enough to make room on the side
// that has more, so that nothing of it is covered. Otherwise the window goes to the side with more
// room, moved into the screen, over the owner's edge; a window larger than the screen shows its top
// left corner, where its title is.
BesidePlacement besideOwner(const QRect &owner, const QSize &size, const QRect &screen,
                            OwnerMoves moves);

// The moves an owner made to make room for the windows beside it, so that it goes back where it
// stood once they are gone; a window is known here by its address alone.
class RoomMade {
public:
    // `window` moved the owner from `from` to `to`.
    void moved(const void *window, QPoint from, QPoint to);
    // `window` has gone while the owner stands at `now`: where the owner goes back to, if anywhere.
    // It goes back where it stood before the window moved it, unless a window that moved it later
    // is still up (it stays for that one, which takes it back that far when it goes) or it stands
    // elsewhere than where the last move put it: then the user moved it, it stays, and every move
    // before is forgotten.
    std::optional<QPoint> gone(const void *window, QPoint now);

private:
    struct Move {
        const void *window;
        QPoint from, to;
    };
    std::vector<Move> moves_;
};

} // namespace sorvanta
