/*
 * Works LRC Maker Mode 2 on Qt the way a user would, starting from the main window. Step 1 takes
 * the tone's path. Step 2 plays the tone, times a typed lyric with Start, End and Enter, opens the
 * lyrics list, and asks for confirmation before going on. Step 3 writes the LRC file with a title
 * tag. Each step unloads the one before it, and the main window is hidden until the maker
 * finishes. Times are checked against the moment captured around the Start click, to within 0.01.
 */
#include "makers/frm_lrc_make_1.h"
#include "makers/frm_lrc_make_2.h"
#include "makers/frm_lrc_make_2_lyric.h"
#include "makers/frm_lrc_make_3.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/playback_moments.h"
#include "support/qt_app.h"
#include "support/qt_windows.h"
#include "support/wav_file.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::FolderQtApp;
using testing::lrcTag;
using testing::Moment;
using testing::momentOf;
using testing::readBytes;
using testing::sameWithTimesWithin;
using testing::shown;
using testing::waitFor;
using testing::widgetAs;
using testing::writeBytes;

// A null form, or a form with no window, counts as not shown, so a step the app did not find fails
// the assertion rather than being dereferenced.
bool shown(const Form *form) {
    QWidget *window = form ? QtBackend::windowOf(form) : nullptr;
    return window && window->isVisible();
}

// Answers the next message box with the button of the role, keeping its text.
void answerNextBox(std::string &text, QMessageBox::StandardButton button) {
    // The handler has to be registered before the click that opens the modal box. It captures text
    // by reference, so the caller's string must still exist when the box shows.
    testing::whenDialogShows([&text, button](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // An assertion inside the lambda returns only from the lambda, so the box is left
        // unanswered and the test fails.
        ASSERT_TRUE(box);
        text = box->text().toStdString();
        box->button(button)->click();
    });
}

TEST(LrcMakeWindowQt, TheStepsOpenInTurnFromTheMainWindow) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path dir = folder.path().toStdString();
    writeBytes(dir / "help.chm", "");
    const std::string tone = (dir / "tone.wav").string();
    // An eight-second tone leaves room for the clock to pass 1.20 while it plays.
    testing::writeWav(tone, 8);
    const std::string target = (dir / "dictated.lrc").string();

    FolderQtApp app(dir.string());
    FrmMain &main = app.show<FrmMain>();
    // Opening step 1 hides the main window, which the next two checks confirm.
    widgetAs<QPushButton>(main.CmdLrcMode2)->click();
    FrmLrcMake_1 *step1 = app.find<FrmLrcMake_1>();
    ASSERT_TRUE(shown(step1));
    EXPECT_FALSE(shown(&main));
    EXPECT_EQ(QtBackend::windowOf(step1)->windowTitle(), "LRC Maker Mode 2 - Step 1 - Sorvanta");
    step1->TxtFile.setText(tone);
    widgetAs<QPushButton>(step1->CmdNext)->click();

    FrmLrcMake_2 *step2 = app.find<FrmLrcMake_2>();
    ASSERT_TRUE(shown(step2));
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_1>());
    QWidget *window = QtBackend::windowOf(step2);
    // The user starts the tone with the player's own play button, and the clock follows it.
    auto *play = window->findChild<QToolButton *>();
    ASSERT_TRUE(play);
    play->click();
    QLabel *clock = widgetAs<QLabel>(step2->LblTime);
    // The clock text has a fixed width ("mm:ss.cc"), so comparing strings orders the times
    // correctly.
    ASSERT_TRUE(waitFor([&] { return clock->text() >= "00:00.50"; }));
    // momentOf records the clock and the player around the Start click, and start.from becomes the
    // time tag the entry must carry.
    const Moment start = momentOf(step2->LblTime, step2->MediaPlayer1,
                                  [&] { widgetAs<QPushButton>(step2->CmdStart)->click(); });
    ASSERT_TRUE(waitFor([&] { return clock->text() >= "00:01.20"; }));
    widgetAs<QPushButton>(step2->CmdEnd)->click();
    auto *lyric = widgetAs<QLineEdit>(step2->TxtLyric);
    step2->TxtLyric.setText("Tone");
    // Enter, with "\r" as its text and sent straight to the lyric box, commits the typed line as
    // an entry.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(lyric, &enter);
    ASSERT_EQ(step2->entries().size(), 1u);
    const std::string made = lrcTag(start.from) + "Tone";
    // Compares the entry with the expected line, allowing its time to differ by 0.01 within what
    // start recorded.
    EXPECT_TRUE(sameWithTimesWithin(step2->entries().front(), made, {start}, 0.01));

    widgetAs<QPushButton>(step2->CmdLyricBrowse)->click();
    FrmLrcMake_2_Lyric *picker = app.find<FrmLrcMake_2_Lyric>();
    ASSERT_TRUE(shown(picker));
    EXPECT_EQ(QtBackend::windowOf(picker)->windowTitle(),
              "Lyrics List - LRC Maker Mode 2 - Step 2");

    std::string asked;
    // The answer is registered before Next is clicked, because the confirmation box is modal.
    answerNextBox(asked, QMessageBox::Yes);
    widgetAs<QPushButton>(step2->CmdNext)->click();
    EXPECT_EQ(asked, "Are you sure all the lyrics are timed?");
    FrmLrcMake_3 *step3 = app.find<FrmLrcMake_3>();
    ASSERT_TRUE(shown(step3));
    // Moving to step 3 unloads both step 2 and its lyrics list.
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_2>());
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_2_Lyric>());
    step3->TxtFile.setText(target);
    step3->Txt1.setText("Tone test");
    std::string done;
    answerNextBox(done, QMessageBox::Ok);
    widgetAs<QPushButton>(step3->CmdFinish)->click();
    EXPECT_EQ(done, "All Done!");
    EXPECT_FALSE(app.isLoaded<FrmLrcMake_3>());
    EXPECT_TRUE(shown(&main));
    // The file holds the title tag from Txt1, then the timed line, each ending in CRLF.
    EXPECT_TRUE(sameWithTimesWithin(readBytes(target), "[ti:Tone test]\r\n" + made + "\r\n",
                                    {start}, 0.01));
    // Runs the deletions that closing windows posted, so they happen while the app and the folder
    // still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace sorvanta
