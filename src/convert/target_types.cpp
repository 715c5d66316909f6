#include "convert/target_types.h"

#include "engine/text.h"
#include "platform/controls.h"

namespace sorvanta {

const std::array<TargetTypeInfo, TargetTypeCount> TargetTypes = {{
    {"TXT File", "TXT File", "txt"},
    {"LRC File", "LRC File", "lrc"},
    {"SRT File", "SRT File", "srt"},
    {"SSA File", "SSA File", "ssa"},
    {"KSC File", "KSC File", "ksc"},
    {"SNC File", "SNC File", "snc"},
    {"UTF File", "UTF File", "utf"},
    {"KRC File", "KRC File", "krc"},
    {"QLY File", "QLY File", "qly"},
    {"Single-line SMI", "Single-line SMI File", "smi"},
    {"Dual-line SMI", "Dual-line SMI File", "smi"},
    {"SRT File using frame rate", "SRT File using frame rate", "srt"},
}};

int targetTypeForName(std::string_view name) {
    const std::string ext = lowerAscii(right(name, 3));
    for (int i = TargetTxt; i <= TargetQly; ++i)
        if (TargetTypes[i].ext == ext)
            return i;
    return ext == "smi" ? TargetSmiSingle : -1;
}

void markChosenType(Label (&labels)[TargetTypeCount], int chosen) {
    for (int i = 0; i < TargetTypeCount; ++i) {
        labels[i].setForeColor(i == chosen ? rgb(255, 128, 0) : rgb(255, 255, 255));
        labels[i].setFontBold(i == chosen);
    }
}

} // namespace sorvanta
