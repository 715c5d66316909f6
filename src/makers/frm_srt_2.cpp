#include "makers/frm_srt_2.h"

namespace sorvanta {

FrmSrt_2::FrmSrt_2() {
    setCaption("SRT Maker Mode 1 - Step 2 - Sorvanta");
}

} // namespace sorvanta
