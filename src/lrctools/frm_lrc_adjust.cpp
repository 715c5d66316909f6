/*
 * Merges each two neighbouring lines of an LRC file into one. The tagged entries are read sorted
 * by time and written as tagged lines to the work file, and that file is then read back in pairs
 * and merged into the chosen output. The form takes its two paths from the shared file boxes and,
 * from the check box, which line's tag to keep. It stores that choice in the profile when it
 * closes, and deletes the work file only after a run that got through.
 */
#include "lrctools/frm_lrc_adjust.h"

#include "common/ini_file.h"
#include "common/main_window.h"
#include "common/tag_expansion.h"
#include "engine/save.h"
#include "engine/text.h"
#include "lrctools/lrc_tool_layout.h"

namespace sorvanta {

namespace {

// The check box caption switches between these two; toggleCaption compares the caption with
// EvenLines, so the two must differ.
constexpr const char *EvenLines = "Combine to even lines";
constexpr const char *OddLines = "Combine to odd lines";

// A line split after the first "]" that follows a "[".
struct HeadAndText {
    std::string_view head;
    std::string_view text;
};

// A line with no "[", or no "]" after one, has an empty head and all of it as text; anything
// before the "[" goes into the head. For "[01:02.03]Hello" the head is "[01:02.03]" and the text
// "Hello".
HeadAndText splitHead(std::string_view line) {
    const auto open = line.find('[');
    const auto close = open == std::string_view::npos ? open : line.find(']', open);
    if (close == std::string_view::npos)
        return {{}, line};
    return {line.substr(0, close + 1), line.substr(close + 1)};
}

} // namespace

void mergeLinePairs(LineReader &sortedLines, bool secondTag, LineWriter &out) {
    // The first line of a pair is kept while the second is read: a file read in pieces may reuse
    // the room of the line before.
    std::string first;
    for (std::string_view line; sortedLines.next(line);) {
        first = line;
        std::string_view second;
        // An odd line count leaves a last line with no partner: it is written whole, tag and all,
        // and reading ends.
        if (!sortedLines.next(second)) {
            out.line(first);
            break;
        }
        // For "[00:01.00]Hi" and "[00:02.00]there" this writes "[00:01.00]Hi there", or
        // "[00:02.00]Hi there" when secondTag holds; a line with no head adds nothing for it.
        const HeadAndText a = splitHead(first);
        const HeadAndText b = splitHead(second);
        out.add(secondTag ? b.head : a.head);
        out.add(a.text);
        out.add(" ");
        out.line(b.text);
    }
}

std::string mergeLinePairs(std::string_view sortedLines, bool secondTag) {
    LineReader lines{std::string(sortedLines)};
    LineWriter out;
    mergeLinePairs(lines, secondTag, out);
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
    // Only a stored 1 checks the box; leave stores 2 for an unchecked box, and any other value, or
    // none, leaves it unchecked.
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
    // A checked box keeps the second line's tag. A failed run shows its message and closes the
    // form without deleting the work file.
    if (const std::string failure = merge(Chkbl.value() == 1); !failure.empty()) {
        msgBox(failure, Icon::Exclamation);
        unload();
        return;
    }
    deleteTagWorkFile(services());
    LblTip.setText("Conversion completed.");
    files_.copyOutputPath();
}

std::string FrmLrcAdjust::merge(bool secondTag) {
    const std::optional<std::vector<TagEntry>> entries =
        readSortedTagEntries(services(), Text1.text(), {}, TagFields::NumericValue);
    if (!entries)
        return RunFailure;
    // The sorted lines pass through the work file, which the merge then reads.
    const Codec &codec = Codec::forLocale();
    const std::string work = tagWorkFilePath(services());
    TextFileWriter sortedFile(work, codec, TextFileWriter::ScratchFile{});
    LineWriter sorted(sortedFile);
    for (const TagEntry &e : *entries)
        writeTaggedLine(sorted, e.minutes, e.seconds, e.hundredths, e.text);
    // The work file must be complete before it is opened for reading below; a failed write ends
    // the run with the cause the writer gives.
    if (sorted.finish() != WriteResult::Ok)
        return withFailureCause(RunFailure, sortedFile.failureCause());
    TextFileLines lines(work, codec);
    TextFileWriter file(Text2.text(), codec);
    LineWriter out(file);
    mergeLinePairs(lines, secondTag, out);
    if (lines.failed())
        return RunFailure;
    if (out.finish() != WriteResult::Ok)
        return withFailureCause(RunFailure, file.failureCause());
    return {};
}

} // namespace sorvanta
