/*
 * Tests resizeControls, which each test form calls from onResize. The first resize with a
 * non-empty client area records the client size and every control's place. Each later resize sets
 * places to the record, scaled by whole percentages of the new width and height with remainders
 * dropped. Parked controls keep their parking offset, lines scale both ends, timers stay put, and
 * the record outlives an unloaded form.
 */
#include "common/layout_scaler.h"

#include "support/headless_app.h"

namespace sorvanta {
namespace {

using testing::TestApp;

struct Place {
    int left, top, width, height;
    bool operator==(const Place &) const = default;
};

void PrintTo(const Place &p, std::ostream *os) {
    *os << "(" << p.left << ", " << p.top << ", " << p.width << ", " << p.height << ")";
}

Place placeOf(const Control &c) {
    return {c.left(), c.top(), c.width(), c.height()};
}

// Client area 10000 x 5000 at first; the border adds nothing, so the client is the window.
class FrmScaled : public Form {
public:
    FrmScaled() {
        setBorderStyle(BorderStyle::None);
        move(0, 0, 10000, 5000);
        Label1.move(708, 100, 1000, 500);
        CmdParked.move(-70000, 200, 100, 300);
        Line1.setEnds(100, 200, -74000, 300);
        Timer1.move(50, 60, 0, 0);
        onResize = [this] { resizeControls(*this); };
    }
    Label Label1;
    Button CmdParked;
    Line Line1;
    Timer Timer1;
};

// Another window whose first resize comes with an empty client area.
class FrmLate : public Form {
public:
    FrmLate() {
        setBorderStyle(BorderStyle::None);
        move(0, 0, 0, 0);
        Label1.move(1000, 1000, 1000, 1000);
        onResize = [this] { resizeControls(*this); };
    }
    Label Label1;
};

struct ScaleCase {
    const char *what;
    int clientWidth, clientHeight;
    Place label;
};

TEST(LayoutScaler, ScalesByWholePercentagesOfTheFirstRecord) {
    // Ratios are cut to whole percents. 11628/10000 is 116 %, so left 708 becomes 708*116/100 =
    // 821 and width 1000 becomes 1160. 10090 is 100 % and changes nothing. An empty client is 0 %
    // and sends everything to 0.
    const ScaleCase cases[] = {
        {"first resize leaves everything", 10000, 5000, {708, 100, 1000, 500}},
        {"one and a half times as wide", 15000, 5000, {1062, 100, 1500, 500}},
        {"1009 against 1000 is still 100", 10090, 5000, {708, 100, 1000, 500}},
        {"116.28 % is 116: 708 goes to 821", 11628, 5000, {821, 100, 1160, 500}},
        {"remainders dropped", 5000, 2500, {354, 50, 500, 250}},
        {"twice as high", 10000, 10000, {708, 200, 1000, 1000}},
        {"minimized collapses to the corner", 0, 0, {0, 0, 0, 0}},
        {"restored from the first record", 10000, 5000, {708, 100, 1000, 500}},
    };
    TestApp app;
    auto &w = app.show<FrmScaled>();
    for (const ScaleCase &c : cases) {
        SCOPED_TRACE(c.what);
        app.resize(w, c.clientWidth, c.clientHeight);
        EXPECT_EQ(placeOf(w.Label1), c.label);
    }
}

TEST(LayoutScaler, MinimizeAndRestoreGoThroughTheWindowState) {
    TestApp app;
    auto &w = app.show<FrmScaled>();
    app.resize(w, 20000, 5000);
    w.setWindowState(WindowState::Minimized);
    // Minimizing alone, with no resize from the test, collapses the places. Restoring gives 200 %
    // of the width again, so 708 becomes 1416.
    EXPECT_EQ(placeOf(w.Label1), (Place{0, 0, 0, 0}));
    w.setWindowState(WindowState::Normal);
    EXPECT_EQ(placeOf(w.Label1), (Place{1416, 100, 2000, 500}));
}

TEST(LayoutScaler, ParkedControlsStayParkedUntilCodePlacesThem) {
    TestApp app;
    auto &w = app.show<FrmScaled>();
    app.resize(w, 15000, 5000);
    // The parked left of -70000 scales as 5000: 150 % gives 7500, and taking 75000 off again keeps
    // it out of sight at -67500.
    EXPECT_EQ(placeOf(w.CmdParked), (Place{150 * 5000 / 100 - 75000, 200, 150, 300}));
    w.CmdParked.setLeft(100);
    app.resize(w, 15001, 5000);
    // Once code has placed it, 15001 wide is still 150 %, and the left goes to the scaled record,
    // 7500, without the offset.
    EXPECT_EQ(w.CmdParked.left(), 7500);
}

TEST(LayoutScaler, LinesScaleTheirEndsAndTimersStay) {
    TestApp app;
    auto &w = app.show<FrmScaled>();
    app.resize(w, 20000, 10000);
    EXPECT_EQ(w.Line1.x1(), 200);
    EXPECT_EQ(w.Line1.y1(), 400);
    // Both ends double at 200 %. The parked second end, -74000, scales as 1000 and keeps its
    // offset.
    EXPECT_EQ(w.Line1.x2(), 2 * 1000 - 75000); // recorded at 1000, still parked
    EXPECT_EQ(w.Line1.y2(), 600);
    EXPECT_EQ(placeOf(w.Timer1), (Place{50, 60, 0, 0}));
}

TEST(LayoutScaler, AReopenedWindowIsScaledAgainstItsFirstRecord) {
    TestApp app;
    app.show<FrmScaled>();
    app.form<FrmScaled>().unload();
    auto &again = app.form<FrmScaled>();
    // A new instance after unload, opened 20000 wide, is scaled to 200 % against the first
    // instance's record rather than recorded afresh.
    again.move(0, 0, 20000, 5000); // opens wider than it first was
    again.show();
    EXPECT_EQ(placeOf(again.Label1), (Place{1416, 100, 2000, 500}));
}

TEST(LayoutScaler, AnEmptyFirstResizeRecordsNothing) {
    TestApp app;
    auto &w = app.show<FrmLate>();
    EXPECT_EQ(placeOf(w.Label1), (Place{1000, 1000, 1000, 1000}));
    // The zero-size first resize recorded nothing, so this resize becomes the record and moves
    // nothing. 8000 is then 200 % of the recorded width.
    app.resize(w, 4000, 2000); // recorded now
    EXPECT_EQ(placeOf(w.Label1), (Place{1000, 1000, 1000, 1000}));
    app.resize(w, 8000, 2000);
    EXPECT_EQ(placeOf(w.Label1), (Place{2000, 1000, 2000, 1000}));
}

} // namespace
} // namespace sorvanta
