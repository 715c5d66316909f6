#include "lrctools/frm_lrc_adjust.h"

#include "common/ini_file.h"
#include "common/main_window.h"
#include "common/tag_expansion.h"
#include "engine/text.h"
#include "lrctools/lrc_tool_layout.h"

namespace sorvanta {

namespace {

constexpr const char *EvenLines = "Combine to even lines";
constexpr const char *OddLines = "Combine to odd lines";

// A line split after the first "]" that follows a "[".
struct HeadAndText {
    std::string_view head;
    std::string_view text;
};

HeadAndText splitHead(std::string_view line) {
    const auto open = line.find('[');
    const auto close = open == std::string_view::npos ? open : line.find(']', open);
    if (close == std::string_view::npos)
        return {{}, line};
    return {line.substr(0, close + 1), line.substr(close + 1)};
}

} // namespace

std::string mergeLinePairs(std::string_view sortedLines, bool secondTag) {
    LineReader reader{std::string(sortedLines)};
    LineWriter out;
    std::string_view first;
    while (reader.next(first)) {
        std::string_view second;
        if (!reader.next(second)) {
            out.line(first);
            break;
        }
        const HeadAndText a = splitHead(first);
        const HeadAndText b = splitHead(second);
        out.add(secondTag ? b.head : a.head);
        out.add(a.text);
        out.add(" ");
        out.line(b.text);
    }
    return out.take();
}

FrmLrcAdjust::FrmLrcAdjust() {
    setUpToolWindow(*this, 7260, 4230);
    LblTitle.move(240, 180, 6660, 480);
    LblIn.move(360, 1020, 900, 300);
    Text1.move(1320, 960, 4320, 360);
    CmdFile1.move(5760, 945, 1140, 390);
    LblOut.move(360, 1500, 900, 300);
    Text2.move(1320, 1440, 4320, 360);
    CmdFile2.move(5760, 1425, 1140, 390);
    LblOptionTip.move(360, 2040, 900, 300);
    Chkbl.move(1320, 1980, 2700, 420);
    LblTip.move(1320, 2580, 5580, 300);
    LblTip.setAlignment(Alignment::Right);
    CmdStart.move(3480, 3060, 1620, 480);
    CmdExit.move(5280, 3060, 1620, 480);
    setUpTitle(LblTitle);
    setUpLabels({&LblIn, &LblOut, &LblOptionTip, &LblTip});
    setUpOptionButton(Chkbl);

    onLoad = [this] { load(); };
    onUnload = [this] { leave(); };
    CmdExit.onClick = [this] { unload(); };
    Chkbl.onClick = [this] { toggleCaption(); };
    CmdStart.onClick = [this] { mergeLines(); };
    files_.wire(CmdFile1, CmdFile2);
}

void FrmLrcAdjust::load() {
    setCaption("LRC 2 Lines to 1 - Sorvanta");
    LblTitle.setText("LRC 2 Lines to 1");
    LblIn.setText("LRC In");
    CmdFile1.setText("Browse...");
    LblOut.setText("LRC Out");
    CmdFile2.setText(CmdFile1.text());
    LblOptionTip.setText("Options");
    Chkbl.setText(EvenLines);
    CmdStart.setText("Start");
    CmdExit.setText("End");
    if (readProfileWholeNumber(services(), "LRC_2to1", "Even") == 1)
        Chkbl.setValue(1);
}

void FrmLrcAdjust::leave() {
    writeProfile(services(), "LRC_2to1", "Even", Chkbl.value() == 1 ? "1" : "2");
    showMainWindow(app());
}

void FrmLrcAdjust::toggleCaption() {
    Chkbl.setText(Chkbl.text() == EvenLines ? OddLines : EvenLines);
}

void FrmLrcAdjust::mergeLines() {
    if (!files_.pathsGiven()) {
        msgBox("Please choose files of right type.", Icon::Exclamation);
        return;
    }
    if (!files_.mayReplaceInput())
        return;
    if (!merge(Chkbl.value() == 1)) {
        msgBox(RunFailure, Icon::Exclamation);
        unload();
        return;
    }
    deleteTagWorkFile(services());
    LblTip.setText("Conversion completed.");
    files_.copyOutputPath();
}

bool FrmLrcAdjust::merge(bool secondTag) {
    const std::optional<std::vector<TagEntry>> entries =
        readSortedTagEntries(services(), Text1.text(), {}, TagFields::NumericValue);
    if (!entries)
        return false;
    // The sorted lines pass through the work file, which the merge then reads.
    LineWriter sorted;
    for (const TagEntry &e : *entries)
        sorted.line(timeTagOf(e.minutes, e.seconds, e.hundredths) + e.text);
    const Codec &codec = Codec::forLocale();
    const std::string work = tagWorkFilePath(services());
    if (writeTextFile(work, sorted.take(), codec) != WriteResult::Ok)
        return false;
    const std::optional<std::string> lines = readTextFile(work, codec);
    return lines &&
           writeTextFile(Text2.text(), mergeLinePairs(*lines, secondTag), codec) == WriteResult::Ok;
}

} // namespace sorvanta
