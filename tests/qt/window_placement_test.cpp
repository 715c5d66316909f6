#include "platform/qt/window_placement.h"

#include <gtest/gtest.h>

namespace sorvanta {
namespace {

// The main window (608 by 430 pixels with its frame) and the options window (406 by 324) on a
// screen of 1280 by 900, and the edges around them.
TEST(WindowPlacement, BesideTheOwnerOnTheScreen) {
    const QRect wide(0, 0, 1280, 900);
    const struct {
        const char *what;
        QRect owner;
        QSize size;
        QRect screen;
        QPoint window, ownerAt;
    } cases[] = {
        {"room on the right", {0, 0, 608, 430}, {406, 324}, wide, {608, 0}, {0, 0}},
        {"at the right edge: on the left",
         {660, 100, 608, 430},
         {406, 324},
         wide,
         {254, 100},
         {660, 100}},
        {"on the right where it just fits",
         {466, 0, 408, 430},
         {406, 324},
         wide,
         {874, 0},
         {466, 0}},
        {"centred, no room either side: the owner moves left",
         {336, 235, 608, 430},
         {406, 324},
         wide,
         {874, 235},
         {266, 235}},
        {"more room on the left: the owner moves right",
         {400, 0, 608, 430},
         {406, 324},
         wide,
         {0, 0},
         {406, 0}},
        {"low on the screen: its top moves up",
         {0, 700, 608, 200},
         {406, 324},
         wide,
         {608, 576},
         {0, 700}},
        {"above the screen's top", {0, -20, 608, 430}, {406, 324}, wide, {608, 0}, {0, -20}},
        {"a screen too narrow for both: over the owner's edge",
         {96, 85, 608, 430},
         {406, 294},
         {0, 0, 800, 600},
         {394, 85},
         {96, 85}},
        {"wider than the screen",
         {96, 85, 608, 430},
         {900, 294},
         {0, 0, 800, 600},
         {0, 85},
         {96, 85}},
        {"a second screen",
         {1300, 50, 608, 430},
         {406, 324},
         {1280, 0, 1920, 1080},
         {1908, 50},
         {1300, 50}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const BesidePlacement placed = besideOwner(c.owner, c.size, c.screen);
        EXPECT_EQ(placed.window, c.window) << placed.window.x() << "," << placed.window.y();
        EXPECT_EQ(placed.owner, c.ownerAt) << placed.owner.x() << "," << placed.owner.y();
    }
}

} // namespace
} // namespace sorvanta
