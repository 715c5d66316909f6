/*
 * Keeps the SMI style settings in the SMIOptions profile section and lets the user edit them. The
 * seven hidden labels hold the current values as text and are the only store: load fills them from
 * the profile, falling back to defaults; the font and color pickers rewrite them; storeOptions
 * writes them back on unload; and smiStyle hands them to the conversion engines. FormatRGBString
 * and FormatVBString turn a color into "#RRGGBB" text and back.
 */
#include "convert/frm_smi_settings.h"

#include <array>
#include <utility>

#include "common/ini_file.h"
#include "engine/numbers.h"

namespace sorvanta {
namespace {

constexpr const char *Section = "SMIOptions";

// The seven keys in the order they are stored, with the values that Reset stores.
constexpr std::array<std::pair<const char *, const char *>, 7> Defaults = {{
    {"FontName", "Times New Roman"},
    {"FontSize", "16"},
    {"FontBold", "0"},
    {"FontItalic", "0"},
    {"Color1", "#FFFFFF"},
    {"Color2", "#6888E0"},
    {"Color3", "#000000"},
}};

// Either case of letter is accepted; any other character gives -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The hexadecimal number of up to two characters; 0 when they are none or not all hex digits.
int hexPair(std::string_view pair) {
    // For example, "6F" gives 6 × 16 + 15 = 111, while "G1" or an empty pair gives 0.
    int value = 0;
    for (char c : pair) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return 0;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

// Each channel, assumed to be 0 to 255, becomes exactly two uppercase digits. For example,
// rgb(255, 0, 16) gives "#FF0010".
std::string FormatRGBString(Color color) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (int part : {redOf(color), greenOf(color), blueOf(color)}) {
        text += digits[part / 16];
        text += digits[part % 16];
    }
    return text;
}

Color FormatVBString(std::string_view text) {
    // Three two-character pairs are read at positions 2, 4 and 6 as mid counts them; a pair that
    // is not hex, or is missing, gives 0 for that channel.
    return rgb(hexPair(mid(text, 2, 2)), hexPair(mid(text, 4, 2)), hexPair(mid(text, 6, 2)));
}

FrmSmiSettings::FrmSmiSettings() {
    setBorderStyle(BorderStyle::Sizable);
    setStartPosition(StartPosition::BesideOwner);
    setPicture("tool.png");
    move(0, 0, 4695, 3090);

    LblTitle.move(120, 120, 4335, 375);
    LblTitle.setFontSize(12);
    LblTitle.setFontBold(true);
    LblTitle.setAlignment(Alignment::Center);
    CmdSetFont.move(120, 600, 1095, 375);
    // Two lines, for a long font name with its size and style.
    LblFont.move(1335, 630, 3120, 480);
    LblC1.move(120, 1140, 1335, 255);
    LblC2.move(1620, 1140, 1335, 255);
    LblC3.move(3120, 1140, 1335, 255);
    CmdColor1.move(120, 1440, 1335, 375);
    CmdColor2.move(1620, 1440, 1335, 375);
    CmdColor3.move(3120, 1440, 1335, 375);
    CmdOK.move(1935, 2100, 1215, 420);
    CmdReset.move(3240, 2100, 1215, 420);
    for (Label *label : {&LblTitle, &LblFont, &LblC1, &LblC2, &LblC3}) {
        label->setForeColor(rgb(255, 255, 255));
        label->setTransparent(true);
    }
    // These labels are never shown; they only carry the values between load, the pickers and
    // storeOptions.
    for (Label *option : {&LblFontname, &LblFontsize, &LblBold, &LblItalic, &LblReturnC1,
                          &LblReturnC2, &LblReturnC3})
        option->setVisible(false);

    onLoad = [this] { load(); };
    // OK only hides the window, so the edited values stay in the labels and reach the profile when
    // the window unloads.
    onUnload = [this] { storeOptions(); };
    CmdOK.onClick = [this] { hide(); };
    CmdReset.onClick = [this] { reset(); };
    CmdSetFont.onClick = [this] { pickFont(); };
    CmdColor1.onClick = [this] { pickColor(CmdColor1, dlgC1, LblReturnC1); };
    CmdColor2.onClick = [this] { pickColor(CmdColor2, dlgC2, LblReturnC2); };
    CmdColor3.onClick = [this] { pickColor(CmdColor3, dlgC3, LblReturnC3); };
}

// Bold and italic are true only when their text reads as exactly 1.
SmiStyle FrmSmiSettings::smiStyle() {
    return {LblFontname.text(),
            LblFontsize.text(),
            numericValue(LblBold.text()) == 1,
            numericValue(LblItalic.text()) == 1,
            LblReturnC1.text(),
            LblReturnC2.text(),
            LblReturnC3.text()};
}

// The order matches Defaults, so storeOptions can pair label i with key i.
std::array<Label *, 7> FrmSmiSettings::options() {
    return {&LblFontname, &LblFontsize, &LblBold,    &LblItalic,
            &LblReturnC1, &LblReturnC2, &LblReturnC3};
}

void FrmSmiSettings::load() {
    setCaption("SMI Format Options - Sorvanta");
    LblTitle.setText("SMI Format Options");
    CmdSetFont.setText("Font...");
    LblC1.setText("Highlight");
    LblC1.setToolTipText("The color when the line shows");
    LblC2.setText("Non-highlight");
    LblC2.setToolTipText("The color when line to be shown(only for dual-line SMI)");
    LblC3.setText("Back");
    CmdOK.setText("OK");
    CmdReset.setText("Reset");

    Services &s = services();
    std::string name = readProfile(s, Section, "FontName");
    float size = single(numericValue(readProfile(s, Section, "FontSize")));
    const float bold = single(numericValue(readProfile(s, Section, "FontBold")));
    const float italic = single(numericValue(readProfile(s, Section, "FontItalic")));
    if (name.empty())
        name = Defaults[0].second;
    // A size that reads as 0 falls back to 16, the same value as the default.
    if (size == 0)
        size = 16;
    LblFontname.setText(name);
    LblFontsize.setText(shortestText(size));
    LblBold.setText(shortestText(bold));
    LblItalic.setText(shortestText(italic));

    const std::array<std::pair<Button *, Label *>, 3> colors = {
        {{&CmdColor1, &LblReturnC1}, {&CmdColor2, &LblReturnC2}, {&CmdColor3, &LblReturnC3}}};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Defaults entries 4 to 6 are the three color keys, in button order.
        const auto &[key, standard] = Defaults[4 + i];
        std::string color = readProfile(s, Section, key);
        if (color.empty())
            color = standard;
        // The button shows the color while the label keeps the text exactly as read.
        colors[i].first->setBackColor(FormatVBString(color));
        colors[i].second->setText(std::move(color));
    }
    // "Regular" is shown only when both bold and italic are 0.
    showFont(name, LblFontsize.text(), bold == 1, italic == 1, bold == 0 && italic == 0);
}

void FrmSmiSettings::storeOptions() {
    const auto labels = options();
    for (std::size_t i = 0; i < labels.size(); ++i)
        writeProfile(services(), Section, Defaults[i].first, labels[i]->text());
}

void FrmSmiSettings::reset() {
    // Reset writes every default to the profile and then reloads, so the labels and buttons show
    // the stored defaults.
    for (const auto &[key, standard] : Defaults)
        writeProfile(services(), Section, key, standard);
    load();
}

void FrmSmiSettings::pickFont() {
    Font preset;
    preset.name = LblFontname.text();
    preset.size = numericValue(LblFontsize.text());
    preset.bold = numericValue(LblBold.text()) == 1;
    preset.italic = numericValue(LblItalic.text()) == 1;
    dlgCommonDialog.font = preset;
    // Cancel keeps the preset, which goes back into the labels as it came.
    chooseFont(dlgCommonDialog);
    const Font &chosen = dlgCommonDialog.font;
    LblFontname.setText(chosen.name);
    // The size goes through single and shortestText, the same way load formats it.
    LblFontsize.setText(shortestText(single(chosen.size)));
    LblBold.setText(chosen.bold ? "1" : "0");
    LblItalic.setText(chosen.italic ? "1" : "0");
    showFont(chosen.name, LblFontsize.text(), chosen.bold, chosen.italic,
             !chosen.bold && !chosen.italic);
}

void FrmSmiSettings::pickColor(Button &button, ColorDialog &dialog, Label &value) {
    // Cancel leaves the preset, which goes back into the label as the button shows it.
    dialog.color = button.backColor();
    chooseColor(dialog);
    // The label keeps the "#RRGGBB" text that storeOptions writes; the button shows the same
    // color.
    value.setText(FormatRGBString(dialog.color));
    button.setBackColor(dialog.color);
}

void FrmSmiSettings::showFont(const std::string &name, const std::string &size, bool bold,
                              bool italic, bool regular) {
    LblFont.setText(name + ", " + size + (bold ? ", Bold" : "") + (italic ? ", Italic" : "") +
                    (regular ? ", Regular" : ""));
}

} // namespace sorvanta
