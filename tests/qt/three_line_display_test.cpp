// The three-line displays on Qt, measured by what they paint: a line however long shows whole
// inside its own label, clear of the lines around it, and a font dialog left with OK gives every
// line the style that it opened on: the regular one first, the bold one after bold was chosen.

#include "display/frm_lrc_show.h"
#include "makers/frm_lrc_2.h"
#include "makers/frm_srt_2.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "support/headless_app.h"
#include "support/qt_app.h"
#include "support/qt_windows.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::FolderQtApp;
using testing::shown;
using testing::waitFor;
using testing::whenDialogShows;
using testing::widgetOf;
using testing::writeBytes;

const std::string LongLine =
    "Beyond what any reasonable single line of a song would ever hold, this line keeps going with "
    "words no singer could fit in one breath, and it still goes on past the end of the label it "
    "is in and on and";
const std::string LongJapaneseLine = "夜空に浮かぶ星たちが静かに輝いて、遠い街の灯りが揺れている。"
                                     "君の声が風に乗って聞こえてくるような気がして、"
                                     "僕はずっとこの場所で待ち続けている";

QImage picture(const Form &window) {
    return QtBackend::windowOf(&window)->grab().toImage();
}

// The smallest rectangle that holds every pixel in which the two pictures differ.
QRect changed(const QImage &before, const QImage &after) {
    QRect ink;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QRect placeOf(const Label &label) {
    return widgetOf(label)->geometry();
}

// One of the windows with a three-line display, opened by the program on Qt at its own size.
struct Display {
    const char *name;
    std::function<Form &(FolderQtApp &)> open;
    std::function<std::vector<Label *>(Form &)> lines;
    std::function<Button &(Form &)> fontButton;
    // Labels beside the lines that a line must keep clear of too.
    std::function<std::vector<const Label *>(Form &)> besides;
};

template <class F> std::vector<Label *> linesOf(Form &window) {
    auto &w = static_cast<F &>(window);
    return {&w.Label1, &w.Label2, &w.Label3};
}

template <class F> Button &fontButtonOf(Form &window) {
    return static_cast<F &>(window).CmdFont;
}

const Display Displays[] = {
    {"LRC Show", [](FolderQtApp &app) -> Form & { return app.show<FrmLrcShow>(); },
     linesOf<FrmLrcShow>, fontButtonOf<FrmLrcShow>,
     [](Form &) { return std::vector<const Label *>(); }},
    {"LRC Maker Mode 1 step 2",
     [](FolderQtApp &app) -> Form & {
         writeBytes(fs::path(app.programFolder()) / "makelrc.tmp", "A\r\nB\r\n");
         return app.show<FrmLrc_2>();
     },
     linesOf<FrmLrc_2>, fontButtonOf<FrmLrc_2>,
     [](Form &) { return std::vector<const Label *>(); }},
    {"SRT Maker Mode 1 step 2",
     [](FolderQtApp &app) -> Form & {
         writeBytes(fs::path(app.programFolder()) / "makesrt.tmp", "A\r\nB\r\n");
         return app.show<FrmSrt_2>();
     },
     linesOf<FrmSrt_2>, fontButtonOf<FrmSrt_2>,
     [](Form &w) { return std::vector<const Label *>{&static_cast<FrmSrt_2 &>(w).Label4}; }},
};

void PrintTo(const Display &display, std::ostream *out) {
    *out << display.name;
}

class ThreeLineDisplay : public ::testing::TestWithParam<Display> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    FolderQtApp app{dir.path().toStdString()};
};

TEST_P(ThreeLineDisplay, ALongLineShowsWholeInItsOwnLabel) {
    Form &window = GetParam().open(app);
    ASSERT_TRUE(waitFor([&] { return shown(window); }));
    const std::vector<Label *> lines = GetParam().lines(window);
    for (Label *line : lines)
        line->setText("");
    const QImage empty = picture(window);

    for (const std::string &text : {LongLine, LongJapaneseLine}) {
        for (size_t i = 0; i < lines.size(); ++i) {
            Label *line = lines[i];
            SCOPED_TRACE(text.substr(0, 12) + " in line " + std::to_string(i + 1));
            line->setText(text);
            const QRect ink = changed(empty, picture(window));
            line->setText("");
            const QRect own = placeOf(*line);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_TRUE(own.contains(ink)) << "painted outside its label";
            // A line cut by its label's edge reaches that edge.
            EXPECT_GT(ink.left(), own.left());
            EXPECT_LT(ink.right(), own.right());
            EXPECT_LT(ink.bottom(), own.bottom());
            for (const Label *other : lines)
                EXPECT_TRUE(other == line || !ink.intersects(placeOf(*other))) << "over a line";
            for (const Label *other : GetParam().besides(window))
                EXPECT_FALSE(ink.intersects(placeOf(*other))) << "over the marker";
        }
    }
}

TEST_P(ThreeLineDisplay, AShortLineKeepsItsSize) {
    Form &window = GetParam().open(app);
    ASSERT_TRUE(waitFor([&] { return shown(window); }));
    Label &current = *GetParam().lines(window)[1];
    current.setText("");
    const QImage empty = picture(window);
    current.setText("Hello");
    const QRect ink = changed(empty, picture(window));

    // The same word in the label's own font, drawn on a plain picture.
    QWidget *label = widgetOf(current);
    QImage plain(label->size(), QImage::Format_ARGB32);
    plain.fill(Qt::white);
    const QImage blank = plain;
    QPainter painter(&plain);
    painter.setFont(label->font());
    painter.setPen(Qt::black);
    painter.drawText(plain.rect(), Qt::AlignCenter, "Hello");
    painter.end();
    const QRect expected = changed(blank, plain);
    EXPECT_NEAR(ink.height(), expected.height(), 1);
    EXPECT_NEAR(ink.width(), expected.width(), 2);
}

TEST_P(ThreeLineDisplay, TheFontDialogOpensOnTheStyleChosenLastAndOkGivesItToEveryLine) {
    Form &window = GetParam().open(app);
    ASSERT_TRUE(waitFor([&] { return shown(window); }));
    const std::vector<Label *> lines = GetParam().lines(window);
    const Font current = lines[1]->font();

    QFont preset;
    whenDialogShows([&preset](QWidget *dialog) {
        auto *fonts = qobject_cast<QFontDialog *>(dialog);
        ASSERT_NE(fonts, nullptr);
        preset = fonts->currentFont();
        fonts->accept();
    });
    testing::press(GetParam().fontButton(window));
    // The family that the current line's name stands for, in the style that plain text in it has
    // (an "Oblique" or a "Bold" there would go to every line).
    const QFontInfo plain(QFont(QString::fromStdString(current.name)));
    EXPECT_EQ(preset.family(), plain.family());
    EXPECT_EQ(preset.styleName(), plain.styleName());
    EXPECT_EQ(preset.weight(), QFont::Normal);
    EXPECT_EQ(preset.style(), QFont::StyleNormal);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(lines[i]->font(), (Font{.name = current.name, .size = current.size}));
    }

    // Bold chosen, then the dialog opened again to change the size alone: it opens on the bold
    // style, and OK keeps every line bold.
    whenDialogShows([&plain](QWidget *dialog) {
        auto *fonts = qobject_cast<QFontDialog *>(dialog);
        ASSERT_NE(fonts, nullptr);
        QFont bold(plain.family());
        bold.setBold(true);
        bold.setPointSizeF(fonts->currentFont().pointSizeF());
        fonts->setCurrentFont(bold);
        fonts->accept();
    });
    testing::press(GetParam().fontButton(window));
    ASSERT_TRUE(lines[1]->font().bold);
    whenDialogShows([&preset](QWidget *dialog) {
        auto *fonts = qobject_cast<QFontDialog *>(dialog);
        ASSERT_NE(fonts, nullptr);
        preset = fonts->currentFont();
        QFont larger = preset;
        larger.setPointSizeF(preset.pointSizeF() + 4);
        fonts->setCurrentFont(larger);
        fonts->accept();
    });
    testing::press(GetParam().fontButton(window));
    EXPECT_EQ(preset.weight(), QFont::Bold);
    EXPECT_EQ(preset.style(), QFont::StyleNormal);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + " after the size alone changed");
        EXPECT_EQ(lines[i]->font(),
                  (Font{.name = current.name, .size = current.size + 4, .bold = true}));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ThreeLineDisplay, ::testing::ValuesIn(Displays),
                         [](const ::testing::TestParamInfo<Display> &info) {
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

} // namespace
} // namespace sorvanta
