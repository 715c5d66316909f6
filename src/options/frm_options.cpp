/*
 * Lays out the options window, fills its controls from the profile on load, and writes them back
 * on OK. The keys are OutPut/Opt, Output/Path, ClipOut/Opt and Music/File. The option groups store
 * 1 or 2; an empty music box is stored as None and shown back as (Nomusic). OK restarts FrmMusic,
 * which then reads a freshly loaded options window. outputFolder reads OptA2 and TxtOutPath in the
 * same way.
 */
#include "options/frm_options.h"

#include "common/folder_chooser.h"
#include "common/ini_file.h"
#include "common/output_folder.h"
#include "options/frm_music.h"
#include "platform/app.h"

namespace sorvanta {

FrmOptions::FrmOptions() {
    setBorderStyle(BorderStyle::FixedSingle);
    setMinMaxButtons(false, false);
    setStartPosition(StartPosition::BesideOwnerMakingRoom);
    move(0, 0, 6090, 4410);

    Lbl1.move(240, 180, 5400, 300);
    Lbl1.setFontBold(true);
    OptA1.move(420, 540, 3300, 330);
    OptA2.move(420, 930, 1440, 330);
    TxtOutPath.move(1890, 930, 3330, 330);
    CmdPathBrowse.move(5280, 915, 450, 360);
    Lbl2.move(240, 1470, 5490, 300);
    Lbl2.setFontBold(true);
    OptB1.move(420, 1830, 1200, 330);
    OptB2.move(1800, 1830, 1200, 330);
    LblBackMusicTip.move(240, 2370, 5490, 300);
    LblBackMusicTip.setFontBold(true);
    TxtMusic.move(420, 2730, 3390, 330);
    CmdNoMusic.move(3870, 2715, 1350, 360);
    CmdMusicBrowse.move(5280, 2715, 450, 360);
    CmdOK.move(3090, 3360, 1260, 420);
    CmdCancel.move(4470, 3360, 1260, 420);
    // Esc presses Cancel.
    CmdCancel.setCancel(true);

    OptA1.setGroup(1);
    OptA2.setGroup(1);
    OptB1.setGroup(2);
    OptB2.setGroup(2);
    // The first button of each group is the default; load overrides it only for a stored 2.
    OptA1.setValue(true);
    OptB1.setValue(true);

    onLoad = [this] { load(); };
    CmdOK.onClick = [this] { storeAndClose(); };
    CmdCancel.onClick = [this] { unload(); };
    // No music only empties the box; OK then stores None.
    CmdNoMusic.onClick = [this] { TxtMusic.setText(""); };
    CmdMusicBrowse.onClick = [this] { browseMusic(); };
    CmdPathBrowse.onClick = [this] { browseOutputFolder(); };
}

void FrmOptions::load() {
    setCaption("Options - Sorvanta");
    Lbl1.setText("Default Output Path");
    OptA1.setText("The same as input file");
    OptA2.setText("User define");
    CmdPathBrowse.setText("...");
    Lbl2.setText("After conversion, output the path to clipboard");
    OptB1.setText("Yes");
    OptB2.setText("No");
    LblBackMusicTip.setText("Back Music(leave blank if no music)");
    CmdNoMusic.setText("No music");
    CmdMusicBrowse.setText("...");
    CmdOK.setText("OK");
    CmdCancel.setText("Cancel");

    Services &s = services();
    // A stored 2 chooses the second button; anything else, or nothing, leaves the first.
    if (readProfileWholeNumber(s, "OutPut", "Opt") == 2)
        OptA2.setValue(true);
    TxtOutPath.setText(readProfile(s, "Output", "Path"));
    if (readProfileWholeNumber(s, "ClipOut", "Opt") == 2)
        OptB2.setValue(true);
    const std::string music = readProfile(s, "Music", "File");
    // A stored None shows as (Nomusic), which musicIsSet treats as no music.
    TxtMusic.setText(music == "None" ? "(Nomusic)" : music);
}

void FrmOptions::storeAndClose() {
    // Stored with a leading blank, " 1" or " 2"; load reads the whole number back.
    const std::string rule = OptA1.value() ? " 1" : " 2";
    const std::string clipboard = OptB1.value() ? " 1" : " 2";
    const std::string music = TxtMusic.text().empty() ? "None" : TxtMusic.text();
    Services &s = services();
    writeProfile(s, "OutPut", "Opt", rule);
    writeProfile(s, "Output", "Path", TxtOutPath.text());
    writeProfile(s, "ClipOut", "Opt", clipboard);
    writeProfile(s, "Music", "File", music);

    App &program = app();
    // Music that is already playing is stopped before the new music window is loaded.
    if (FrmMusic *playing = program.find<FrmMusic>())
        playing->unload();
    unload();
    // Loading the music window reads the options window again, now fresh from what was stored.
    program.form<FrmMusic>();
}

void FrmOptions::browseMusic() {
    dlgCommonDialog1.title = "Open";
    dlgCommonDialog1.filter = "All Audio File (*.*)|*.*";
    // The dialog starts from the current music file's path.
    dlgCommonDialog1.initialDir = TxtMusic.text();
    const std::string chosen = openFile(dlgCommonDialog1);
    if (!chosen.empty())
        TxtMusic.setText(chosen);
}

void FrmOptions::browseOutputFolder() {
    // Browsing chooses User define at once, even when the dialog is then cancelled.
    OptA2.setValue(true);
    std::string folder =
        BrowseForFolder(*this, "Please select folder to save the file...", TxtOutPath.text());
    if (folder.empty())
        return;
    // The stored folder ends in '/', so a file name can be appended to it directly.
    if (folder.back() != '/')
        folder += '/';
    TxtOutPath.setText(folder);
}

std::string outputFolder(App &app, std::string_view inputPath) {
    // form<FrmOptions>() loads the window hidden when it isn't loaded, so the rule then comes from
    // the stored profile.
    const FrmOptions &options = app.form<FrmOptions>();
    return outputFolderRule(options.OptA2.value(), options.TxtOutPath.text(), inputPath);
}

} // namespace sorvanta
