#pragma once

#include "shell/frm_main.h"
#include "support/headless_app.h"

#include <filesystem>
#include <string>

namespace sorvanta::testing {

// An LRC tool as a user meets it: the main window, then the tool's button.
class LrcToolTest : public HeadlessTest {
protected:
    template <class F> F &open(Button FrmMain::*button) {
        writeBytes(app.path("help.chm"), "");
        FrmMain &main = app.show<FrmMain>();
        (main.*button).click();
        F *window = app.find<F>();
        EXPECT_TRUE(window && window->visible());
        EXPECT_FALSE(main.visible());
        return *window;
    }

    // A file of the user's folder of songs, with the given bytes.
    std::string song(const std::string &name, const std::string &bytes) const {
        std::filesystem::create_directories(songs);
        const std::string path = (songs / name).string();
        writeBytes(path, bytes);
        return path;
    }
    std::string songPath(const std::string &name) const { return (songs / name).string(); }

    bool mainShown() const { return app.find<FrmMain>() && app.find<FrmMain>()->visible(); }
    bool workFileLeft() const { return std::filesystem::exists(app.path("lrccon.tmp")); }

    std::filesystem::path songs = app.folder() / "songs";
};

} // namespace sorvanta::testing
