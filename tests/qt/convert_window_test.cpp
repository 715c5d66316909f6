/*
 * Drives the convert windows through their real Qt widgets in a temporary folder. Each test starts
 * a FolderQtApp on the folder, shows a form, and acts on its widgets with clicks, mouse events,
 * drops and the font or message dialogs. It then checks both the form's controls and the widgets
 * that show them. cutTexts measures every visible caption and label against the room its widget
 * gives it, so a layout check passes when it returns an empty list. Dialogs are answered by a
 * callback registered with whenDialogShows before the action that opens them. Each test unloads
 * its forms and runs deferred deletions so their windows are gone before the next test.
 */
#include "convert/frm_batch_con.h"
#include "convert/frm_convert.h"
#include "convert/frm_smi_settings.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "shell/frm_main.h"
#include "support/headless_app.h"
#include "support/qt_app.h"
#include "support/qt_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::dropFile;
using testing::FolderQtApp;
using testing::readBytes;
using testing::widgetAs;
using testing::writeBytes;

// Sends a left press, then a release, at (5, 5) straight to the label as one click. The press
// carries the left button in its button state; the release carries none, as Qt reports once the
// button is up.
void clickLabel(QLabel *label) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const QPoint at(5, 5);
        QMouseEvent event(type, at, label->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    }
}

// Presses the button, answers the message box that comes up with its only button and returns the
// box's title and text.
std::string pressAndAnswer(QPushButton *button) {
    // Stays empty if no message box shows, so a test comparing the result fails on the text.
    std::string shown;
    // Registered before the click, because the box opens while the click is still being handled.
    testing::whenDialogShows([&shown](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_TRUE(box);
        shown = box->windowTitle().toStdString() + ": " + box->text().toStdString();
        // Clicking the box's first button closes it, which lets button->click() return.
        box->buttons().front()->click();
    });
    button->click();
    return shown;
}

// The texts of the window that the real widgets cut: a caption wider than its button less the
// style's margins, a one-line label narrower than its text, a wrapped one lower than its lines.
std::vector<std::string> cutTexts(const Form &form) {
    std::vector<std::string> cut;
    for (const Control *control : form.controls()) {
        // The Qt widget that shows this control in the form's window.
        QWidget *w = QtBackend::windowOf(&form)->controlWidget(control)->widget();
        const auto *button = qobject_cast<QAbstractButton *>(w);
        const auto *label = qobject_cast<QLabel *>(w);
        // Hidden controls are skipped, and so is every widget that is neither a button nor a
        // label.
        if (!w->isVisible() || !(button || label))
            continue;
        const QString text = button ? button->text() : label->text();
        // A button loses the style's margin on each side; a label keeps its whole width.
        const int margins =
            button ? 2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) : 0;
        // A wrapped label is judged by the height its text needs at its width; anything else by
        // its text's width on one line. For example, a wrapped label 100 px high whose text needs
        // 120 px at its width counts as cut.
        const bool fits = label && label->wordWrap()
                              ? label->heightForWidth(label->width()) <= label->height()
                              : w->fontMetrics().horizontalAdvance(text) <= w->width() - margins;
        if (!fits)
            cut.push_back(text.toStdString());
    }
    return cut;
}

TEST(ConvertWindowQt, EveryCaptionFits) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeBytes(fs::path(folder.path().toStdString()) / "help.chm", "");
    // The app works on this folder; user.ini is written after the app starts but before any form
    // shows.
    FolderQtApp app(folder.path().toStdString());
    // A long font name in the summary of the SMI options.
    writeBytes(fs::path(folder.path().toStdString()) / "user.ini",
               "[SMIOptions]\r\nFontName=DejaVu Sans Condensed\r\nFontSize=10.5\r\n"
               "FontBold=1\r\nFontItalic=1\r\n");
    FrmConvert &w = app.show<FrmConvert>();
    // An empty list means that no caption or label is cut.
    EXPECT_EQ(cutTexts(w), std::vector<std::string>{});
    // The other captions of the two option buttons, and every type's tip.
    w.ChkHeader.click();
    w.ChkOffset.click();
    // The window is measured again after each type label gets a mouse move.
    for (Label &type : w.LblType) {
        type.mouseMove(10, 10);
        EXPECT_EQ(cutTexts(w), std::vector<std::string>{});
    }
    // Clicking this label brings up the SMI settings form, whose summary carries the long bold
    // italic font from user.ini.
    w.LblSmiOptions.click();
    EXPECT_EQ(cutTexts(app.form<FrmSmiSettings>()), std::vector<std::string>{});
    app.form<FrmSmiSettings>().unload();
    w.unload();
    // Windows of the unloaded forms are deleted only once deferred deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every type label shows whole on one line, the chosen one in bold as much as the others.
TEST(ConvertWindowQt, TypeLabelsFitChosenOrNot) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeBytes(fs::path(folder.path().toStdString()) / "help.chm", "");
    FolderQtApp app(folder.path().toStdString());
    // Chooses each type in turn, requires its label to be bold and measures the whole window, so a
    // bold label next to regular ones must still fit.
    auto check = [](Form &w, Label(&types)[TargetTypeCount]) {
        for (int chosen = 0; chosen < TargetTypeCount; ++chosen) {
            SCOPED_TRACE(w.name() + " " + std::to_string(chosen));
            types[chosen].click();
            ASSERT_TRUE(types[chosen].font().bold);
            EXPECT_EQ(cutTexts(w), std::vector<std::string>{});
        }
    };
    FrmConvert &single = app.show<FrmConvert>();
    single.TxtIn.setText("/songs/song.lrc");
    check(single, single.LblType);
    single.unload();
    FrmBatchCon &batch = app.show<FrmBatchCon>();
    check(batch, batch.LblType);
    batch.unload();
    // Deletes the windows of both unloaded forms.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Times New Roman" is an alias on Linux, not a family of the font dialog's list.
TEST(ConvertWindowQt, FontDialogOpensOnTheStoredFontAndKeepsItsName) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FolderQtApp app(folder.path().toStdString());
    FrmSmiSettings &d = app.show<FrmSmiSettings>();
    // The family that the alias resolves to on this system; the dialog is expected to open on it.
    const QString resolved = QFontInfo(QFont("Times New Roman")).family();
    // A family different from the resolved one, so choosing it in the dialog is a real change of
    // family.
    const QString other = resolved == "Liberation Sans" ? "Liberation Serif" : "Liberation Sans";
    const struct {
        QString family; // chosen in the dialog; empty: left as it opened
        double size;
        const char *name;
        const char *summary;
    } cases[] = {
        {"", 16, "Times New Roman", "Times New Roman, 16, Regular"},
        {"", 20, "Times New Roman", "Times New Roman, 20, Regular"},
        {other, 12, nullptr, ", 12, Regular"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.summary);
        // Every case starts with the alias as the stored name.
        d.LblFontname.setText("Times New Roman");
        QString presetFamily;
        testing::whenDialogShows([&](QWidget *shown) {
            auto *fonts = qobject_cast<QFontDialog *>(shown);
            ASSERT_NE(fonts, nullptr);
            presetFamily = fonts->currentFont().family();
            // With no family given, the dialog's current font is kept and only its size changes.
            QFont font = c.family.isEmpty() ? fonts->currentFont() : QFont(c.family);
            font.setPointSizeF(c.size);
            fonts->setCurrentFont(font);
            fonts->accept();
        });
        // The callback above answers the dialog while this click runs.
        widgetAs<QPushButton>(d.CmdSetFont)->click();
        EXPECT_EQ(presetFamily, resolved);
        // If the family is left as it opened, the stored name stays the alias and is not replaced
        // by the resolved family. If another family is chosen, the name becomes that family.
        const std::string name = c.name ? c.name : c.family.toStdString();
        EXPECT_EQ(d.LblFontname.text(), name);
        // The summary gets the name in front only when a new family was chosen, since the first
        // two cases list it whole. For example, choosing the other family at size 12 gives that
        // family followed by ", 12, Regular".
        EXPECT_EQ(d.LblFont.text(), (c.name ? "" : name) + c.summary);
    }
    d.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ConvertWindowQt, SmiColourButtonsShowTheirColoursExactly) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FolderQtApp app(folder.path().toStdString());
    FrmSmiSettings &d = app.show<FrmSmiSettings>();
    const struct {
        Button &button;
        const char *color;
    } cases[] = {
        {d.CmdColor1, "#ffffff"},
        {d.CmdColor2, "#6888e0"},
        {d.CmdColor3, "#000000"},
    };
    for (const auto &c : cases) {
        QWidget *button = widgetAs<QPushButton>(c.button);
        // The pixel at the centre of a grab of the button must be its colour exactly, compared as
        // a hex name.
        EXPECT_EQ(button->grab().toImage().pixelColor(button->rect().center()).name(), c.color);
    }
    d.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A file dropped on the output box once went in as its address ("file:///..."), which no save can
// use: only the source box takes dropped files, and the output box takes a path as plain text.
TEST(ConvertWindowQt, OnlyTheSourceBoxTakesDroppedFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path dir = folder.path().toStdString();
    writeBytes(dir / "help.chm", "");
    const std::string song = (dir / "song.lrc").string();
    writeBytes(song, "[00:01.00]Hello\r\n");

    FolderQtApp app(dir.string());
    FrmConvert &w = app.show<FrmConvert>();
    // The song and help.chm are dropped together; the source box that takes them shows only the
    // song.
    const auto files = testing::filesData({song, (dir / "help.chm").string()});
    QMimeData path;
    path.setText(QString::fromStdString((dir / "out.srt").string()));
    // The expected text is what the box holds after the drop. The output box stays empty, and the
    // last line box keeps the "5" it already shows.
    const struct {
        const char *what;
        const TextBox &box;
        const QMimeData &data;
        bool taken;
        std::string text;
    } cases[] = {
        {"files on the source box", w.TxtIn, *files, true, song},
        {"files on the output box", w.TxtOut, *files, false, ""},
        {"a path as text on the output box", w.TxtOut, path, true, (dir / "out.srt").string()},
        {"files on the last line box", w.TxtLastline, *files, false, "5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto *box = widgetAs<QLineEdit>(c.box);
        // Whether the widget took the drop is checked, and then the text both through the control
        // and on the widget.
        EXPECT_EQ(testing::drop(box, c.data), c.taken);
        EXPECT_EQ(c.box.text(), c.text);
        EXPECT_EQ(box->text().toStdString(), c.text);
    }
    // The window itself takes no files.
    EXPECT_FALSE(testing::drop(QtBackend::windowOf(&w), *files));

    // Choosing the third type and starting writes to the path that was dropped as text, which must
    // then exist.
    clickLabel(widgetAs<QLabel>(w.LblType[2]));
    EXPECT_EQ(pressAndAnswer(widgetAs<QPushButton>(w.CmdStart)), "Info: Conversion completed.");
    EXPECT_TRUE(fs::exists(dir / "out.srt"));
    w.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ConvertWindowQt, ConvertsThroughTheRealWidgets) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path dir = folder.path().toStdString();
    // The convert tests' data: two folders above SORVANTA_TEST_DATA, then convert/data.
    const fs::path data = fs::path(SORVANTA_TEST_DATA).parent_path().parent_path() / "convert/data";
    writeBytes(dir / "help.chm", "");
    writeBytes(dir / "song.lrc", readBytes(data / "sources/song.lrc"));

    FolderQtApp app(dir.string());
    FrmMain &main = app.show<FrmMain>();
    // The main window's convert button must hide the main window and show the single file form.
    widgetAs<QPushButton>(main.CmdConvert)->click();
    FrmConvert *w = app.find<FrmConvert>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(QtBackend::windowOf(w)->isVisible());
    EXPECT_FALSE(QtBackend::windowOf(&main)->isVisible());
    EXPECT_EQ(QtBackend::windowOf(w)->windowTitle(), "Single File Convert - Sorvanta");

    // Dropping the song on the source box makes it the source path.
    dropFile(widgetAs<QLineEdit>(w->TxtIn), (dir / "song.lrc").string());
    EXPECT_EQ(widgetAs<QLineEdit>(w->TxtIn)->text().toStdString(), (dir / "song.lrc").string());
    // Choosing type 2 fills the output box with the source path ending in .srt and colours that
    // label orange.
    clickLabel(widgetAs<QLabel>(w->LblType[2]));
    EXPECT_EQ(widgetAs<QLineEdit>(w->TxtOut)->text().toStdString(), (dir / "song.srt").string());
    EXPECT_EQ(widgetAs<QLabel>(w->LblType[2])->palette().color(QPalette::WindowText),
              QColor(255, 128, 0));

    EXPECT_EQ(pressAndAnswer(widgetAs<QPushButton>(w->CmdStart)), "Info: Conversion completed.");
    // The written file must match the stored .srt for this song byte for byte, and its path must
    // be on the clipboard.
    EXPECT_EQ(readBytes(dir / "song.srt"), readBytes(data / "lrc-to/song.srt"));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), (dir / "song.srt").string());

    // Exit unloads the form and brings the main window back.
    widgetAs<QPushButton>(w->CmdExit)->click();
    EXPECT_FALSE(app.isLoaded<FrmConvert>());
    EXPECT_TRUE(QtBackend::windowOf(&main)->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace sorvanta
