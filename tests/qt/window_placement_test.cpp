/*
 * Table tests for window placement beside an owner, and for moving the owner back. besideOwner
 * takes the owner's rectangle, the new window's size, the free part of the screen and whether the
 * owner may move. It returns the top left corners for both the window and the owner. Each case
 * checks both exact corners. When the window fits the screen, it must lie within the screen. When
 * the owner moved, the two must not overlap. RoomMade records which window moved the owner from
 * where to where, and gone answers where the owner goes back to, or nothing.
 */
#include "platform/qt/window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sorvanta {
namespace {

// Windows with their frames: the main window 608 by 430, the options window 406 by 324 and About
// 434 by 300, which may move the main window over; the single-file window 648 by 462 and its SMI
// options dialog 315 by 230, which never moves it.
TEST(WindowPlacement, BesideTheOwnerOnTheScreen) {
    // Both rectangles start at the origin, so their widths are also the x of their right edges.
    const QRect small(0, 0, 1024, 768);
    const QRect wide(0, 0, 1280, 900);
    const QSize options(406, 324);
    const QSize about(434, 300);
    const QSize smi(315, 230);
    // Only ToMakeRoom lets besideOwner return the owner at a new corner.
    const OwnerMoves moves = OwnerMoves::ToMakeRoom;
    const OwnerMoves stays = OwnerMoves::Never;
    // The expected window and ownerAt corners are exact; in cases where the owner stays, ownerAt
    // equals the owner's own corner.
    const struct {
        const char *what;
        QRect owner;
        QSize size;
        QRect screen;
        OwnerMoves may;
        QPoint window, ownerAt;
    } cases[] = {
        // Where there is room, both rules agree.
        {"room on the right", {0, 0, 608, 430}, options, wide, moves, {608, 0}, {0, 0}},
        {"at the right edge: on the left",
         {660, 100, 608, 430},
         options,
         wide,
         stays,
         {254, 100},
         {660, 100}},
        {"on the right where it just fits",
         {466, 0, 408, 430},
         options,
         wide,
         moves,
         {874, 0},
         {466, 0}},
        {"SMI, 1280 by 900, centred: on the right",
         {316, 219, 648, 462},
         smi,
         wide,
         stays,
         {964, 219},
         {316, 219}},
        {"SMI, 1280 by 900, near the right edge: on the left",
         {620, 50, 648, 462},
         smi,
         wide,
         stays,
         {305, 50},
         {620, 50}},
        {"SMI, 1024 by 768, near the left edge: on the right",
         {5, 100, 648, 462},
         smi,
         small,
         stays,
         {653, 100},
         {5, 100}},
        {"SMI, 1024 by 768, near the right edge: on the left",
         {370, 100, 648, 462},
         smi,
         small,
         stays,
         {55, 100},
         {370, 100}},
        // No room on either side.
        {"SMI, 1024 by 768, centred: over the owner's right edge, on the screen",
         {188, 153, 648, 462},
         smi,
         small,
         stays,
         {709, 153},
         {188, 153}},
        {"SMI with more room on the left: over the owner's left edge",
         {300, 153, 648, 462},
         smi,
         small,
         stays,
         {0, 153},
         {300, 153}},
        {"options, 1280 by 900, centred: the owner moves left",
         {336, 235, 608, 430},
         options,
         wide,
         moves,
         {874, 235},
         {266, 235}},
        {"options, 1024 by 768, centred: the owner moves left",
         {208, 169, 608, 430},
         options,
         small,
         moves,
         {618, 169},
         {10, 169}},
        {"more room on the left: the owner moves right",
         {400, 0, 608, 430},
         options,
         wide,
         moves,
         {0, 0},
         {406, 0}},
        {"About, 1024 by 768: no room for both, over the owner's edge",
         {208, 169, 608, 430},
         about,
         small,
         moves,
         {590, 169},
         {208, 169}},
        {"a screen too narrow for both: over the owner's edge",
         {96, 85, 608, 430},
         {406, 294},
         {0, 0, 800, 600},
         moves,
         {394, 85},
         {96, 85}},
        // Up and down.
        {"low on the screen: its top moves up",
         {0, 700, 608, 200},
         options,
         wide,
         moves,
         {608, 576},
         {0, 700}},
        {"above the screen's top", {0, -20, 608, 430}, options, wide, moves, {608, 0}, {0, -20}},
        // The free part of the screen, without its panels.
        {"a panel at the bottom",
         {0, 600, 608, 200},
         options,
         {0, 0, 1280, 860},
         moves,
         {608, 536},
         {0, 600}},
        {"a panel at the left: the window beside it, not on it",
         {400, 0, 608, 430},
         options,
         {40, 0, 1240, 900},
         moves,
         {40, 0},
         {446, 0}},
        {"a screen too small for the dialog at all: its top left corner on the screen",
         {20, 10, 648, 462},
         smi,
         {0, 0, 300, 200},
         moves,
         {0, 0},
         {20, 10}},
        {"wider than the screen",
         {96, 85, 608, 430},
         {900, 294},
         {0, 0, 800, 600},
         moves,
         {0, 85},
         {96, 85}},
        {"a second screen",
         {1300, 50, 608, 430},
         options,
         {1280, 0, 1920, 1080},
         moves,
         {1908, 50},
         {1300, 50}},
        {"a second screen, left of the first",
         {-1000, 50, 648, 462},
         smi,
         {-1024, 0, 1024, 768},
         stays,
         {-352, 50},
         {-1000, 50}},
    };
    // Example: options on a 1280 screen with the owner at 336 has 1280-944=336 on the right and
    // 336 on the left, both under 406. The window goes to 1280-406=874 and the owner to
    // 874-608=266.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Example without room: About at 434 beside a 608 owner needs 1042 on a 1024 screen. The
        // owner stays, and the window sits at 1024-434=590, over the owner's right edge.
        const BesidePlacement placed = besideOwner(c.owner, c.size, c.screen, c.may);
        EXPECT_EQ(placed.window, c.window) << placed.window.x() << "," << placed.window.y();
        EXPECT_EQ(placed.owner, c.ownerAt) << placed.owner.x() << "," << placed.owner.y();
        const QRect window(placed.window, c.size);
        // Containment is checked only when the window fits the screen; in the cases where it does
        // not, its top left corner is on the screen.
        if (c.size.width() <= c.screen.width() && c.size.height() <= c.screen.height()) {
            EXPECT_TRUE(c.screen.contains(window));
        }
        // Whenever the owner was moved, the move must have cleared the window completely.
        if (placed.owner != c.owner.topLeft()) {
            EXPECT_FALSE(window.intersects(QRect(placed.owner, c.owner.size())));
        }
    }
}

// Windows beside the main window that moved it over, going in either order, with the user moving it
// or not.
TEST(WindowPlacement, TheOwnerGoesBackWhenTheWindowsThatMovedItGo) {
    // The values are never read; only their pointers are passed, to tell the windows apart for
    // RoomMade.
    const int options = 1;
    const int about = 2;
    const int other = 3;
    struct Step {
        const int *window;
        bool moved; // moved the owner from `from` to `to`; else gone while the owner stood at `to`
        QPoint from, to;
        std::optional<QPoint> back;
    };
    // A step in which this window moved the owner along x; y stays at 100 throughout.
    const auto moved = [](const int &window, int from, int to) {
        return Step{&window, true, {from, 100}, {to, 100}, std::nullopt};
    };
    // A step in which the window goes while the owner stands at x = now; back is where gone must
    // send the owner, or nothing.
    const auto gone = [](const int &window, int now, std::optional<int> back) {
        return Step{&window,
                    false,
                    {},
                    {now, 100},
                    back ? std::optional<QPoint>(QPoint(*back, 100)) : std::nullopt};
    };
    const struct {
        const char *what;
        std::vector<Step> steps;
    } cases[] = {
        {"one window: back where it stood", {moved(options, 336, 266), gone(options, 266, 336)}},
        {"the user moved it meanwhile: it stays",
         {moved(options, 336, 266), gone(options, 300, std::nullopt)}},
        {"two windows gone in the reverse order: back step by step",
         {moved(options, 336, 278), moved(about, 278, 256), gone(about, 256, 278),
          gone(options, 278, 336)}},
        {"the first gone first: it stays for the second, then goes back all the way",
         {moved(options, 336, 278), moved(about, 278, 256), gone(options, 256, std::nullopt),
          gone(about, 256, 336)}},
        {"moved by the user while both are up: it stays for good",
         {moved(options, 336, 278), moved(about, 278, 256), gone(about, 400, std::nullopt),
          gone(options, 400, std::nullopt)}},
        {"a window that moved nothing takes it nowhere",
         {moved(options, 336, 266), gone(other, 266, std::nullopt), gone(options, 266, 336)}},
        {"after the user's move, a new move goes back to where the user put it",
         {moved(options, 336, 266), gone(options, 300, std::nullopt), moved(about, 300, 250),
          gone(about, 250, 300)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh record, so no moves carry over between cases.
        RoomMade room;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step &s = c.steps[i];
            if (s.moved)
                room.moved(s.window, s.from, s.to);
            else
                EXPECT_EQ(room.gone(s.window, s.to), s.back);
        }
    }
}

} // namespace
} // namespace sorvanta
