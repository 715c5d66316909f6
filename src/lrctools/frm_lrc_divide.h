// LRC divide by duration: one LRC file into numbered part files that each cover a fixed interval,
// every time re-based to the start of its part.
#pragma once

#include "common/tag_expansion.h"
#include "platform/form.h"

#include <string>
#include <vector>

namespace sorvanta {

// Where a sorted entry goes: the number of its part, from 1, and its minutes and seconds from the
// start of that part (its hundredths stay as they are).
struct PartEntry {
    std::size_t part = 1;
    double minutes = 0;
    double seconds = 0;

    bool operator==(const PartEntry &) const = default;
};

// The parts of the sorted entries, for a whole interval with its seconds below 60 and at least two
// minutes: an entry lies in the part whose end it does not pass (compared by minutes and seconds,
// the hundredths not counted) and its time is re-based to the start of that part, exactly for an
// interval of any size.
std::vector<PartEntry> placeInParts(const std::vector<TagEntry> &entries, double hours,
                                    double minutes, double seconds);
// How many part files the placed entries make: up to the part of the last, at least one.
std::size_t partCount(const std::vector<PartEntry> &placed);

// The texts of the part files, from the sorted entries and such an interval. An interval without
// entries gives an empty part; no entries give one empty part.
std::vector<std::string> divideByInterval(const std::vector<TagEntry> &entries, double hours,
                                          double minutes, double seconds);

class FrmLrcDivide : public Form {
public:
    FrmLrcDivide();

    Label LblTitle;
    Label LblInTip;
    TextBox Text1;
    Button CmdFile1;
    Label LblOutTip;
    TextBox TxtSavePath;
    Button CmdSavePath;
    Label LblPrefixTip;
    TextBox TxtNamePrefix;
    Label LblOpt;
    TextBox TxtHour;
    Label LblHour;
    TextBox TxtMin;
    Label LblMin;
    TextBox TxtSec;
    Label LblSec;
    Button CmdStart;
    Button CmdExit;
    FileDialog dlgCommonDialog1;

private:
    void load();
    void leave();
    void chooseInputLrc();
    void dropInput(const std::vector<std::string> &paths);
    void fillDivideTargets();
    void chooseOutputFolder();
    void divide();
    // The message of the first check the boxes fail; "" when they pass.
    std::string refusal() const;
    // The name of the part file of that number.
    std::string partFileName(std::size_t part) const;
    // Ends the program after the window has closed.
    void endRun(const std::string &message, Icon icon);
};

} // namespace sorvanta
