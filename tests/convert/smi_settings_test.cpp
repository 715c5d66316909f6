/*
 * Tests the SMI options dialog and the SMI writer that reads its options. The dialog keeps seven
 * options as text in hidden labels: font name, size, bold, italic and three colours. It loads them
 * from the SMIOptions section of user.ini, and the font and colour dialogs change them. The close
 * box (unload) stores them, OK only hides the dialog, and Reset stores and shows the defaults.
 * Dialog answers are queued on the headless app with expectFont or expectColor before the click
 * that opens the dialog. The writer fixture shows engine.writeSMI taking its styles from the
 * dialog and loading it hidden when it is not yet loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ini_file.h"
#include "convert/frm_smi_settings.h"
#include "engine/engine.h"
#include "support/headless_app.h"

namespace sorvanta {
namespace {

using testing::HeadlessTest;
using testing::readBytes;
using testing::writeBytes;

// The seven options as text, in the order the close box stores them; the defaulted == lets
// EXPECT_EQ compare whole sets.
struct Options {
    std::string name, size, bold, italic, c1, c2, c3;
    bool operator==(const Options &) const = default;
};

// Lets gtest print a whole Options on failure, fields split by '|'.
std::ostream &operator<<(std::ostream &os, const Options &o) {
    return os << o.name << '|' << o.size << '|' << o.bold << '|' << o.italic << '|' << o.c1 << '|'
              << o.c2 << '|' << o.c3;
}

// What a dialog shows with nothing stored, and what Reset stores.
const Options Defaults{"Times New Roman", "16", "0", "0", "#FFFFFF", "#6888E0", "#000000"};

// Reads the options from the dialog's hidden value labels, which hold the values the dialog works
// with and stores.
Options labels(const FrmSmiSettings &d) {
    return {d.LblFontname.text(), d.LblFontsize.text(), d.LblBold.text(),    d.LblItalic.text(),
            d.LblReturnC1.text(), d.LblReturnC2.text(), d.LblReturnC3.text()};
}

class SmiSettings : public HeadlessTest {
protected:
    // The section header is put first, so lines must be CRLF-ended key=value pairs of that
    // section.
    void storeIni(const std::string &lines) {
        writeBytes(app.path("user.ini"), "[SMIOptions]\r\n" + lines);
    }
    // Reads back what is in the store, key by key through readProfile, in the same order as
    // labels().
    Options stored() {
        const auto get = [&](const char *key) { return readProfile(app, "SMIOptions", key); };
        return {get("FontName"), get("FontSize"), get("FontBold"), get("FontItalic"),
                get("Color1"),   get("Color2"),   get("Color3")};
    }
};

// FormatRGBString writes red first as #RRGGBB in capitals, and FormatVBString reads the same text
// back to the same Color.
TEST(SmiColors, FormatsAndParsesRgbStrings) {
    struct Case {
        Color color;
        const char *text;
    };
    for (const auto &c :
         {Case{rgb(104, 136, 224), "#6888E0"}, Case{rgb(255, 255, 255), "#FFFFFF"},
          Case{0, "#000000"}, Case{rgb(255, 0, 0), "#FF0000"}, Case{rgb(1, 2, 3), "#010203"}}) {
        EXPECT_EQ(FormatRGBString(c.color), c.text);
        EXPECT_EQ(FormatVBString(c.text), c.color) << c.text;
    }
    // Pairs that are no hexadecimal number count 0.
    struct Bad {
        const char *text;
        Color color;
    };
    // The rows expect the text to be read as three two-character pairs after its first character,
    // each parsed as hex on its own. Lower case parses. A missing pair counts 0: '#abc' gives ab,
    // c and 0. A sign is no number: '-1' counts 0. 'red' gives 0xED red, because its first
    // character is skipped like '#'.
    for (const auto &c : {Bad{"#6888e0", rgb(104, 136, 224)}, Bad{"#12G456", rgb(0x12, 0, 0x56)},
                          Bad{"#abc", rgb(0xab, 0xc, 0)}, Bad{"", 0}, Bad{"#GGHHII", 0},
                          Bad{"red", rgb(0xed, 0, 0)}, Bad{"#-1FFFF", rgb(0, 0xff, 0xff)}}) {
        EXPECT_EQ(FormatVBString(c.text), c.color) << c.text;
    }
}

// app.form loads the dialog without showing it; with no user.ini every option is the default.
TEST_F(SmiSettings, LoadsDefaultsWithNothingStored) {
    auto &d = app.form<FrmSmiSettings>();
    EXPECT_FALSE(d.visible());
    EXPECT_EQ(d.caption(), "SMI Format Options - Sorvanta");
    EXPECT_EQ(d.LblTitle.text(), "SMI Format Options");
    EXPECT_EQ(d.CmdSetFont.text(), "Font...");
    EXPECT_EQ(d.LblC1.text(), "Highlight");
    EXPECT_EQ(d.LblC1.toolTipText(), "The color when the line shows");
    EXPECT_EQ(d.LblC2.text(), "Non-highlight");
    EXPECT_EQ(d.LblC2.toolTipText(), "The color when line to be shown(only for dual-line SMI)");
    EXPECT_EQ(d.LblC3.text(), "Back");
    EXPECT_EQ(d.CmdOK.text(), "OK");
    EXPECT_EQ(d.CmdReset.text(), "Reset");
    EXPECT_EQ(labels(d), Defaults);
    // LblFont joins name, size and style, and Regular stands for neither bold nor italic.
    EXPECT_EQ(d.LblFont.text(), "Times New Roman, 16, Regular");
    EXPECT_EQ(d.CmdColor1.backColor(), rgb(255, 255, 255));
    EXPECT_EQ(d.CmdColor2.backColor(), rgb(104, 136, 224));
    EXPECT_EQ(d.CmdColor3.backColor(), rgb(0, 0, 0));
    // The value labels are storage only and must stay hidden.
    for (const Label *hidden : {&d.LblFontname, &d.LblFontsize, &d.LblBold, &d.LblItalic,
                                &d.LblReturnC1, &d.LblReturnC2, &d.LblReturnC3})
        EXPECT_FALSE(hidden->visible());
}

TEST_F(SmiSettings, LoadsStoredOptions) {
    struct Case {
        std::string ini;
        Options want;
        std::string font;
        Color color2;
    };
    // Keys left out keep their defaults. A colour keeps its stored text in the label ('#abc' stays
    // as is) while its button shows the parsed colour.
    const std::vector<Case> cases = {
        {"FontName=Arial\r\nFontSize=20\r\nFontBold=1\r\nFontItalic=1\r\n",
         {"Arial", "20", "1", "1", "#FFFFFF", "#6888E0", "#000000"},
         "Arial, 20, Bold, Italic",
         rgb(104, 136, 224)},
        {"FontSize=10.5\r\nFontItalic=1\r\nColor2=#00A0FF\r\n",
         {"Times New Roman", "10.5", "0", "1", "#FFFFFF", "#00A0FF", "#000000"},
         "Times New Roman, 10.5, Italic",
         rgb(0, 0xa0, 0xff)},
        // A size of 0 or no number gives 16; a style neither 0 nor 1 is shown as neither.
        {"FontSize=0\r\nFontBold=2\r\n",
         {"Times New Roman", "16", "2", "0", "#FFFFFF", "#6888E0", "#000000"},
         "Times New Roman, 16",
         rgb(104, 136, 224)},
        {"FontSize=big\r\nFontBold=yes\r\nColor2=#abc\r\n",
         {"Times New Roman", "16", "0", "0", "#FFFFFF", "#abc", "#000000"},
         "Times New Roman, 16, Regular",
         rgb(0xab, 0xc, 0)},
    };
    for (const auto &c : cases) {
        storeIni(c.ini);
        auto &d = app.form<FrmSmiSettings>();
        EXPECT_EQ(labels(d), c.want) << c.ini;
        EXPECT_EQ(d.LblFont.text(), c.font) << c.ini;
        EXPECT_EQ(d.CmdColor2.backColor(), c.color2) << c.ini;
        // unload stores the options, but the next case's storeIni writes the file again before the
        // next load.
        d.unload();
    }
}

TEST_F(SmiSettings, FontDialogSetsTheFontOptions) {
    struct Case {
        std::optional<Font> chosen;
        Options want;
        std::string font;
    };
    const std::vector<Case> cases = {
        {Font{"DejaVu Sans", 10.5, true, false},
         {"DejaVu Sans", "10.5", "1", "0", "#FFFFFF", "#6888E0", "#000000"},
         "DejaVu Sans, 10.5, Bold"},
        {Font{"Arial", 20, true, true},
         {"Arial", "20", "1", "1", "#FFFFFF", "#6888E0", "#000000"},
         "Arial, 20, Bold, Italic"},
        {Font{"Serif", 12, false, true},
         {"Serif", "12", "0", "1", "#FFFFFF", "#6888E0", "#000000"},
         "Serif, 12, Italic"},
        // Cancel writes the preset back: a bold value of 2 is no bold.
        {std::nullopt,
         {"Courier", "9.5", "0", "1", "#FFFFFF", "#6888E0", "#000000"},
         "Courier, 9.5, Italic"},
    };
    for (const auto &c : cases) {
        // The preset bold of 2 shows that the font dialog writes back plain 1 or 0 even on cancel.
        storeIni("FontName=Courier\r\nFontSize=9.5\r\nFontBold=2\r\nFontItalic=1\r\n");
        auto &d = app.show<FrmSmiSettings>();
        // The queued answer is what the font dialog returns on the next click; nullopt stands for
        // Cancel.
        app.expectFont(c.chosen);
        d.CmdSetFont.click();
        EXPECT_EQ(labels(d), c.want);
        EXPECT_EQ(d.LblFont.text(), c.font);
        d.unload();
    }
}

// Color3 is stored as '#abc'. Canceling its dialog reformats the label from the button's colour to
// '#AB0C00', while Color1 takes the red answer and Color2 is answered with its own value.
TEST_F(SmiSettings, ColorDialogsSetTheirColors) {
    storeIni("Color3=#abc\r\n");
    auto &d = app.show<FrmSmiSettings>();
    app.expectColor(rgb(255, 0, 0));
    d.CmdColor1.click();
    app.expectColor(rgb(104, 136, 224));
    d.CmdColor2.click();
    // Cancel gives back the button's colour, as the label now shows it.
    app.expectColor(std::nullopt);
    d.CmdColor3.click();
    EXPECT_EQ(labels(d),
              (Options{"Times New Roman", "16", "0", "0", "#FF0000", "#6888E0", "#AB0C00"}));
    EXPECT_EQ(d.CmdColor1.backColor(), rgb(255, 0, 0));
    EXPECT_EQ(d.CmdColor2.backColor(), rgb(104, 136, 224));
    EXPECT_EQ(d.CmdColor3.backColor(), rgb(0xab, 0xc, 0));
}

TEST_F(SmiSettings, CloseBoxStoresTheSevenOptionsInOrder) {
    auto &d = app.show<FrmSmiSettings>();
    app.expectFont(Font{"Arial", 10.5, false, true});
    d.CmdSetFont.click();
    app.expectColor(rgb(1, 2, 3));
    d.CmdColor3.click();
    // Changing options writes nothing; only the unload below stores them.
    EXPECT_FALSE(std::filesystem::exists(app.path("user.ini")));
    d.unload();
    const Options want{"Arial", "10.5", "0", "1", "#FFFFFF", "#6888E0", "#010203"};
    EXPECT_EQ(stored(), want);
    const std::string ini = readBytes(app.path("user.ini"));
    // find gives each key's first place in the file; each must be at or after the previous key's,
    // so the seven keys are written in this order.
    std::size_t at = 0;
    for (const char *key :
         {"FontName", "FontSize", "FontBold", "FontItalic", "Color1", "Color2", "Color3"}) {
        const std::size_t found = ini.find(key);
        EXPECT_GE(found, at) << key << " in " << ini;
        at = found;
    }
    // The next use loads them again.
    EXPECT_EQ(labels(app.form<FrmSmiSettings>()), want);
}

// OK hides the dialog but keeps it loaded with the change, so showing it again reuses that
// instance without reading the store.
TEST_F(SmiSettings, OkHidesAndKeepsTheChangesWithoutStoringThem) {
    auto &d = app.show<FrmSmiSettings>();
    app.expectColor(rgb(0, 255, 0));
    d.CmdColor1.click();
    d.CmdOK.click();
    EXPECT_FALSE(d.visible());
    ASSERT_TRUE(app.isLoaded<FrmSmiSettings>());
    EXPECT_EQ(d.LblReturnC1.text(), "#00FF00");
    EXPECT_FALSE(std::filesystem::exists(app.path("user.ini")));
    // Shown again, it still holds them.
    EXPECT_EQ(app.show<FrmSmiSettings>().LblReturnC1.text(), "#00FF00");
}

// Reset drops both the unstored Color2 change and the stored Arial, size 20, bold and Color1,
// writes the defaults to the store at once, and leaves the dialog shown.
TEST_F(SmiSettings, ResetStoresAndShowsTheDefaults) {
    storeIni("FontName=Arial\r\nFontSize=20\r\nFontBold=1\r\nColor1=#123456\r\n");
    auto &d = app.show<FrmSmiSettings>();
    app.expectColor(rgb(9, 9, 9));
    d.CmdColor2.click();
    d.CmdReset.click();
    EXPECT_EQ(labels(d), Defaults);
    EXPECT_EQ(d.LblFont.text(), "Times New Roman, 16, Regular");
    EXPECT_EQ(d.CmdColor1.backColor(), rgb(255, 255, 255));
    EXPECT_EQ(d.CmdColor2.backColor(), rgb(104, 136, 224));
    EXPECT_EQ(stored(), Defaults);
    EXPECT_TRUE(d.visible());
}

// Gives the engine one line to write and points SmiStyles at an SmiSettingsStyle bound to the app,
// through which writeSMI gets the dialog's options.
class SmiSettingsWriter : public SmiSettings {
protected:
    void SetUp() override {
        engine.ProgramFolder = app.folder();
        engine.Charset = Codec("UTF-8");
        engine.SmiStyles = &style;
        engine.LineCount = 1;
        // Entries is used from index 1 here, so with LineCount 1 the only line is Entries[1],
        // starting at 1 s.
        engine.Entries[1].StartSec = 1;
        engine.Entries[1].Text = "Hi";
    }
    // Writes a single-line SMI and returns everything before <body>, where the style block is
    // written.
    std::string head() {
        engine.writeSMI(app.path("out.smi"), SmiLayout::SingleLine);
        EXPECT_FALSE(engine.WriteFailed);
        const std::string out = readBytes(app.path("out.smi"));
        return out.substr(0, out.find("<body>"));
    }
    // The p style line exactly as the writer emits it, spacing included; inner is everything after
    // 'background-color: '.
    static std::string styleLine(const std::string &inner) {
        return "p     { background-color: " + inner + " }\r\n";
    }

    Engine engine;
    SmiSettingsStyle style{app};
};

// On first use the writer loads the dialog hidden and uses what is stored. Color3 becomes the p
// background, the font options fill the rest of that style line, and Color1 becomes the font
// colour of the text.
TEST_F(SmiSettingsWriter, LoadsTheDialogHiddenOnFirstUse) {
    storeIni("FontName=DejaVu Sans\r\nFontSize=10.5\r\nFontBold=1\r\nColor1=#123456\r\n"
             "Color3=#202020\r\n");
    ASSERT_FALSE(app.isLoaded<FrmSmiSettings>());
    // The writer puts no space before font-weight or font-style, so the expected line keeps it
    // that way.
    EXPECT_NE(head().find(styleLine("#202020; text-align: center; font-size: 10.5pt; "
                                    "font-family: DejaVu Sans;font-weight: bold;")),
              std::string::npos);
    ASSERT_TRUE(app.isLoaded<FrmSmiSettings>());
    EXPECT_FALSE(app.find<FrmSmiSettings>()->visible());
    EXPECT_NE(readBytes(app.path("out.smi")).find("<font color=#123456>Hi"), std::string::npos);
}

// After OK, the unstored font choice in the loaded dialog is what the writer uses. After unload
// stores it, a value changed straight in the store (FontSize 14) is what the next write uses,
// since the dialog is loaded again from the store.
TEST_F(SmiSettingsWriter, UsesTheOptionsInUseUntilTheCloseBoxStoresThem) {
    auto &d = app.show<FrmSmiSettings>();
    app.expectFont(Font{"Serif", 12, false, true});
    d.CmdSetFont.click();
    d.CmdOK.click();
    const std::string italic = styleLine(
        "#000000; text-align: center; font-size: 12pt; font-family: Serif;font-style: italic;");
    EXPECT_NE(head().find(italic), std::string::npos);

    // Closed with its close box, the dialog is gone; the next write loads it from the store.
    app.find<FrmSmiSettings>()->unload();
    writeProfile(app, "SMIOptions", "FontSize", "14");
    ASSERT_FALSE(app.isLoaded<FrmSmiSettings>());
    EXPECT_NE(head().find(styleLine("#000000; text-align: center; font-size: 14pt; "
                                    "font-family: Serif;font-style: italic;")),
              std::string::npos);
}

} // namespace
} // namespace sorvanta
