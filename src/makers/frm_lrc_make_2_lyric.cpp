#include "makers/frm_lrc_make_2_lyric.h"

#include "makers/frm_lrc_make_2.h"
#include "platform/app.h"

namespace sorvanta {

FrmLrcMake_2_Lyric::FrmLrcMake_2_Lyric() {
    setBorderStyle(BorderStyle::FixedDialog);
    setMinMaxButtons(false, false);
    setShowInTaskbar(false);
    setStartPosition(StartPosition::CenterOwner);
    move(0, 0, 5400, 5580);

    LblTimeTip.move(240, 180, 4800, 300);
    ListLrc.move(240, 540, 4800, 3900);
    CmdOK.move(2280, 4620, 1320, 420);
    CmdCancel.move(3720, 4620, 1320, 420);
    CmdOK.setDefault(true);

    onLoad = [this] { load(); };
    CmdOK.onClick = [this] { takeSelected(); };
    CmdCancel.onClick = [this] { unload(); };
}

void FrmLrcMake_2_Lyric::load() {
    setCaption("Lyrics List - LRC Maker Mode 2 - Step 2");
    LblTimeTip.setText("Please select one from the list below");
    CmdOK.setText("OK");
    CmdCancel.setText("Cancel");
    // The lines as they are now: a picker left open does not see lines finished later.
    if (const FrmLrcMake_2 *step2 = app().find<FrmLrcMake_2>())
        for (const std::string &line : step2->ListLrc.items())
            ListLrc.addItem(line);
}

void FrmLrcMake_2_Lyric::takeSelected() {
    const int index = ListLrc.listIndex();
    // Never loads step 2 anew: a picker outliving it has nowhere to put the line.
    if (FrmLrcMake_2 *step2 = app().find<FrmLrcMake_2>())
        step2->TxtLyric.setText(index >= 0 ? ListLrc.item(index) : std::string());
    unload();
}

} // namespace sorvanta
