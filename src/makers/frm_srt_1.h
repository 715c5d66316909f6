#pragma once

#include "makers/line_list_editor.h"

namespace sorvanta {

// SRT Maker Mode 1, step 1: the subtitles to be timed, in the order they are spoken.
class FrmSrt_1 : public LineListEditor {
public:
    FrmSrt_1();
};

} // namespace sorvanta
