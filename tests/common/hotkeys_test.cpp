#include "common/hotkeys.h"

#include "support/headless_app.h"

#include <string>

namespace sorvanta {
namespace {

class FrmMarks : public Form {
public:
    FrmMarks() {
        CmdAdd.onClick = [this] { mark("start"); };
        CmdAdd2.onClick = [this] { mark("end"); };
    }
    void tick() {
        pollHotkeys(
            services(), CmdAdd, [this] { mark("start"); }, CmdAdd2, [this] { mark("end"); });
    }
    void mark(const std::string &what) {
        marks += what + " ";
        // Each mark hands over to the other button, as the makers do.
        CmdAdd.setEnabled(what == "end");
        CmdAdd2.setEnabled(what == "start");
    }
    Button CmdAdd;
    Button CmdAdd2;
    std::string marks;
};

TEST(Hotkeys, KeysHeldActAtEveryTickWhileTheirButtonIsEnabled) {
    testing::TestApp app;
    auto &w = app.show<FrmMarks>();
    w.CmdAdd2.setEnabled(false);
    w.CmdAdd.setVisible(false); // hidden still takes F9

    w.tick();
    EXPECT_EQ(w.marks, "");
    app.setKeyDown(keys::F9);
    w.tick();
    EXPECT_EQ(w.marks, "start ");
    w.tick(); // F9 still down, but its button is now disabled
    EXPECT_EQ(w.marks, "start ");

    // Both down: F9 first, then F10 sees the end button that the start mark enabled.
    w.CmdAdd.setEnabled(true);
    w.CmdAdd2.setEnabled(false);
    app.setKeyDown(keys::F10);
    w.tick();
    EXPECT_EQ(w.marks, "start start end ");
    app.setKeyDown(keys::F9, false);
    app.setKeyDown(keys::F10, false);
    w.tick();
    EXPECT_EQ(w.marks, "start start end ");
}

} // namespace
} // namespace sorvanta
