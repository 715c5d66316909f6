/*
 * Checks the options window and the rule that turns its choices into an output folder. Two radio
 * groups, an output folder box and a music box are loaded from the user profile. OK writes them to
 * user.ini in a fixed order, and Cancel, Escape and the close box write nothing. outputFolder
 * reads the choices of a loaded window, even unsaved ones, and otherwise loads the window hidden
 * from what is stored. Music tests use the headless app's fake media player and clock to check
 * that OK restarts playback.
 */
#include "common/ini_file.h"
#include "common/output_folder.h"
#include "options/frm_music.h"
#include "options/frm_options.h"
#include "support/headless_app.h"

#include <gmock/gmock.h>

namespace sorvanta {
namespace {

using ::testing::ElementsAre;
using testing::HeadlessTest;
using testing::readBytes;

class Options : public HeadlessTest {
protected:
    FrmOptions &open() { return app.show<FrmOptions>(); }
    std::string stored(const char *section, const char *key) {
        // Reads one key back from the app's profile as text.
        return readProfile(app, section, key);
    }
};

TEST_F(Options, DefaultsWithNothingStored) {
    FrmOptions &w = open();
    EXPECT_EQ(w.caption(), "Options - Sorvanta");
    EXPECT_TRUE(w.OptA1.value());
    EXPECT_FALSE(w.OptA2.value());
    EXPECT_TRUE(w.OptB1.value());
    EXPECT_EQ(w.TxtOutPath.text(), "");
    EXPECT_EQ(w.TxtMusic.text(), "");
}

// A stored whole number 2 selects the second button of its group; anything else, the first.
TEST_F(Options, StoredChoicesSelectTheirButtons) {
    const std::pair<const char *, bool> cases[] = {
        {" 2", true}, {"2", true},    {"1.5", true}, {"2.5", true},    {" 1", false},
        {"3", false}, {"abc", false}, {"0", false},  {"65538", false}, {"-2", false},
    };
    // Both groups read the same stored value, so each case checks the two groups at once.
    for (auto [stored, second] : cases) {
        SCOPED_TRACE(stored);
        writeProfile(app, "OutPut", "Opt", stored);
        writeProfile(app, "ClipOut", "Opt", stored);
        FrmOptions &w = open();
        EXPECT_EQ(w.OptA2.value(), second);
        EXPECT_EQ(w.OptA1.value(), !second);
        EXPECT_EQ(w.OptB2.value(), second);
        EXPECT_EQ(w.OptB1.value(), !second);
        // Cancel writes nothing, so only the two keys written above decide the next case.
        w.CmdCancel.click();
    }
}

TEST_F(Options, OkStoresTheFourKeysInOrderAndTheNextLoadShowsThem) {
    FrmOptions &w = open();
    w.OptA2.click();
    w.TxtOutPath.setText("/home/a/out/");
    w.OptB2.click();
    w.TxtMusic.setText("/music/theme.ogg");
    app.setMediaDuration("/music/theme.ogg", 60);
    w.CmdOK.click();
    EXPECT_FALSE(app.isLoaded<FrmOptions>() && app.form<FrmOptions>().visible());
    // Both choice keys are stored with a leading space, " 2", under sections spelled OutPut,
    // ClipOut and Music.
    EXPECT_EQ(readBytes(app.folder() / "user.ini"),
              "[OutPut]\r\nOpt= 2\r\nPath=/home/a/out/\r\n[ClipOut]\r\nOpt= "
              "2\r\n[Music]\r\nFile=/music/theme.ogg\r\n");

    FrmOptions &again = open();
    EXPECT_TRUE(again.OptA2.value());
    EXPECT_EQ(again.TxtOutPath.text(), "/home/a/out/");
    EXPECT_TRUE(again.OptB2.value());
    EXPECT_EQ(again.TxtMusic.text(), "/music/theme.ogg");
}

TEST_F(Options, CancelEscapeAndTheCloseBoxForgetTheChanges) {
    enum class Leave { Cancel, Escape, CloseBox };
    for (const Leave leave : {Leave::Cancel, Leave::Escape, Leave::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(leave));
        FrmOptions &w = open();
        w.OptA2.click();
        w.TxtOutPath.setText("/tmp/elsewhere/");
        w.OptB2.click();
        // While the window is open, readers see its unsaved choices.
        EXPECT_EQ(outputFolder(app, "/in/song.lrc"), "/tmp/elsewhere/");
        if (leave == Leave::CloseBox)
            w.unload();
        else if (leave == Leave::Escape)
            EXPECT_TRUE(w.pressEscape());
        else
            w.CmdCancel.click();
        // No user.ini exists, so none of the three ways of leaving wrote the changes.
        EXPECT_FALSE(std::filesystem::exists(app.folder() / "user.ini"));
        // Readers load the options window again, from what is stored.
        EXPECT_EQ(outputFolder(app, "/in/song.lrc"), "/in/");
        // OptB1 selected again shows the window was reloaded from the empty profile.
        EXPECT_TRUE(app.form<FrmOptions>().OptB1.value());
        EXPECT_FALSE(app.form<FrmOptions>().visible());
    }
}

TEST_F(Options, UserDefineWithEmptyFolderKeepsTheFolderStoredEarlier) {
    writeProfile(app, "Output", "Path", "/earlier/");
    FrmOptions &w = open();
    w.OptA2.click();
    w.TxtOutPath.setText("");
    // OK with User define and an empty box stores the choice 2 but leaves the earlier Path
    // untouched, and the next load shows it.
    w.CmdOK.click();
    EXPECT_EQ(readProfileWholeNumber(app, "OutPut", "Opt"), 2);
    EXPECT_EQ(stored("Output", "Path"), "/earlier/");
    FrmOptions &again = open();
    EXPECT_TRUE(again.OptA2.value());
    EXPECT_EQ(again.TxtOutPath.text(), "/earlier/");
}

TEST_F(Options, NoMusicIsStoredAsNoneAndShownAsNomusic) {
    writeProfile(app, "Music", "File", "/music/theme.ogg");
    FrmOptions &w = open();
    // No music empties the box; OK then stores the word None, which the next load shows as
    // "(Nomusic)".
    w.CmdNoMusic.click();
    EXPECT_EQ(w.TxtMusic.text(), "");
    w.CmdOK.click();
    EXPECT_EQ(stored("Music", "File"), "None");
    EXPECT_FALSE(app.isLoaded<FrmMusic>());
    FrmOptions &again = open();
    EXPECT_EQ(again.TxtMusic.text(), "(Nomusic)");
    // The shown "(Nomusic)" is stored as it stands, and still plays nothing.
    again.CmdOK.click();
    EXPECT_EQ(stored("Music", "File"), "(Nomusic)");
    EXPECT_FALSE(app.isLoaded<FrmMusic>());
    EXPECT_EQ(open().TxtMusic.text(), "(Nomusic)");
}

TEST_F(Options, OkRestartsTheMusicFromTheBeginning) {
    app.setMediaDuration("/music/theme.ogg", 60);
    writeProfile(app, "Music", "File", "/music/theme.ogg");
    // form<FrmMusic> loads the player for the stored file, and it starts at position 0.
    EXPECT_EQ(app.form<FrmMusic>().MediaPlayer1.controls.currentPosition(), 0);
    // Advancing the fake clock by 5000 ms puts playback at 5 seconds.
    app.advance(5000);
    EXPECT_EQ(app.form<FrmMusic>().MediaPlayer1.controls.currentPosition(), 5);
    open().CmdOK.click();
    FrmMusic *again = app.find<FrmMusic>();
    ASSERT_NE(again, nullptr);
    // The player holds exactly an open of the stored file and a play, and its position is back at
    // 0.
    EXPECT_THAT(app.media(again->MediaPlayer1).calls(),
                ElementsAre("open /music/theme.ogg", "play"));
    EXPECT_EQ(again->MediaPlayer1.controls.currentPosition(), 0);
}

TEST_F(Options, MusicBrowse) {
    FrmOptions &w = open();
    app.expectOpen("/music/new.ogg").title("Open").filter("All Audio File (*.*)|*.*");
    w.CmdMusicBrowse.click();
    EXPECT_EQ(w.TxtMusic.text(), "/music/new.ogg");
    // The dialog opens where the music in the box is.
    app.expectOpen("").folder("/music/new.ogg").cancel();
    w.CmdMusicBrowse.click();
    EXPECT_EQ(w.TxtMusic.text(), "/music/new.ogg");
}

TEST_F(Options, FolderChooserSelectsUserDefineEvenWhenCancelled) {
    struct Case {
        const char *chosen; // nullptr: cancelled
        const char *folderBox;
    } cases[] = {
        {nullptr, "/kept/"}, {"/home/a/out", "/home/a/out/"}, {"/", "/"}, {"/home/b/", "/home/b/"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen ? c.chosen : "cancelled");
        FrmOptions &w = open();
        w.OptA1.click();
        w.TxtOutPath.setText("/kept/");
        // The dialog starts at the folder in the box; a chosen folder gains a trailing slash
        // unless it has one, e.g. /home/a/out becomes /home/a/out/.
        app.expectFolder("Please select folder to save the file...", c.chosen ? c.chosen : "")
            .folder("/kept/");
        w.CmdPathBrowse.click();
        // Even when cancelled, the choice switches to User define and the box keeps /kept/.
        EXPECT_TRUE(w.OptA2.value());
        EXPECT_FALSE(w.OptA1.value());
        EXPECT_EQ(w.TxtOutPath.text(), c.folderBox);
        w.CmdCancel.click();
    }
}

TEST(OutputFolderRule, PutsTheOutputInTheUsersFolderOrBesideTheInput) {
    struct Case {
        bool userDefine;
        const char *userFolder;
        const char *input;
        const char *folder;
    } cases[] = {
        {false, "", "/home/a/song.lrc", "/home/a/"},
        {false, "/out/", "/home/a/song.lrc", "/home/a/"},
        {true, "/home/a/out", "/home/a/song.lrc", "/home/a/out/"},
        {true, "/home/a/out/", "/home/a/song.lrc", "/home/a/out/"},
        {true, "/", "/home/a/song.lrc", "/"},
        {true, "/home/a", "/home/a/song.lrc", "/home/a/"},
        // An empty folder with "User define" keeps the output beside its input.
        {true, "", "/home/a/song.lrc", "/home/a/"},
        {true, "", "song.lrc", ""},
        {true, "   ", "/home/a/song.lrc", "/home/a/"},
        {false, "", "/song.lrc", "/"},
    };
    // A missing trailing slash is added; with User define off, or a folder empty or blank, the
    // input's own directory is used with its slash, and an input with no directory gives an empty
    // string.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.userFolder) + " " + c.input);
        EXPECT_EQ(outputFolderRule(c.userDefine, c.userFolder, c.input), c.folder);
    }
}

TEST_F(Options, OutputFolderReadsTheStoredRuleWhenTheWindowIsNotLoaded) {
    writeProfile(app, "OutPut", "Opt", " 2");
    writeProfile(app, "Output", "Path", "/home/a/out");
    EXPECT_FALSE(app.isLoaded<FrmOptions>());
    // outputFolder loads the window hidden and applies the stored " 2" and the path, adding the
    // trailing slash.
    EXPECT_EQ(outputFolder(app, "/in/song.lrc"), "/home/a/out/");
    EXPECT_TRUE(app.isLoaded<FrmOptions>());
    EXPECT_FALSE(app.form<FrmOptions>().visible());
}

} // namespace
} // namespace sorvanta
