/*
 * Holds the table of target types, indexed by the TargetType enum, with each entry's window
 * captions, extension and writer. It also looks up an entry from a file name and marks the chosen
 * entry's label. Callers reach the engine only through an entry's write pointer.
 */
#include "convert/target_types.h"

#include "engine/engine.h"
#include "engine/text.h"
#include "platform/controls.h"

namespace sorvanta {

namespace {

// Turns an Engine member that takes only a path into a plain function, one instance per member, so
// a table entry can hold it without any captured state.
template <void (Engine::*member)(const std::filesystem::path &)>
void writer(Engine &engine, const std::filesystem::path &target) {
    (engine.*member)(target);
}

// The layout is a template argument, so the two SMI rows share writeSMI yet each gets its own
// plain function.
template <SmiLayout layout> void smiWriter(Engine &engine, const std::filesystem::path &target) {
    engine.writeSMI(target, layout);
}

} // namespace

// Row order must follow the TargetType enum, since the enum values and the label indices of
// markChosenType both index this table.
const std::array<TargetTypeInfo, TargetTypeCount> TargetTypes = {{
    {"TXT File", "TXT File", "txt", writer<&Engine::writeTXT>},
    {"LRC File", "LRC File", "lrc", writer<&Engine::writeLRC>},
    {"SRT File", "SRT File", "srt", writer<&Engine::writeSRT>},
    {"SSA File", "SSA File", "ssa", writer<&Engine::writeSSA>},
    {"KSC File", "KSC File", "ksc", writer<&Engine::writeKSC>},
    {"SNC File", "SNC File", "snc", writer<&Engine::writeSNC>},
    {"UTF File", "UTF File", "utf", writer<&Engine::writeSRT>},
    {"KRC File", "KRC File", "krc", writer<&Engine::writeKRC>},
    {"QLY File", "QLY File", "qly", writer<&Engine::writeQLY>},
    {"Single-line SMI", "Single-line SMI File", "smi", smiWriter<SmiLayout::SingleLine>},
    {"Dual-line SMI", "Dual-line SMI File", "smi", smiWriter<SmiLayout::DualLine>},
    {"SRT File using frame rate", "SRT File using frame rate", "srt",
     writer<&Engine::writeSRTframe>},
}};

int targetTypeForName(std::string_view name) {
    // Only TXT to QLY are searched, so "srt" finds TargetSrt and never the frame-rate row, and
    // "smi", shared by two rows, is settled on its own. "Song.SRT" gives 2; "a.mp3" gives -1.
    const std::string ext = lowerAscii(right(name, 3));
    for (int i = TargetTxt; i <= TargetQly; ++i)
        if (TargetTypes[i].ext == ext)
            return i;
    return ext == "smi" ? TargetSmiSingle : -1;
}

void markChosenType(Label (&labels)[TargetTypeCount], int chosen) {
    // Every label is repainted, so a chosen value of -1 leaves all of them white and plain.
    for (int i = 0; i < TargetTypeCount; ++i) {
        labels[i].setForeColor(i == chosen ? rgb(255, 128, 0) : rgb(255, 255, 255));
        labels[i].setFontBold(i == chosen);
    }
}

} // namespace sorvanta
