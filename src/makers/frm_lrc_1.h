#pragma once

#include "makers/line_list_editor.h"

namespace sorvanta {

// LRC Maker Mode 1, step 1: the lyrics to be timed, in the order they are sung.
class FrmLrc_1 : public LineListEditor {
public:
    FrmLrc_1();
};

} // namespace sorvanta
