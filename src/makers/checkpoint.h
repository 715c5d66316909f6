// The checkpoint file (.tkv) of the SRT dictation: the media path, the line counter, the playback
// position and a copy of srt.tmp, so that an unfinished run can go on later.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvanta {

class App;
struct FileDialog;
class Form;
class FrmSrtMake_2;
class TextBox;

// What a checkpoint holds, as its lines give it.
struct Checkpoint {
    // 1 (an older kind, recognised and passed over) or 2.
    int kind = 0;
    std::string mediaPath;
    std::string lineCounter;
    std::string position;
    // The lines of srt.tmp, each ended by CR LF, and the last of them that is not empty.
    std::string workFile;
    std::string lastLine;
};

// The file's text: " 2", the media path, the reserved 0, the line counter and the position as work
// file numbers (a point whatever the locale), an empty line, "# Subtitle Info", then the lines of
// srt.tmp.
std::string checkpointText(std::string_view mediaPath, int lineCounter, double position,
                           std::string_view workFileText);

// Whole lines, so that a comma in the media path stays in it. Nullopt when the file is not a
// checkpoint: a first line that is not a number or not kind 1 or 2, a line missing before the
// marker, a marker that differs, a line counter outside 0 to 32767. Kind 1 is read no further.
std::optional<Checkpoint> readCheckpoint(std::string_view text);

// The line counter that the text gives: its leading number (0 when none) rounded to a whole one,
// halves to the even one; nullopt outside 0 to 32767.
std::optional<int> checkpointLineCounter(std::string_view text);

// Step 2's "Save Checkpoint".
void saveCheckpoint(FrmSrtMake_2 &step2);

// The main window's "Load from checkpoint": rebuilds srt.tmp from the chosen checkpoint and shows
// step 2 in place of the main window. The status box reads "2" while the restore runs.
void loadCheckpoint(Form &mainWindow, TextBox &status, FileDialog &dialog);

// Whether a checkpoint is being restored now (the main window's status box is not "none"): step 2
// then leaves srt.tmp alone while it loads.
bool checkpointBeingRestored(App &app);

} // namespace sorvanta
