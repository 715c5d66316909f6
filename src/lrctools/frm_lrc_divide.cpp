/*
 * Divides a sorted LRC file into numbered part files that each cover a fixed interval of hours,
 * minutes and seconds. placeInParts gives each sorted entry its part and a time re-based to that
 * part's start. writePart then walks the entries and their placings side by side through one
 * shared index, so each part takes the next run of entries. The form checks its boxes with
 * refusal, reads the entries and refuses before writing when any part name is the input file. It
 * then writes the parts one by one; a run that fails to read or write, or that completes, ends the
 * program through endRun.
 */
#include "lrctools/frm_lrc_divide.h"

#include "common/folder_chooser.h"
#include "common/ini_file.h"
#include "common/main_window.h"
#include "common/same_file.h"
#include "engine/numbers.h"
#include "engine/save.h"
#include "engine/text.h"
#include "lrctools/lrc_file_boxes.h"
#include "lrctools/lrc_tool_layout.h"

#include <cmath>

namespace sorvanta {

namespace {

constexpr const char *Section = "LRC_Divide";

// Infinity equals its own floor and so counts as whole here, which is why refusal also asks for a
// finite value; a NaN is never whole.
bool whole(double v) {
    return v == std::floor(v);
}

} // namespace

std::vector<PartEntry> placeInParts(const std::vector<TagEntry> &entries, double hours,
                                    double minutes, double seconds) {
    const double intervalMinutes = hours * 60 + minutes;
    const double intervalSeconds = seconds;
    // The current part ends at endMinute:endSecond. Its minutes from the parts before it are kept
    // on their own rather than taken as the end less the interval, which an interval of many
    // hours would round the entries' own minutes away in.
    double endMinute = intervalMinutes;
    double endSecond = intervalSeconds;
    double earlierMinutes = 0;
    std::size_t part = 1;
    std::vector<PartEntry> placed;
    placed.reserve(entries.size());
    for (std::size_t j = 0; j < entries.size();) {
        const TagEntry &e = entries[j];
        // An entry exactly at the end, 30:00 for a 30-minute interval, still lies in that part;
        // hundredths are not compared, so 30:00.50 does too.
        if (e.minutes < endMinute || (e.minutes == endMinute && e.seconds <= endSecond)) {
            // Adding the interval's seconds back and subtracting the end's seconds gives the
            // offset from the part's start, brought into 0 to 59 by one borrow or carry. For an
            // interval of 2:20, part 2 runs from 2:20 to 4:40 with earlierMinutes 2; an entry at
            // 3:10 gives s = 10 - 40 + 20 = -10, so s = 50, m = 2, placed at 0:50.
            double s = e.seconds - endSecond + intervalSeconds;
            double m = e.minutes;
            if (s < 0) {
                s += 60;
                m -= 1;
            }
            if (s >= 60) {
                s -= 60;
                m += 1;
            }
            placed.push_back({part, m - earlierMinutes, s});
            ++j;
            continue;
        }
        // The same entry is tried against the next part's end.
        ++part;
        endSecond += seconds;
        // earlierMinutes is this end's minute, plus one when the seconds carry. For 2:30, part 2
        // ends at 5:00 with earlierMinutes 3, and an entry at 4:20 gives s = 20 - 0 + 30 = 50 and
        // m = 4 - 3, placed at 1:50.
        earlierMinutes = endMinute;
        if (endSecond >= 60) {
            endSecond -= 60;
            endMinute += 1;
            earlierMinutes += 1;
        }
        endMinute += intervalMinutes;
    }
    return placed;
}

std::size_t partCount(const std::vector<PartEntry> &placed) {
    // Placings are made in entry order with a part that never decreases, so the last has the
    // highest part.
    return placed.empty() ? 1 : placed.back().part;
}

namespace {

// Writes the lines of one part: the entries from `next` on that lie in it; `next` moves past them.
void writePart(LineWriter &out, const std::vector<TagEntry> &entries,
               const std::vector<PartEntry> &placed, std::size_t part, std::size_t &next) {
    // placed holds one placing per entry at the same index, so next indexes both; a part with no
    // entries writes nothing and leaves next where it was.
    for (; next < placed.size() && placed[next].part == part; ++next)
        writeTaggedLine(out, placed[next].minutes, placed[next].seconds, entries[next].hundredths,
                        entries[next].text);
}

} // namespace

std::vector<std::string> divideByInterval(const std::vector<TagEntry> &entries, double hours,
                                          double minutes, double seconds) {
    const std::vector<PartEntry> placed = placeInParts(entries, hours, minutes, seconds);
    std::vector<std::string> parts;
    std::size_t next = 0;
    // Every part up to the count is made, empty ones too, so parts[0] is part 1 and the numbers
    // and positions agree.
    for (std::size_t part = 1; part <= partCount(placed); ++part) {
        LineWriter out;
        writePart(out, entries, placed, part, next);
        parts.push_back(out.take());
    }
    return parts;
}

FrmLrcDivide::FrmLrcDivide() {
    setUpToolWindow(*this, 7260, 4680);
    LblTitle.move(240, 180, 6660, 480);
    LblInTip.move(360, 960, 1560, 300);
    Text1.move(1980, 900, 3660, 360);
    CmdFile1.move(5760, 885, 1140, 390);
    LblOutTip.move(360, 1440, 1560, 300);
    TxtSavePath.move(1980, 1380, 3660, 360);
    CmdSavePath.move(5760, 1365, 1140, 390);
    LblPrefixTip.move(360, 1920, 1560, 300);
    TxtNamePrefix.move(1980, 1860, 2400, 360);
    LblOpt.move(360, 2460, 6540, 300);
    TxtHour.move(1980, 2880, 720, 360);
    LblHour.move(2760, 2940, 540, 300);
    TxtMin.move(3420, 2880, 720, 360);
    LblMin.move(4200, 2940, 540, 300);
    TxtSec.move(4860, 2880, 720, 360);
    LblSec.move(5640, 2940, 540, 300);
    for (TextBox *box : {&TxtHour, &TxtMin, &TxtSec}) {
        box->setAlignment(Alignment::Right);
        box->setFontBold(true);
    }
    CmdStart.move(3480, 3540, 1620, 480);
    CmdExit.move(5280, 3540, 1620, 480);
    setUpTitle(LblTitle);
    setUpLabels({&LblInTip, &LblOutTip, &LblPrefixTip, &LblOpt, &LblHour, &LblMin, &LblSec});

    onLoad = [this] { load(); };
    onUnload = [this] { leave(); };
    CmdExit.onClick = [this] { unload(); };
    CmdFile1.onClick = [this] { chooseInputLrc(); };
    Text1.onFilesDropped = [this](const std::vector<std::string> &paths) { dropInput(paths); };
    Text1.onChange = [this] { fillDivideTargets(); };
    CmdSavePath.onClick = [this] { chooseOutputFolder(); };
    CmdStart.onClick = [this] { divide(); };
}

void FrmLrcDivide::load() {
    setCaption("LRC Divide -  Sorvanta");
    LblTitle.setText("LRC Divide");
    LblInTip.setText("LRC In");
    CmdFile1.setText("Browse...");
    LblOutTip.setText("Output path");
    CmdSavePath.setText("Browse...");
    LblPrefixTip.setText("Filename pre-fix");
    LblOpt.setText("Target Interval (the time every file covers)");
    TxtHour.setText("0");
    LblHour.setText("hr");
    TxtMin.setText("30");
    LblMin.setText("min");
    TxtSec.setText("0");
    LblSec.setText("sec");
    CmdStart.setText("Start");
    CmdExit.setText("Exit");
    const std::pair<const char *, TextBox *> stored[] = {
        {"Hour", &TxtHour}, {"Minute", &TxtMin}, {"Second", &TxtSec}};
    for (const auto &[key, box] : stored)
        if (const std::string value = readProfile(services(), Section, key); !value.empty())
            box->setText(value);
}

void FrmLrcDivide::leave() {
    writeProfile(services(), Section, "Hour", TxtHour.text());
    writeProfile(services(), Section, "Minute", TxtMin.text());
    writeProfile(services(), Section, "Second", TxtSec.text());
    showMainWindow(app());
}

void FrmLrcDivide::chooseInputLrc() {
    dlgCommonDialog1.title = "Open";
    dlgCommonDialog1.filter = "LRC Lyrics Files (*.lrc)|*.lrc";
    const std::string name = openFile(dlgCommonDialog1);
    if (!name.empty())
        Text1.setText(name);
}

void FrmLrcDivide::dropInput(const std::vector<std::string> &paths) {
    if (paths.empty())
        return;
    Text1.setText(paths.front());
    caretToEnd(Text1);
}

void FrmLrcDivide::fillDivideTargets() {
    caretToEnd(Text1);
    const std::string &in = Text1.text();
    // Only a name of at least five characters whose fourth-last is a dot, such as "a.lrc", fills
    // the output boxes; other names leave them as they are.
    if (charCount(in) < 5 || right(in, 4).substr(0, 1) != ".")
        return;
    const auto slash = in.rfind('/');
    // The folder is taken up to and including the last "/", or left empty for a name with none.
    TxtSavePath.setText(slash == std::string::npos ? std::string() : in.substr(0, slash + 1));
    TxtNamePrefix.setText(lrcBaseName(in));
    caretToEnd(TxtNamePrefix);
}

void FrmLrcDivide::chooseOutputFolder() {
    std::string folder = BrowseForFolder(*this, "Please select the folder to save...");
    if (folder.empty())
        return;
    if (folder.back() != '/')
        folder += '/';
    TxtSavePath.setText(folder);
}

std::string FrmLrcDivide::refusal() const {
    if (Text1.text().empty() || !endsInLrc(Text1.text()))
        return "Please select the input file of the right type!";
    if (TxtNamePrefix.text().empty())
        return "Please input right filename pre-fix!";
    if (TxtSavePath.text().empty())
        return "Please choose the right output folder!";
    const double hours = numericValue(TxtHour.text());
    const double minutes = numericValue(TxtMin.text());
    const double seconds = numericValue(TxtSec.text());
    // The parts are counted in whole seconds below a minute, from a finite interval.
    for (const double value : {hours, minutes, seconds})
        if (!std::isfinite(value) || value < 0 || !whole(value))
            return "Please input the right interval!";
    if (seconds >= 60)
        return "Please input the right interval!";
    // With an hour or more the minutes may be zero; without one, anything below two minutes, such
    // as 1:59, is refused.
    if (hours == 0 && minutes < 2)
        return "The interval is too small!";
    return {};
}

void FrmLrcDivide::divide() {
    if (const std::string refused = refusal(); !refused.empty()) {
        msgBox(refused, Icon::Exclamation);
        return;
    }
    TagExpansion how;
    how.forms = TagForms::Extended;
    const std::optional<std::vector<TagEntry>> entries =
        readSortedTagEntries(services(), Text1.text(), how, TagFields::Whole16);
    if (!entries)
        return endRun("Invalid LRC or Disk I/O Error!", Icon::Exclamation);
    const std::vector<PartEntry> placed =
        placeInParts(*entries, numericValue(TxtHour.text()), numericValue(TxtMin.text()),
                     numericValue(TxtSec.text()));
    const std::size_t parts = partCount(placed);
    // Unlike the other ends of a run, this return leaves the form open and the program running.
    for (std::size_t part = 1; part <= parts; ++part)
        if (sameFile(partFileName(part), Text1.text())) {
            // Refused before anything is written: the run leaves nothing behind.
            deleteTagWorkFile(services());
            msgBox("Target file cannot be the same as source file!", Icon::Exclamation);
            return;
        }
    // Each part is written as it is made, so that no more than the entries stand in memory.
    std::size_t next = 0;
    for (std::size_t part = 1; part <= parts; ++part) {
        TextFileWriter file(partFileName(part), Codec::forLocale());
        LineWriter out(file);
        writePart(out, *entries, placed, part, next);
        // A failed write stops at that part: the parts already written stay on disk and the work
        // file is not deleted.
        if (out.finish() != WriteResult::Ok)
            return endRun(withFailureCause("Invalid LRC or Disk I/O Error!", file.failureCause()),
                          Icon::Exclamation);
    }
    deleteTagWorkFile(services());
    endRun("Division completed!", Icon::Information);
}

// Numbered from 1: every run that gets this far ends the program, so the numbers never go on from
// an earlier run.
std::string FrmLrcDivide::partFileName(std::size_t part) const {
    return programFilePath(TxtSavePath.text(),
                           TxtNamePrefix.text() + std::to_string(part) + ".lrc");
}

void FrmLrcDivide::endRun(const std::string &message, Icon icon) {
    msgBox(message, icon);
    unload();
    // unload runs before endProgram, so the unload handler, leave, can store the interval boxes
    // first.
    services().endProgram();
}

} // namespace sorvanta
