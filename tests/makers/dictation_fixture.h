#pragma once

// The SRT dictation as a user meets it: the main window, SRT Maker2, a media file chosen in step 1,
// then step 2 with the player started from its own controls.

#include "makers/frm_srt_make_1.h"
#include "makers/frm_srt_make_2.h"
#include "makers/frm_srt_make_3.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvanta::testing {

class DictationTest : public HeadlessTest {
protected:
    static constexpr double kMediaSeconds = 120;

    FrmMain &mainWindow() {
        writeBytes(app.path("help.chm"), "");
        return app.show<FrmMain>();
    }

    // Step 2 for the media file, stopped at 0, as Next leaves it.
    FrmSrtMake_2 &openStep2() {
        app.setMediaDuration(media, kMediaSeconds);
        mainWindow().CmdSrtMode2.click();
        FrmSrtMake_1 &step1 = *app.find<FrmSrtMake_1>();
        app.expectOpen(media);
        step1.CmdBrowse.click();
        step1.CmdNext.click();
        FrmSrtMake_2 *step2 = app.find<FrmSrtMake_2>();
        EXPECT_TRUE(step2 && step2->visible());
        return *step2;
    }

    FakeMedia &player(FrmSrtMake_2 &w) { return app.media(w.MediaPlayer1); }

    // Holds the key down for one tick of the hotkeys.
    void press(int key) {
        app.setKeyDown(key);
        app.advance(50);
        app.setKeyDown(key, false);
    }

    // A block marked with the buttons at the given positions of a paused player.
    void dictate(FrmSrtMake_2 &w, double start, double end, const std::string &text) {
        player(w).userSeek(start);
        app.advance(50);
        w.CmdStart.click();
        player(w).userSeek(end);
        app.advance(50);
        w.CmdEnd.click();
        w.TxtLyric.type(text);
        w.CmdLyricOK.click();
    }

    std::string workFile() const { return readBytes(app.path("srt.tmp")); }

    std::string media = app.path("talk.wav");
};

} // namespace sorvanta::testing
