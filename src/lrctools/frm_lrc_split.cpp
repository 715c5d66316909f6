/*
 * Splits each LRC line longer than a limit of characters into pieces of that width, each with its
 * own time tag, and writes the result to the chosen file. The entries arrive sorted from the tag
 * reader, and a long line's time up to the next entry is shared evenly among its pieces. The form
 * checks the paths and the limit before anything is read and keeps the limit in the profile. It
 * deletes the tag work file only after a run that got through.
 */
#include "lrctools/frm_lrc_split.h"

#include "common/ini_file.h"
#include "common/main_window.h"
#include "engine/numbers.h"
#include "engine/save.h"
#include "engine/text.h"
#include "lrctools/lrc_tool_layout.h"

#include <cmath>

namespace sorvanta {

namespace {

// One slot behind the last entry holds the time the last entry ends.
constexpr int SplitCapacity = 4999;
// The last entry has no following one, so its pieces share this many seconds after its own start.
constexpr double LastLineSeconds = 10;

constexpr Color LightYellow = rgb(255, 255, 192);

} // namespace

void splitLongLines(const std::vector<TagEntry> &entries, double limit, LineWriter &out) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TagEntry &e = entries[i];
        const std::string &text = e.text.str();
        const auto length = static_cast<long>(charCount(text));
        if (length <= limit) {
            writeTaggedLine(out, e.minutes, e.seconds, e.hundredths, e.text);
            continue;
        }
        const auto width = static_cast<long>(limit);
        // Pieces round up: 40 characters at a limit of 15 give 40 / 15 = 2, plus 1 for the
        // remaining 10, so 3.
        const long pieces = length / width + (length % width != 0 ? 1 : 0);
        TagEntry next = e;
        if (i + 1 < entries.size())
            next = entries[i + 1];
        else
            next.seconds += LastLineSeconds;
        // share is the gap in seconds to the next entry's start; step divides it among the pieces
        // and drops anything below a hundredth. From 0:10.00 to 0:17.50 over 3 pieces, share is
        // 7.5 and step 2.5, split into steps of 0 minutes, 2 seconds and 50 hundredths.
        const float share = single((next.minutes - e.minutes) * 60 + (next.seconds - e.seconds) +
                                   (next.hundredths - e.hundredths) * 0.01);
        const float step = single(std::floor(double(share) / double(pieces) * 100) / 100);
        const double wholeStep = std::floor(double(step));
        const double minuteStep = std::trunc(wholeStep / 60);
        const double secondStep = wholeStep - 60 * minuteStep;
        const double hundredthStep = std::floor((double(step) - wholeStep) * 100);

        // Each piece is cut from where the one before ended.
        std::string_view rest = text;
        // Only the last piece takes all that is left, so whatever the earlier cuts did not take
        // ends up there.
        const auto cutPiece = [&](bool last) {
            const std::string_view piece = last ? rest : left(rest, width);
            rest.remove_prefix(piece.size());
            out.line(piece);
        };
        out.add(timeTagOf(e.minutes, e.seconds, e.hundredths));
        cutPiece(false);
        double m = e.minutes, s = e.seconds, h = e.hundredths;
        // With s and h in range, each step adds at most 59 seconds and 99 hundredths, so one carry
        // per field brings them back. In the example the pieces start at 0:10.00, 0:12.50 and,
        // with 100 hundredths carried, 0:15.00.
        for (long k = 2; k <= pieces; ++k) {
            m += minuteStep;
            s += secondStep;
            h += hundredthStep;
            if (h >= 100) {
                h -= 100;
                s += 1;
            }
            if (s >= 60) {
                s -= 60;
                m += 1;
            }
            out.add(timeTagOf(m, s, h));
            cutPiece(k == pieces);
        }
    }
}

std::string splitLongLines(const std::vector<TagEntry> &entries, double limit) {
    LineWriter out;
    splitLongLines(entries, limit, out);
    return out.take();
}

FrmLrcSplit::FrmLrcSplit() {
    setUpToolWindow(*this, 7260, 4230);
    LblTitle.move(240, 180, 6660, 480);
    LblIn.move(360, 1020, 900, 300);
    Text1.move(1320, 960, 4320, 360);
    CmdFile1.move(5760, 945, 1140, 390);
    LblOut.move(360, 1500, 900, 300);
    Text2.move(1320, 1440, 4320, 360);
    CmdFile2.move(5760, 1425, 1140, 390);
    LblOptionTip.move(360, 2040, 900, 300);
    LblOpt.move(1320, 2040, 3300, 300);
    TxtLength.move(4680, 1980, 960, 360);
    TxtLength.setAlignment(Alignment::Center);
    LblTip.move(1320, 2580, 5580, 300);
    LblTip.setAlignment(Alignment::Right);
    CmdStart.move(3480, 3060, 1620, 480);
    CmdExit.move(5280, 3060, 1620, 480);
    setUpTitle(LblTitle);
    setUpLabels({&LblIn, &LblOut, &LblOptionTip, &LblOpt, &LblTip});
    LblOpt.setForeColor(LightYellow);

    onLoad = [this] { load(); };
    onUnload = [this] { leave(); };
    CmdExit.onClick = [this] { unload(); };
    CmdStart.onClick = [this] { splitLines(); };
    files_.wire(CmdFile1, CmdFile2);
}

void FrmLrcSplit::load() {
    setCaption("LRC 1 Line to 2 - Sorvanta");
    LblTitle.setText("LRC 1 Line to 2");
    LblIn.setText("LRC In");
    CmdFile1.setText("Browse...");
    LblOut.setText("LRC Out");
    CmdFile2.setText(CmdFile1.text());
    LblOptionTip.setText("Options");
    LblOpt.setText("Letters in every line(greater than 2)");
    TxtLength.setText("15");
    CmdStart.setText("Start");
    CmdExit.setText("Exit");
    // A stored 0, or none, leaves the default of 15.
    if (const std::int16_t length = readProfileWholeNumber(services(), "LRC_1to2", "Length"))
        TxtLength.setText(std::to_string(length));
}

void FrmLrcSplit::leave() {
    writeProfile(services(), "LRC_1to2", "Length", TxtLength.text());
    showMainWindow(app());
}

void FrmLrcSplit::splitLines() {
    if (!files_.pathsGiven()) {
        msgBox("Please choose right input and output files", Icon::Exclamation);
        return;
    }
    // The pieces are whole numbers of characters: a limit with a fraction is refused like a
    // limit below 2, and so is one too large to be a number of characters at all.
    const double limit = numericValue(TxtLength.text());
    if (!std::isfinite(limit) || limit < 2 || limit != std::floor(limit)) {
        msgBox("Error parameter, please input the right one", Icon::Exclamation);
        return;
    }
    if (!files_.mayReplaceInput())
        return;
    LblTip.setText("Converting...");
    // A failed run shows its message and closes the form without deleting the work file.
    if (const std::string failure = split(limit); !failure.empty()) {
        msgBox(failure, Icon::Exclamation);
        unload();
        return;
    }
    deleteTagWorkFile(services());
    LblTip.setText("Conversion Completed");
    files_.copyOutputPath();
}

std::string FrmLrcSplit::split(double limit) {
    TagExpansion how;
    how.capacity = SplitCapacity;
    const std::optional<std::vector<TagEntry>> entries =
        readSortedTagEntries(services(), Text1.text(), how, TagFields::NumericValue);
    if (!entries)
        return RunFailure;
    TextFileWriter file(Text2.text(), Codec::forLocale());
    LineWriter out(file);
    splitLongLines(*entries, limit, out);
    if (out.finish() != WriteResult::Ok)
        return withFailureCause(RunFailure, file.failureCause());
    return {};
}

} // namespace sorvanta
