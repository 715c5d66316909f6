// Every caption that the maker windows show when they open, one table per window: a wrong or
// missing text in any of them fails here.

#include "makers/dictation_fixture.h"
#include "makers/frm_lrc_2.h"
#include "makers/frm_lrc_make_1.h"
#include "makers/frm_lrc_make_2.h"
#include "makers/frm_lrc_make_2_lyric.h"
#include "makers/frm_lrc_make_3.h"
#include "makers/frm_srt_2.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace sorvanta {
namespace {

using testing::writeBytes;

// name labels a failure; control is held by reference, so the window must outlive the check; text
// is the caption expected.
struct Caption {
    const char *name;
    const Control &control;
    std::string text;
};

// Checks the window's caption, then each control's text exactly, naming the control that fails.
void expectCaptions(const Form &window, const std::string &caption,
                    std::initializer_list<Caption> controls) {
    EXPECT_EQ(window.caption(), caption);
    for (const Caption &c : controls)
        EXPECT_EQ(c.control.text(), c.text) << c.name;
}

// Builds on the dictation fixture, which provides the main window, the media path and openStep2.
class MakerCaptions : public testing::DictationTest {
protected:
    // LRC Maker Mode 2 from the main window, step 1 left with a typed path.
    FrmLrcMake_1 &lrcDictationStep1() {
        // Clicking the main window's Mode 2 button must open step 1.
        mainWindow().CmdLrcMode2.click();
        FrmLrcMake_1 *step1 = app.find<FrmLrcMake_1>();
        EXPECT_NE(step1, nullptr);
        return *step1;
    }
    // Reaches step 2 by typing the media path into step 1 and pressing Next.
    FrmLrcMake_2 &lrcDictationStep2() {
        FrmLrcMake_1 &step1 = lrcDictationStep1();
        step1.TxtFile.setText(media);
        step1.CmdNext.click();
        FrmLrcMake_2 *step2 = app.find<FrmLrcMake_2>();
        EXPECT_NE(step2, nullptr);
        return *step2;
    }
};

TEST_F(MakerCaptions, LrcMakerMode1Step2) {
    // Step 2 reads its lines from makelrc.tmp, so the file is written before the window is shown.
    writeBytes(app.path("makelrc.tmp"), "First line\r\nSecond line\r\n");
    const FrmLrc_2 &w = app.show<FrmLrc_2>();
    // Only Label3 shows the first line; Label1 and Label2 start empty.
    expectCaptions(w, "LRC Maker Mode 1 - Step 2 - Sorvanta",
                   {{"CmdFont", w.CmdFont, "Font..."},
                    {"CmdLrcAdd", w.CmdLrcAdd, "Add lyrics after current line"},
                    {"CmdLrcDel", w.CmdLrcDel, "Delete next line"},
                    {"Lbl1", w.Lbl1, "Current Pos:"},
                    {"LblNow", w.LblNow, "00:00.00"},
                    {"Label1", w.Label1, ""},
                    {"Label2", w.Label2, ""},
                    {"Label3", w.Label3, "First line"},
                    {"CmdOpenMedia", w.CmdOpenMedia, "Open Audio"},
                    {"CmdAdd", w.CmdAdd, "Next Line"},
                    {"CmdStart", w.CmdStart, "Start"},
                    {"CmdPause", w.CmdPause, "Pause"},
                    {"CmdStop", w.CmdStop, "Stop"},
                    {"CmdForward", w.CmdForward, "Forward 5s"},
                    {"CmdBackward", w.CmdBackward, "Backward 5s"},
                    {"CmdNext", w.CmdNext, "Next"}});
}

TEST_F(MakerCaptions, SrtMakerMode1Step2) {
    // Step 2 reads its lines from makesrt.tmp, written before the window is shown.
    writeBytes(app.path("makesrt.tmp"), "First line\r\nSecond line\r\n");
    const FrmSrt_2 &w = app.show<FrmSrt_2>();
    // Label2 shows the first line and Label3 the second; the captions are compared exactly,
    // spacing included.
    expectCaptions(w, "SRT Maker Mode 1 - Step 2 - Sorvanta",
                   {{"CmdFont", w.CmdFont, "Font"},
                    {"CmdSrtAdd", w.CmdSrtAdd, "Add after the line"},
                    {"CmdSrtDel", w.CmdSrtDel, "Delete next line"},
                    {"Lbl1", w.Lbl1, "Current Pos:"},
                    {"LblNow", w.LblNow, "00:00:00.000"},
                    {"Label1", w.Label1, ""},
                    {"Label2", w.Label2, "First line"},
                    {"Label3", w.Label3, "Second line"},
                    {"Label4", w.Label4, "->"},
                    {"CmdOpenMedia", w.CmdOpenMedia, "Open Media file"},
                    {"CmdAdd", w.CmdAdd, "Line StartF9"},
                    {"CmdAdd2", w.CmdAdd2, "Line End F10"},
                    {"CmdStart", w.CmdStart, "Start"},
                    {"CmdPause", w.CmdPause, "Pause"},
                    {"CmdStop", w.CmdStop, "Stop"},
                    {"CmdForward", w.CmdForward, "Forward5s"},
                    {"CmdBackward", w.CmdBackward, "Backward5s"},
                    {"CmdFinish", w.CmdFinish, "Finish"}});
}

TEST_F(MakerCaptions, LrcMakerMode2Step1) {
    // Step 1 opens with an empty path box.
    const FrmLrcMake_1 &w = lrcDictationStep1();
    expectCaptions(
        w, "LRC Maker Mode 2 - Step 1 - Sorvanta",
        {{"LblTip", w.LblTip, "Please open an audio file first."},
         {"TxtFile", w.TxtFile, ""},
         {"CmdBrowse", w.CmdBrowse, "Browse"},
         {"LblTip2", w.LblTip2,
          "Guide: This audio file is the one that will be used to make LRC file. Please listen "
          "and make sure that this is the file. Click 'Next' to proceed to make LRC file."},
         {"CmdNext", w.CmdNext, "Next >"},
         {"CmdExit", w.CmdExit, "Exit"}});
}

TEST_F(MakerCaptions, LrcMakerMode2Step2AndItsPicker) {
    FrmLrcMake_2 &w = lrcDictationStep2();
    // The window caption is compared with its trailing space.
    expectCaptions(
        w, "LRC Maker Mode 2 - Step 2 - Sorvanta ",
        {{"LblTimeTip", w.LblTimeTip, "Current Pos:"},
         {"LblTime", w.LblTime, "00:00.00"},
         {"LblStartTip", w.LblStartTip, "Starting Time"},
         {"TxtStart", w.TxtStart, "00:00.00"},
         {"LblEndTip", w.LblEndTip, "Ending Time"},
         {"TxtEnd", w.TxtEnd, "00:00.00"},
         {"CmdStart", w.CmdStart, "Line Start"},
         {"CmdEnd", w.CmdEnd, "Line End"},
         {"TxtLyric", w.TxtLyric, ""},
         {"CmdLyricBrowse", w.CmdLyricBrowse, "Load from existing lyrics"},
         {"CmdLyricOK", w.CmdLyricOK, "Line Finished"},
         {"CmdNext", w.CmdNext, "All done! Next >"},
         {"LblTip2", w.LblTip2,
          "Guide: When a certain line of lyrics starts, press 'Line Start'. When it ends, press "
          "'Line End'. I will repeat playing the music. All you need to do is recitation. When "
          "you finish typing, click 'Line Finished'"}});

    // Load from existing lyrics opens the picker window, whose captions are checked next.
    w.CmdLyricBrowse.click();
    const FrmLrcMake_2_Lyric *picker = app.find<FrmLrcMake_2_Lyric>();
    ASSERT_NE(picker, nullptr);
    expectCaptions(*picker, "Lyrics List - LRC Maker Mode 2 - Step 2",
                   {{"LblTimeTip", picker->LblTimeTip, "Please select one from the list below"},
                    {"CmdOK", picker->CmdOK, "OK"},
                    {"CmdCancel", picker->CmdCancel, "Cancel"}});
}

TEST_F(MakerCaptions, LrcMakerMode2Step3) {
    FrmLrcMake_2 &step2 = lrcDictationStep2();
    // Next asks for confirmation first; answering Yes opens step 3.
    app.expectMessage("Are you sure all the lyrics are timed?", Icon::Question)
        .buttons(Buttons::YesNo)
        .answer(Answer::Yes);
    step2.CmdNext.click();
    const FrmLrcMake_3 *w = app.find<FrmLrcMake_3>();
    ASSERT_NE(w, nullptr);
    // Every box of step 3 opens empty.
    expectCaptions(*w, "Step 3 - LRC Maker Mode 2 - Sorvanta",
                   {{"LblTip", w->LblTip, "Please select the location to save LRC file"},
                    {"TxtFile", w->TxtFile, ""},
                    {"CmdBrowse", w->CmdBrowse, "Browse"},
                    {"Lbl1", w->Lbl1, "Song"},
                    {"Lbl2", w->Lbl2, "Singer"},
                    {"Lbl3", w->Lbl3, "Album"},
                    {"Lbl4", w->Lbl4, "Editor"},
                    {"LblTip2", w->LblTip2, "Every item above is optional"},
                    {"CmdFinish", w->CmdFinish, "Finish"}});
}

TEST_F(MakerCaptions, SrtMakerMode2Step2) {
    // The fixture opens SRT Mode 2 step 2.
    const FrmSrtMake_2 &w = openStep2();
    // The start, end and position boxes open at zero in hours, minutes, seconds and milliseconds;
    // both adjust rows carry the same four captions.
    expectCaptions(
        w, "SRT Maker Mode 2 - Step 2 - Sorvanta",
        {{"CmdSave", w.CmdSave, "Save Checkpoint"},
         {"TxtLrclineIn", w.TxtLrclineIn, "none"},
         {"TxtLoadFinish", w.TxtLoadFinish, "false"},
         {"LblTimeTip", w.LblTimeTip, "Current Pos:"},
         {"LblTime", w.LblTime, "00:00:00.000"},
         {"TxtStart", w.TxtStart, "00:00:00.000"},
         {"TxtEnd", w.TxtEnd, "00:00:00.000"},
         {"LblStartTip", w.LblStartTip, "Starting Time"},
         {"LblEndTip", w.LblEndTip, "Ending Time"},
         {"CmdBack1", w.CmdBack1, "-1s"},
         {"CmdBack2", w.CmdBack2, "-0.1s"},
         {"CmdForward1", w.CmdForward1, "+0.1s"},
         {"CmdForward2", w.CmdForward2, "+1s"},
         {"CmdBack3", w.CmdBack3, "-1s"},
         {"CmdBack4", w.CmdBack4, "-0.1s"},
         {"CmdForward3", w.CmdForward3, "+0.1s"},
         {"CmdForward4", w.CmdForward4, "+1s"},
         {"CmdStart", w.CmdStart, "Line Start F9"},
         {"CmdEnd", w.CmdEnd, "Line End F10"},
         {"TxtLyric", w.TxtLyric, ""},
         {"LblBrTip", w.LblBrTip,
          "Press 'Enter' is the same as click 'Line finish', for a new line press 'Ctrl+Enter'"},
         {"LblTip1", w.LblTip1, ""},
         {"CmdCancel", w.CmdCancel, "Line Cancel"},
         {"CmdLyricOK", w.CmdLyricOK, "Line Finish"},
         {"LblTip2", w.LblTip2,
          "Guide: When a certain line of subtitle starts, press 'Line Start'. When it ends, press "
          "'Line End'. I will repeat playing the video. All you need to do is recitation. Type "
          "the content of subtitle in the Textbox. When you finish typing, click 'Line "
          "Finished'"},
         {"CmdNext", w.CmdNext, "All Done  Next>"},
         {"LblSpeedTip", w.LblSpeedTip, "Speed"},
         {"CmdSpeed05", w.CmdSpeed05, "0.5x"},
         {"CmdSpeed06", w.CmdSpeed06, "0.6x"},
         {"CmdSpeed08", w.CmdSpeed08, "0.8x"},
         {"CmdSpeed1", w.CmdSpeed1, "1x"},
         {"CmdSpeed2", w.CmdSpeed2, "2x"},
         {"CmdSpeed4", w.CmdSpeed4, "4x"}});
}

} // namespace
} // namespace sorvanta
