/*
 * Tests how the Qt backend shows a Form. FrmKinds puts one control of each kind on a window, and
 * each handler appends a line to its events list, so a test drives the real widgets and compares
 * that list whole. Sizes and positions of controls are in twips, fifteen to a pixel: a control
 * moved to (150, 150, 1500, 450) sits at (10, 10, 100, 30). The fixture holds a QtApp, finds each
 * control's widget through the form's window, sends synthetic mouse and key events, and runs
 * deferred deletions after every test. FrmQuiet and FrmBeside are empty windows for the tests of
 * where messages and windows beside an owner open.
 */
#include "platform/qt/convert.h"
#include "platform/qt/focus_ring.h"
#include "platform/qt/form_window.h"
#include "platform/qt/media_player.h"
#include "platform/qt/qt_backend.h"
#include "support/qt_app.h"
#include "support/qt_windows.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace sorvanta {
namespace {

using testing::waitFor;

// A window with a control of every kind, recording the events that reach its handlers.
class FrmKinds : public Form {
public:
    // One control of each kind; the constructor places them and hooks up their handlers.
    Button CmdGo;
    Label LblTitle;
    TextBox TxtName;
    TextBox TxtNotes;
    CheckBox ChkKeep;
    CheckBox ChkBold;
    OptionButton OptA;
    OptionButton OptB;
    ListBox ListFiles;
    ProgressBar ProgressBar1;
    Timer Timer1;
    Image Image1;
    Line Line1;
    Frame Frame1;
    Button CmdInside;
    MediaPlayer MediaPlayer1;

    // One line per handler call, in the order of the calls; tests compare the list whole.
    std::vector<std::string> events;

    // Every position below is in twips; the window is 600 by 500 pixels.
    FrmKinds() {
        setCaption("Kinds - Sorvanta");
        setBorderStyle(BorderStyle::Sizable);
        move(0, 0, 9000, 7500);
        CmdGo.setText("&Go");
        CmdGo.move(150, 150, 1500, 450);
        // The angle brackets must reach Qt escaped, so the tip is not read as markup.
        CmdGo.setToolTipText("Start <now>");
        CmdGo.setFont({.name = "", .size = 12, .bold = true});
        CmdGo.onClick = [this] { events.push_back("click Go"); };
        // The markup must show as typed, because the label is plain text.
        LblTitle.setText("Title <b>plain</b>");
        LblTitle.move(1800, 150, 3000, 300);
        LblTitle.setAlignment(Alignment::Center);
        LblTitle.setForeColor(rgb(255, 0, 0));
        LblTitle.onClick = [this] { events.push_back("click Title"); };
        LblTitle.onMouseMove = [this](int button, int, int x, int y) {
            events.push_back("move " + std::to_string(button) + " " + std::to_string(x) + " " +
                             std::to_string(y));
        };
        TxtName.move(150, 750, 3000, 345);
        TxtName.setText("Name");
        // Key presses are recorded and may be changed in place: 'x' is cancelled by setting it to
        // 0, and 'a' becomes 'A'.
        TxtName.onKeyPress = [this](int &key) {
            events.push_back("key " + std::to_string(key));
            if (key == 'x')
                key = 0;
            else if (key == 'a')
                key = 'A';
        };
        // Records the key's code; setting the code to 0 cancels the key, as happens for Delete.
        TxtName.onKeyDown = [this](int &code, int) {
            events.push_back("down " + std::to_string(code));
            if (code == 46) // Delete
                code = 0;
        };
        TxtName.onChange = [this] { events.push_back("change " + TxtName.text()); };
        TxtName.onGotFocus = [this] { events.push_back("focus Name"); };
        // Only the first dropped path is recorded.
        TxtName.onFilesDropped = [this](const std::vector<std::string> &paths) {
            events.push_back("drop " + paths.front());
        };
        TxtNotes.setMultiLine(true);
        TxtNotes.setVerticalScrollBar(true);
        TxtNotes.move(150, 1200, 3000, 1200);
        // The lines are given with CR LF; the widget holds them with LF.
        TxtNotes.setText("one\r\ntwo\r\nthree");
        ChkKeep.setText("Keep");
        ChkKeep.move(3300, 750, 1500, 300);
        ChkKeep.onClick = [this] { events.push_back("check " + std::to_string(ChkKeep.value())); };
        ChkBold.setText("Bold");
        ChkBold.setGraphical(true);
        ChkBold.move(3300, 1200, 1500, 375);
        OptA.setText("A");
        OptA.move(3300, 1650, 1200, 300);
        OptB.setText("B");
        OptB.move(3300, 1950, 1200, 300);
        OptB.onClick = [this] { events.push_back("option B"); };
        ListFiles.move(4800, 750, 3000, 1500);
        for (const char *item : {"a.lrc", "b.srt", "c.ssa"})
            ListFiles.addItem(item);
        ListFiles.onClick = [this] {
            events.push_back("list " + std::to_string(ListFiles.listIndex()));
        };
        ListFiles.onDblClick = [this] { events.push_back("dblclick list"); };
        ProgressBar1.move(150, 2550, 4500, 300);
        ProgressBar1.setValue(40);
        Timer1.onTimer = [this] { events.push_back("tick"); };
        Image1.move(150, 3000, 1500, 1500);
        Line1.setEnds(1800, 3000, 4800, 3000);
        Line1.setForeColor(rgb(128, 128, 128));
        Frame1.setText("Options");
        Frame1.move(4800, 3000, 3000, 1500);
        CmdInside.setText("Inside");
        CmdInside.move(150, 450, 1500, 450);
        // Inside Frame1, so its position is measured from the frame's corner.
        CmdInside.setContainer(&Frame1);
        MediaPlayer1.move(150, 4650, 4500, 2250);
        MediaPlayer1.setVisible(false);
        // Records the request and cancels the unload while keepOpen is set.
        onQueryUnload = [this](bool &cancel) {
            events.push_back("query unload");
            cancel = keepOpen;
        };
        onResize = [this] { events.push_back("resize"); };
    }

    // Read by the query-unload handler above.
    bool keepOpen = false;
};

class FormWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Windows of unloaded forms go once deferred deletions run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Null when the form has no window or the widget is not a W; callers ASSERT where it matters.
    template <class W> W *widget(const Control &control) {
        FormWindow *window = QtBackend::windowOf(control.form());
        return window ? qobject_cast<W *>(window->controlWidget(&control)->widget()) : nullptr;
    }

    // The buttons held are the button itself, except on release, when none are held.
    static void sendMouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, at, target->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                             : Qt::MouseButtons(button),
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Sends press and release straight to the target, so focus does not decide where they go.
    static void sendKey(QWidget *target, int key, const QString &text,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }

    QtApp app;
};

TEST_F(FormWindowTest, WidgetsShowTheControlsAtFifteenTwipsAPixel) {
    auto &f = app.show<FrmKinds>();
    FormWindow *window = QtBackend::windowOf(&f);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Kinds - Sorvanta");
    // The client width in twips is the window's pixel width times fifteen.
    EXPECT_EQ(f.clientWidth(), twips(window->width()));

    auto *go = widget<QPushButton>(f.CmdGo);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->text(), "&Go");
    EXPECT_EQ(go->geometry(), QRect(10, 10, 100, 30));
    // The tip shows as text, so its angle brackets appear escaped.
    EXPECT_TRUE(go->toolTip().contains("Start &lt;now&gt;"));
    EXPECT_DOUBLE_EQ(go->font().pointSizeF(), 12);
    EXPECT_TRUE(go->font().bold());

    auto *title = widget<QLabel>(f.LblTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Title <b>plain</b>");
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    auto *name = widget<QLineEdit>(f.TxtName);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Name");
    auto *notes = widget<QPlainTextEdit>(f.TxtNotes);
    ASSERT_NE(notes, nullptr);
    // CR LF has become LF in the widget.
    EXPECT_EQ(notes->toPlainText(), "one\ntwo\nthree");
    EXPECT_EQ(notes->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    EXPECT_NE(widget<QCheckBox>(f.ChkKeep), nullptr);
    auto *bold = widget<QPushButton>(f.ChkBold);
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->isCheckable());
    EXPECT_NE(widget<QRadioButton>(f.OptA), nullptr);

    auto *files = widget<QListWidget>(f.ListFiles);
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->count(), 3);
    EXPECT_EQ(files->item(1)->text(), "b.srt");
    EXPECT_EQ(widget<QProgressBar>(f.ProgressBar1)->value(), 40);
    EXPECT_NE(widget<QLabel>(f.Image1), nullptr);

    QWidget *line = window->controlWidget(&f.Line1)->widget();
    // A horizontal line from (1800, 3000) to (4800, 3000) twips runs from (120, 200) to (320, 200)
    // pixels. It is drawn as a widget 201 wide and 1 high, with both ends included.
    EXPECT_EQ(line->geometry(), QRect(120, 200, 201, 1));

    auto *frame = widget<QGroupBox>(f.Frame1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Options");
    auto *inside = widget<QPushButton>(f.CmdInside);
    EXPECT_EQ(inside->parentWidget(), frame);
    // Within the frame, (150, 450) twips is (10, 30) pixels from the frame's corner.
    EXPECT_EQ(inside->geometry(), QRect(10, 30, 100, 30));

    auto *player = widget<QtMediaPlayer>(f.MediaPlayer1);
    ASSERT_NE(player, nullptr);
    // The control's engine is the player widget itself.
    EXPECT_EQ(f.MediaPlayer1.engine(), player);
    EXPECT_FALSE(player->isVisible());
    // The player reports position -1 while nothing is playing.
    EXPECT_EQ(f.MediaPlayer1.controls.currentPosition(), -1);
}

TEST_F(FormWindowTest, PropertyChangesReachTheWidgets) {
    auto &f = app.show<FrmKinds>();
    f.CmdGo.setText("Stop");
    f.CmdGo.setEnabled(false);
    f.CmdGo.move(300, 300, 1800, 600);
    f.LblTitle.setVisible(false);
    f.TxtName.setText("Ab\xf0\x9f\x8e\xb5"
                      "cd");
    // In the box's characters, start 3 is just after the note, and length 2 covers "cd".
    f.TxtName.setSelStart(3);
    f.TxtName.setSelLength(2);
    f.TxtNotes.setSelStart(5); // after "one", CR, LF
    f.ChkKeep.setValue(1);
    f.ChkBold.setValue(1);
    // Setting B after A clears A, as options of one group do.
    f.OptA.setValue(true);
    f.OptB.setValue(true);
    // After "a.lrc" is removed and "d.krc" added, index 2 is the new item.
    f.ListFiles.removeItem(0);
    f.ListFiles.addItem("d.krc");
    f.ListFiles.setListIndex(2);
    f.ProgressBar1.setValue(100);
    f.Frame1.setText("More");
    // Taking the button out of the frame puts it straight on the window.
    f.CmdInside.setContainer(nullptr);
    f.MediaPlayer1.setVisible(true);
    f.MediaPlayer1.setShowControls(false);

    auto *go = widget<QPushButton>(f.CmdGo);
    EXPECT_EQ(go->text(), "Stop");
    EXPECT_FALSE(go->isEnabled());
    // (300, 300, 1800, 600) twips is (20, 20, 120, 40) pixels.
    EXPECT_EQ(go->geometry(), QRect(20, 20, 120, 40));
    EXPECT_FALSE(widget<QLabel>(f.LblTitle)->isVisible());
    auto *name = widget<QLineEdit>(f.TxtName);
    EXPECT_EQ(name->text().toStdString(), "Ab\xf0\x9f\x8e\xb5"
                                          "cd");
    // The note is one character of the box and two of Qt's text.
    EXPECT_EQ(name->selectionStart(), 4);
    EXPECT_EQ(name->selectedText(), "cd");
    // Position 5 in the CR LF text is position 4 in the widget, where CR LF is one LF.
    EXPECT_EQ(widget<QPlainTextEdit>(f.TxtNotes)->textCursor().position(), 4);
    EXPECT_TRUE(widget<QCheckBox>(f.ChkKeep)->isChecked());
    EXPECT_TRUE(widget<QPushButton>(f.ChkBold)->isChecked());
    EXPECT_FALSE(widget<QRadioButton>(f.OptA)->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(f.OptB)->isChecked());
    auto *files = widget<QListWidget>(f.ListFiles);
    ASSERT_EQ(files->count(), 3);
    EXPECT_EQ(files->item(0)->text(), "b.srt");
    EXPECT_EQ(files->item(2)->text(), "d.krc");
    EXPECT_EQ(files->currentRow(), 2);
    EXPECT_TRUE(files->item(2)->isSelected());
    EXPECT_EQ(widget<QProgressBar>(f.ProgressBar1)->value(), 100);
    EXPECT_EQ(widget<QGroupBox>(f.Frame1)->title(), "More");
    EXPECT_EQ(widget<QPushButton>(f.CmdInside)->parentWidget(), QtBackend::windowOf(&f));
    EXPECT_TRUE(widget<QtMediaPlayer>(f.MediaPlayer1)->isVisible());

    // Turning off multi-line swaps in a single-line widget at the same place: (150, 1200, 3000,
    // 1200) twips is (10, 80, 200, 80) pixels.
    f.TxtNotes.setMultiLine(false);
    auto *single = widget<QLineEdit>(f.TxtNotes);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->geometry(), QRect(10, 80, 200, 80));
}

// The list shows the items the list holds selected, in runs or alone, while items come and go.
TEST_F(FormWindowTest, AListShowsItsSelectionAsItemsComeAndGo) {
    auto &f = app.show<FrmKinds>();
    f.ListFiles.setMultiSelect(MultiSelect::Extended);
    f.ListFiles.clear();
    for (const char *item : {"0", "1", "2", "3", "4", "5", "6"})
        f.ListFiles.addItem(item);
    for (const int i : {1, 2, 4, 6})
        f.ListFiles.setSelected(i, true);
    auto *files = widget<QListWidget>(f.ListFiles);
    const auto selectedRows = [&] {
        std::vector<std::string> rows;
        for (int i = 0; i < files->count(); ++i)
            if (files->item(i)->isSelected())
                rows.push_back(files->item(i)->text().toStdString());
        return rows;
    };
    EXPECT_EQ(selectedRows(), (std::vector<std::string>{"1", "2", "4", "6"}));
    // Removing item 0 moves the rest up, so the selected 1, 2, 4 and 6 now sit at 0, 1, 3 and 5.
    // Removing index 1 then takes "2" and leaves "1", "4" and "6" at 0, 2 and 4, so index 4 is
    // "6".
    f.ListFiles.removeItem(0);
    f.ListFiles.removeItem(1);
    f.ListFiles.setSelected(4, false);
    EXPECT_EQ(selectedRows(), (std::vector<std::string>{"1", "4"}));
    // Adding "7" at index 0 pushes the selection down by one, and selecting 0 adds "7" in front.
    f.ListFiles.addItem("7", 0);
    f.ListFiles.setSelected(0, true);
    EXPECT_EQ(selectedRows(), (std::vector<std::string>{"7", "1", "4"}));
}

// The list lays its texts out once and keeps them; they look as the style draws them, cut with
// "..." where too long, selected or not, after items came and went and the list was made narrower.
TEST_F(FormWindowTest, AListPaintsItsItemsAsTheStyleDoes) {
    auto &f = app.show<FrmKinds>();
    f.ListFiles.clear();
    for (int i = 0; i < 12; ++i)
        f.ListFiles.addItem("/music/albums/" + std::string(i % 5 == 3 ? 60 : 1, 'x') + "/song" +
                            std::to_string(i) + ".lrc");
    auto *files = widget<QListWidget>(f.ListFiles);
    const auto painted = [&] {
        files->doItemsLayout();
        return files->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QStyledItemDelegate styled;
    // 3000 and 1800 twips are 200 and 120 pixels wide.
    for (const int width : {3000, 1800}) {
        SCOPED_TRACE(width);
        f.ListFiles.move(f.ListFiles.left(), f.ListFiles.top(), width, f.ListFiles.height());
        // Each round removes an item and selects index 2, so the paint includes a selected item
        // after a change.
        f.ListFiles.removeItem(0);
        f.ListFiles.setListIndex(2);
        // The paint made with the list's own delegate and the paint made with a plain styled
        // delegate must be the same pixels; the list's delegate is put back afterwards.
        const QImage ours = painted();
        QAbstractItemDelegate *kept = files->itemDelegate();
        files->setItemDelegate(&styled);
        const QImage theStyles = painted();
        files->setItemDelegate(kept);
        EXPECT_TRUE(ours == theStyles);
        // Comparing with a blank image of the same size rules out both paints being empty.
        EXPECT_FALSE(ours == QImage(ours.size(), ours.format())) << "nothing painted";
    }
}

TEST_F(FormWindowTest, UserInputReachesTheHandlers) {
    auto &f = app.show<FrmKinds>();
    widget<QPushButton>(f.CmdGo)->click();

    QLabel *title = widget<QLabel>(f.LblTitle);
    // The move at (30, 6) pixels is (450, 90) twips with no button, recorded as "move 0 450 90".
    sendMouse(title, QEvent::MouseMove, {30, 6}, Qt::NoButton);
    sendMouse(title, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    sendMouse(title, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);

    QLineEdit *name = widget<QLineEdit>(f.TxtName);
    f.TxtName.setFocus();
    // Position 4 is the end of "Name".
    name->setCursorPosition(4);
    // x reaches the handlers as code 88 and character 120 and is then cancelled, so no change is
    // recorded.
    sendKey(name, Qt::Key_X, "x");
    // a becomes A, so the text becomes "NameA".
    sendKey(name, Qt::Key_A, "a");
    sendKey(name, Qt::Key_B, "b");
    name->setCursorPosition(0);
    // Delete at position 0 is cancelled by the key-down handler, so the text stays "NameAb" and no
    // change follows.
    sendKey(name, Qt::Key_Delete, QString());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/music/song one.lrc")});
    // The drag has to be accepted on entering before the drop reaches the box.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &drop);

    widget<QCheckBox>(f.ChkKeep)->click();
    widget<QRadioButton>(f.OptB)->click();
    auto *files = widget<QListWidget>(f.ListFiles);
    files->setCurrentRow(1);
    sendMouse(files->viewport(), QEvent::MouseButtonDblClick,
              files->visualItemRect(files->item(1)).center(), Qt::LeftButton);

    // The "resize" is already in the list before any of the input above.
    const std::vector<std::string> expected = {
        "resize",  "click Go", "move 0 450 90", "click Title",   "focus Name",
        "down 88", "key 120",  "down 65",       "key 97",        "change NameA",
        "down 66", "key 98",   "change NameAb", "down 46",       "drop /music/song one.lrc",
        "check 1", "option B", "list 1",        "dblclick list",
    };
    EXPECT_EQ(f.events, expected);
    EXPECT_EQ(name->text(), "NameAb");
    EXPECT_EQ(f.TxtName.text(), "NameAb");
    EXPECT_EQ(f.ChkKeep.value(), 1);
    EXPECT_TRUE(f.OptB.value());
}

// Files dropped from another program go only to a control with a drop handler; every other box
// takes no files (their addresses would become its text) but takes plain text as if typed, and
// lists, buttons, frames and the window itself take nothing.
TEST_F(FormWindowTest, OnlyAControlWithADropHandlerTakesFiles) {
    auto &f = app.show<FrmKinds>();
    const auto files = testing::filesData({"/music/song one.lrc"});
    QMimeData text;
    text.setText("dropped");
    auto *notes = widget<QPlainTextEdit>(f.TxtNotes);
    auto *list = widget<QListWidget>(f.ListFiles);
    const struct {
        const char *what;
        QWidget *target;
        const QMimeData *data;
        bool taken;
    } cases[] = {
        {"files on a box with a handler", widget<QLineEdit>(f.TxtName), files.get(), true},
        {"text on a box with a handler", widget<QLineEdit>(f.TxtName), &text, false},
        {"files on a multi-line box without one", notes->viewport(), files.get(), false},
        {"text on a multi-line box without one", notes->viewport(), &text, true},
        {"files on a list without one", list->viewport(), files.get(), false},
        {"files on a list's frame", list, files.get(), false},
        {"files on a button", widget<QPushButton>(f.CmdGo), files.get(), false},
        {"files on a frame", widget<QWidget>(f.Frame1), files.get(), false},
        {"files on the window", QtBackend::windowOf(&f), files.get(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.target, nullptr);
        EXPECT_EQ(testing::drop(c.target, *c.data), c.taken);
    }
    // Only the handler sees the dropped files; the box's own text is left unchanged.
    EXPECT_EQ(f.events, std::vector<std::string>({"resize", "drop /music/song one.lrc"}));
    EXPECT_EQ(f.TxtName.text(), "Name");
    // The text went in at the start of the notes, as if it had been typed there.
    EXPECT_EQ(f.TxtNotes.text(), "droppedone\r\ntwo\r\nthree");
    EXPECT_EQ(f.ListFiles.items(), std::vector<std::string>({"a.lrc", "b.srt", "c.ssa"}));
    EXPECT_EQ(list->count(), 3);
}

// A locked box, single-line or multi-line, takes no typing, but its text is selected with the keys
// or the mouse and copied.
TEST_F(FormWindowTest, ALockedBoxIsSelectedAndCopiedButNotEdited) {
    auto &f = app.show<FrmKinds>();
    for (const bool multiLine : {true, false}) {
        SCOPED_TRACE(multiLine ? "multi-line" : "single-line");
        f.TxtNotes.setMultiLine(multiLine);
        f.TxtNotes.setLocked(true);
        f.TxtNotes.setText("one two");
        QWidget *box = multiLine ? static_cast<QWidget *>(widget<QPlainTextEdit>(f.TxtNotes))
                                 : widget<QLineEdit>(f.TxtNotes);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        // A locked box ignores typing, Backspace and Return alike.
        for (const auto &[key, text] : std::initializer_list<std::pair<int, QString>>{
                 {Qt::Key_X, "x"}, {Qt::Key_Backspace, "\b"}, {Qt::Key_Return, "\r"}})
            sendKey(box, key, text);
        EXPECT_EQ(f.TxtNotes.text(), "one two");

        // The clipboard is cleared first, so a copy left from an earlier round cannot pass the
        // check.
        QApplication::clipboard()->clear();
        // Home and two Shift+Right select "on", which Ctrl+C copies; Ctrl+A then selects
        // everything.
        sendKey(box, Qt::Key_Home, QString());
        sendKey(box, Qt::Key_Right, QString(), Qt::ShiftModifier);
        sendKey(box, Qt::Key_Right, QString(), Qt::ShiftModifier);
        sendKey(box, Qt::Key_C, "c", Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), "on");
        sendKey(box, Qt::Key_A, "a", Qt::ControlModifier);
        sendKey(box, Qt::Key_C, "c", Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), "one two");
        EXPECT_EQ(f.TxtNotes.text(), "one two");
    }
    // After the last round the box is single-line with all its text still selected, so a typed x
    // replaces it.
    f.TxtNotes.setLocked(false);
    sendKey(widget<QLineEdit>(f.TxtNotes), Qt::Key_X, "x");
    EXPECT_EQ(f.TxtNotes.text(), "x");
}

TEST_F(FormWindowTest, ResizingTheWindowRaisesResize) {
    auto &f = app.show<FrmKinds>();
    f.events.clear();
    QtBackend::windowOf(&f)->resize(400, 300);
    // 400 by 300 pixels is 6000 by 4500 twips.
    EXPECT_EQ(f.clientWidth(), 6000);
    EXPECT_EQ(f.clientHeight(), 4500);
    EXPECT_EQ(f.events, std::vector<std::string>{"resize"});
}

TEST_F(FormWindowTest, ModalFormRunsUntilHidden) {
    auto &f = app.form<FrmKinds>();
    f.CmdGo.onClick = [&f] { f.hide(); };
    // The queued click runs inside the modal loop that show enters; hiding the form ends the loop,
    // so show returns.
    QTimer::singleShot(0, [this, &f] { widget<QPushButton>(f.CmdGo)->click(); });
    f.show(ShowMode::Modal);
    EXPECT_FALSE(f.visible());
    EXPECT_FALSE(QtBackend::windowOf(&f)->isVisible());
}

TEST_F(FormWindowTest, TimerFiresWhileEnabled) {
    auto &f = app.show<FrmKinds>();
    f.Timer1.setInterval(20);
    f.Timer1.setEnabled(true);
    auto ticks = [&] { return std::count(f.events.begin(), f.events.end(), "tick"); };
    // Waits for two ticks at 20 ms, then stops the timer; further event processing must add no
    // tick.
    ASSERT_TRUE(waitFor([&] { return ticks() >= 2; }));
    f.Timer1.setEnabled(false);
    const auto stopped = ticks();
    testing::runEvents(100);
    EXPECT_EQ(ticks(), stopped);
}

TEST_F(FormWindowTest, CloseBoxAsksQueryUnload) {
    auto &f = app.show<FrmKinds>();
    // The QPointer turns null when the window is deleted, which proves the window went after the
    // unload.
    QPointer<FormWindow> window = QtBackend::windowOf(&f);
    f.keepOpen = true;
    // The query-unload handler cancels, so the form stays loaded and its window stays shown.
    window->close();
    EXPECT_TRUE(app.isLoaded<FrmKinds>());
    EXPECT_TRUE(window->isVisible());

    f.keepOpen = false;
    window->close();
    EXPECT_FALSE(app.isLoaded<FrmKinds>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(FormWindowTest, FormUnloadedByItsOwnButtonGoesSafely) {
    auto &f = app.show<FrmKinds>();
    // The form unloads inside its own button's click handler. The button's widget goes only once
    // deferred deletions run, and the QPointer shows that it went.
    f.CmdGo.onClick = [&f] { f.unload(); };
    QPointer<QPushButton> go = widget<QPushButton>(f.CmdGo);
    go->click();
    EXPECT_FALSE(app.isLoaded<FrmKinds>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(go.isNull());
}

TEST_F(FormWindowTest, EnterPressesTheFocusedButtonAndEscapeTheCancelButton) {
    auto &f = app.show<FrmKinds>();
    // CmdInside becomes the Cancel button, and its presses are recorded as "click Inside".
    f.CmdInside.setCancel(true);
    f.CmdInside.onClick = [&f] { f.events.push_back("click Inside"); };
    f.events.clear();
    // Return and Enter on the focused Go button each press it.
    for (int key : {Qt::Key_Return, Qt::Key_Enter})
        sendKey(widget<QPushButton>(f.CmdGo), key, "\r");
    // Return on the graphical check box toggles it to 1; it has no click handler, so nothing is
    // recorded.
    sendKey(widget<QPushButton>(f.ChkBold), Qt::Key_Return, "\r");
    EXPECT_EQ(f.ChkBold.value(), 1);
    // Escape that the box does not take goes on to the window.
    sendKey(widget<QLineEdit>(f.TxtName), Qt::Key_Escape, "\x1b");
    // The box's handlers see Escape as code 27 and key 27 before the Cancel button is pressed.
    const std::vector<std::string> expected = {"click Go", "click Go", "down 27", "key 27",
                                               "click Inside"};
    EXPECT_EQ(f.events, expected);

    // A Cancel button that can't be reached takes no Escape.
    f.events.clear();
    f.CmdInside.setEnabled(false);
    sendKey(QtBackend::windowOf(&f), Qt::Key_Escape, "\x1b");
    EXPECT_EQ(f.events, std::vector<std::string>{});
}

TEST_F(FormWindowTest, EnterThatNoControlTakesPressesTheDefaultButton) {
    auto &f = app.show<FrmKinds>();
    f.CmdInside.setDefault(true);
    f.CmdInside.onClick = [&f] { f.events.push_back("click Inside"); };
    // Setting Default shows on the widget as its default flag.
    EXPECT_TRUE(widget<QPushButton>(f.CmdInside)->isDefault());
    f.events.clear();
    // The list does not take Enter, so both Return and Enter press the default button.
    sendKey(widget<QListWidget>(f.ListFiles), Qt::Key_Return, "\r");
    sendKey(widget<QListWidget>(f.ListFiles), Qt::Key_Enter, "\r");
    // A button with the focus, and a box of several lines, keep Enter for themselves.
    sendKey(widget<QPushButton>(f.CmdGo), Qt::Key_Return, "\r");
    sendKey(widget<QPlainTextEdit>(f.TxtNotes), Qt::Key_Return, "\r");
    const std::vector<std::string> expected = {"click Inside", "click Inside", "click Go"};
    EXPECT_EQ(f.events, expected);
}

// A window with nothing on it, for a window that asks while it is not shown.
class FrmQuiet : public Form {
public:
    // 200 by 100 pixels.
    FrmQuiet() { move(0, 0, 3000, 1500); }
};

TEST_F(FormWindowTest, AMessageOfAHiddenWindowOpensOverTheActiveWindowElseMidScreen) {
    // Opens a message for the owner, records the box's frame centre when it shows and answers with
    // the first button.
    const auto messageCentre = [](Form &owner) {
        QPoint centre;
        testing::whenDialogShows([&centre](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            centre = box->frameGeometry().center();
            box->buttons().front()->click();
        });
        owner.msgBox("Would you like to continue with last time's?", Icon::Exclamation,
                     Buttons::YesNo);
        return centre;
    };
    // Two points count as near when their x and y distances add up to at most 10 pixels.
    const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 10; };

    // Loaded, not shown, and no window up: the middle of the screen.
    FrmQuiet &hidden = app.form<FrmQuiet>();
    ASSERT_FALSE(QtBackend::windowOf(&hidden)->isVisible());
    const QPoint screenCentre = QApplication::primaryScreen()->availableGeometry().center();
    EXPECT_PRED2(near, messageCentre(hidden), screenCentre);

    // With a window up and active elsewhere on the screen: over that window.
    auto &shown = app.show<FrmKinds>();
    FormWindow *active = QtBackend::windowOf(&shown);
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == active; }));
    // The shown window must lie away from the screen's centre, or the two cases could not be told
    // apart.
    ASSERT_FALSE(near(active->frameGeometry().center(), screenCentre));
    EXPECT_PRED2(near, messageCentre(hidden), active->frameGeometry().center());
}

// A window with nothing on it that opens beside the window active when it shows.
class FrmBeside : public Form {
public:
    FrmBeside() { setBorderStyle(BorderStyle::FixedDialog); }
};

// Wherever its owner stands, a window that opens beside it lies on the screen. An owner with no
// room on either side moves over to make room where the window may move it, and goes back when the
// window goes unless the user moved it meanwhile; otherwise the window lies over the owner's edge.
TEST_F(FormWindowTest, AWindowBesideItsOwnerLiesOnTheScreen) {
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    // Widths are quarters of the screen in pixels; positions passed to move are pixels times 15.
    const int quarter = screen.width() / 4;
    const StartPosition moves = StartPosition::BesideOwnerMakingRoom;
    const StartPosition stays = StartPosition::BesideOwner;
    // ownerMoves means the owner's frame is expected to change; userMoves means the test moves the
    // owner itself before the window goes.
    const struct {
        const char *what;
        StartPosition start;
        int ownerLeft, ownerWidth, width;
        bool ownerMoves, userMoves;
    } cases[] = {
        {"room on the right", moves, screen.left(), quarter, quarter, false, false},
        {"the owner at the right edge: on the left", stays, screen.right() + 1 - quarter, quarter,
         quarter, false, false},
        {"no room on either side: the owner moves over and back", moves, screen.left() + quarter,
         2 * quarter, 2 * quarter - 40, true, false},
        {"no room, and the user moves the owner meanwhile: it stays", moves,
         screen.left() + quarter, 2 * quarter, 2 * quarter - 40, true, true},
        {"no room, and the owner may not move: over its edge", stays, screen.left() + quarter,
         2 * quarter, 2 * quarter - 40, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FrmQuiet &owner = app.form<FrmQuiet>();
        // The owner is 150 pixels high, 40 pixels below the top of the screen.
        owner.move(c.ownerLeft * 15, (screen.top() + 40) * 15, c.ownerWidth * 15, 150 * 15);
        owner.show();
        FormWindow *ownerWindow = QtBackend::windowOf(&owner);
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == ownerWindow; }));
        const QRect ownerBefore = ownerWindow->frameGeometry();

        FrmBeside &beside = app.form<FrmBeside>();
        beside.setStartPosition(c.start);
        // Only the size counts here; the start position decides where the window goes.
        beside.move(0, 0, c.width * 15, 200 * 15);
        beside.show();
        FormWindow *besideWindow = QtBackend::windowOf(&beside);
        ASSERT_TRUE(waitFor([&] { return besideWindow->isVisible(); }));
        const QRect placed = besideWindow->frameGeometry();
        const QRect ownerAfter = ownerWindow->frameGeometry();
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
        EXPECT_TRUE(screen.contains(ownerAfter)) << ownerAfter.x();
        // The two overlap only when the window must stay beside an owner wider than a quarter. An
        // owner of half a screen that starts a quarter in leaves a quarter on each side, too
        // little for a window of half a screen less 40.
        EXPECT_EQ(placed.intersects(ownerAfter), c.start == stays && c.ownerWidth > quarter);
        // The window's top lines up with the owner's.
        EXPECT_EQ(ownerAfter.top(), placed.top());
        EXPECT_EQ(ownerAfter != ownerBefore, c.ownerMoves);
        // The form knows where its window went.
        EXPECT_EQ(owner.left(), ownerAfter.left() * 15);

        // 20 pixels below where the owner stands now.
        const QPoint userPut = ownerAfter.topLeft() + QPoint(0, 20);
        if (c.userMoves)
            ownerWindow->move(userPut);
        // Unloading the window must put a moved owner back where it was, unless the user moved it
        // in between.
        beside.unload();
        const QPoint ownerAtLast = ownerWindow->frameGeometry().topLeft();
        EXPECT_EQ(ownerAtLast, c.userMoves ? userPut : ownerBefore.topLeft());
        EXPECT_EQ(owner.left(), ownerAtLast.x() * 15);
        owner.unload();
    }
}

// A window beside its owner that is hidden and shown again (the SMI options after OK) opens beside
// the owner again, where the owner stands now.
TEST_F(FormWindowTest, AWindowBesideItsOwnerOpensBesideItEachTimeItShows) {
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    const int quarter = screen.width() / 4;
    FrmQuiet &owner = app.form<FrmQuiet>();
    owner.move(screen.left() * 15, (screen.top() + 40) * 15, quarter * 15, 150 * 15);
    owner.show();
    FormWindow *ownerWindow = QtBackend::windowOf(&owner);
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == ownerWindow; }));
    FrmBeside &beside = app.form<FrmBeside>();
    beside.setStartPosition(StartPosition::BesideOwner);
    beside.move(0, 0, quarter * 15, 200 * 15);
    FormWindow *besideWindow = QtBackend::windowOf(&beside);
    for (const bool rightEdge : {false, true}) {
        SCOPED_TRACE(rightEdge ? "owner at the right edge" : "owner at the left edge");
        // The owner goes to the left edge, then to the right edge, and is made active before each
        // showing.
        ownerWindow->move(rightEdge ? screen.right() + 1 - ownerWindow->frameGeometry().width()
                                    : screen.left(),
                          ownerWindow->frameGeometry().top());
        ownerWindow->activateWindow();
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == ownerWindow; }));
        beside.show();
        ASSERT_TRUE(waitFor([&] { return besideWindow->isVisible(); }));
        const QRect placed = besideWindow->frameGeometry();
        const QRect at = ownerWindow->frameGeometry();
        // At the left edge the window opens on the owner's right; at the right edge it ends where
        // the owner begins.
        EXPECT_EQ(rightEdge ? placed.right() + 1 : placed.left(),
                  rightEdge ? at.left() : at.right() + 1);
        // Hidden, not unloaded, so the next round is a second showing of the same window.
        beside.hide();
    }
    beside.unload();
    owner.unload();
}

TEST_F(FormWindowTest, AWindowOfFixedSizeOffersNoMaximize) {
    // A fixed border clears the maximize hint whatever setMinMaxButtons asked, keeps minimize as
    // asked, and fixes the size so that minimum equals maximum.
    const struct {
        BorderStyle border;
        bool minButton, maxButton;
        bool minimize, maximize, fixed;
    } cases[] = {
        {BorderStyle::FixedSingle, true, true, true, false, true},
        {BorderStyle::FixedSingle, false, false, false, false, true},
        {BorderStyle::FixedDialog, true, true, true, false, true},
        {BorderStyle::Sizable, true, true, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.border));
        auto &f = app.show<FrmQuiet>();
        f.setBorderStyle(c.border);
        f.setMinMaxButtons(c.minButton, c.maxButton);
        const FormWindow *window = QtBackend::windowOf(&f);
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), c.minimize);
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), c.maximize);
        EXPECT_EQ(window->minimumSize() == window->maximumSize(), c.fixed);
        f.unload();
    }
}

TEST_F(FormWindowTest, TheFocusedControlIsRinged) {
    auto &f = app.show<FrmKinds>();
    FormWindow *window = QtBackend::windowOf(&f);
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    // findChild searches the whole tree under the window, so the ring is found whichever widget
    // holds it.
    auto ring = [&]() -> FocusRing * { return window->findChild<FocusRing *>(); };
    const int width = FocusRing::kWidth;

    struct Case {
        Control &control;
        QWidget *holder; // where the control's widget sits
    };
    // The ring's parent is the widget that holds the control: the frame for CmdInside, the window
    // for the rest.
    const Case cases[] = {
        {f.TxtName, window},
        {f.CmdGo, window},
        {f.CmdInside, widget<QGroupBox>(f.Frame1)},
        {f.ListFiles, window},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QtBackend::windowOf(&f)
                         ->controlWidget(&c.control)
                         ->widget()
                         ->metaObject()
                         ->className());
        c.control.setFocus();
        QWidget *focused = window->controlWidget(&c.control)->widget();
        ASSERT_TRUE(waitFor([&] { return ring() && ring()->target() == focused; }));
        EXPECT_TRUE(ring()->isVisible());
        EXPECT_EQ(ring()->parentWidget(), c.holder);
        // The ring covers the focused widget's geometry, grown by kWidth on each side.
        EXPECT_EQ(ring()->geometry(), focused->geometry().adjusted(-width, -width, width, width));
    }
    // The ring follows the control when it moves, and leaves it when it hides.
    QWidget *list = window->controlWidget(&f.ListFiles)->widget();
    // (150, 4650, 3000, 1500) twips is (10, 310, 200, 100) pixels, and the ring must grow by
    // kWidth around that.
    f.ListFiles.move(150, 4650, 3000, 1500);
    EXPECT_EQ(ring()->geometry(), QRect(10 - width, 310 - width, 200 + 2 * width, 100 + 2 * width));
    f.ListFiles.setVisible(false);
    // Once the list hides, the ring is either hidden or on another control, and it no longer sits
    // at the list's place.
    EXPECT_TRUE(!ring()->isVisible() || ring()->target() != list);
    EXPECT_NE(ring()->geometry(), QRect(10 - width, 310 - width, 200 + 2 * width, 100 + 2 * width));
}

TEST_F(FormWindowTest, ToolTipsStayOnOneLineUpToASensibleWidth) {
    auto &f = app.show<FrmKinds>();
    QPushButton *go = widget<QPushButton>(f.CmdGo);
    // The tip as it shows: its label's size and text.
    struct Shown {
        QSize size;
        QString text;
    };
    // Sets the tip and shows it at the button, then returns its label's size and text, or an empty
    // Shown if no tip label appears; the tip is hidden again before returning.
    auto shown = [&](const std::string &tip) {
        f.CmdGo.setToolTipText(tip);
        QToolTip::showText(go->mapToGlobal(QPoint(5, 5)), go->toolTip(), go);
        QLabel *label = nullptr;
        EXPECT_TRUE(waitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "qtooltip_label" && w->isVisible())
                    label = qobject_cast<QLabel *>(w);
            return label != nullptr;
        }));
        if (!label)
            return Shown{};
        const Shown result{label->size(), label->text()};
        // Qt deletes the tip once it has hidden it.
        const QPointer<QLabel> hiding(label);
        QToolTip::hideText();
        waitFor([&] { return !hiding || !hiding->isVisible(); });
        return result;
    };
    // The height of a one-line tip, which the taller tips are compared with.
    const int oneLine = shown("x").size.height();
    const int averageChar = QFontMetrics(QToolTip::font()).averageCharWidth();
    const struct {
        std::string tip;
        int lines;
    } cases[] = {
        {"Split one line to two", 1},
        {"Combine several LRC files and output to a text file", 1},
        {"Convert between various lyrics and subtitle file formats "
         "(LRC,SRT,UTF,SSA,KSC,SNC,SMI,KRC,QLY,TXT)",
         2},
        {"Start <b>now</b>", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tip);
        const Shown tip = shown(c.tip);
        const int lineHeight = QFontMetrics(QToolTip::font()).lineSpacing();
        // The height must be one line plus lineSpacing for each extra line, within a pixel per
        // extra line. The width must stay under 70 average characters.
        EXPECT_NEAR(tip.size.height(), oneLine + (c.lines - 1) * lineHeight, c.lines - 1);
        EXPECT_LE(tip.size.width(), 70 * averageChar);
        // Shown as typed, tags and all.
        EXPECT_TRUE(tip.text.contains(QString::fromStdString(c.tip).toHtmlEscaped()) ||
                    c.lines > 1);
    }
}

} // namespace
} // namespace sorvanta
