/*
 * Saves and restores a dictation checkpoint. saveCheckpoint() pauses the player, reads the step-2
 * work file and writes checkpointText() from the media path, line counter, position and that
 * file's text. loadCheckpoint() parses a checkpoint with readCheckpoint(), points the player and
 * step 2 at the saved state, and writes the work file back. While a restore runs, the status box
 * and the App-wide RestoreLink mark it so that checkpointBeingRestored() can report it; a scope
 * guard clears both on every way out.
 */
#include "makers/checkpoint.h"

#include "common/ini_file.h"
#include "common/same_file.h"
#include "engine/numbers.h"
#include "engine/save.h"
#include "engine/text.h"
#include "makers/frm_srt_make_2.h"
#include "makers/player_step.h"
#include "platform/app.h"

#include <cmath>
#include <vector>

namespace sorvanta {

namespace {

// The line that ends the header; the work file's text follows it.
constexpr std::string_view Marker = "# Subtitle Info";
constexpr const char *FormatMessage = "The format of the checkpoint file is undefined.";

// The main window's status box while a restore runs; null otherwise.
struct RestoreLink {
    // Reached through app.shared, so checkpointBeingRestored() sees the box that loadCheckpoint()
    // set.
    const TextBox *status = nullptr;
};

} // namespace

std::string checkpointText(std::string_view mediaPath, int lineCounter, double position,
                           std::string_view workFileText) {
    LineWriter out;
    // The kind line; readCheckpoint() accepts 1 or 2, and only kind 2 carries the lines below.
    out.line(" 2");
    out.line(mediaPath);
    // A reserved value, which readCheckpoint() skips.
    out.line(workFileNumber(0));
    out.line(workFileNumber(lineCounter));
    out.line(workFileNumber(position));
    // The empty line that readCheckpoint() expects before the marker.
    out.end();
    out.line(Marker);
    out.add(copiedLines(workFileText));
    return out.take();
}

std::optional<int> checkpointLineCounter(std::string_view text) {
    // A value that roundInt16() cannot hold, or a negative one, is refused.
    const std::optional<std::int16_t> counter = roundInt16(numericValue(text));
    if (!counter || *counter < 0)
        return std::nullopt;
    return *counter;
}

std::optional<Checkpoint> readCheckpoint(std::string_view text) {
    LineReader lines{std::string(text)};
    std::string_view line;
    if (!lines.next(line))
        return std::nullopt;
    const std::optional<double> kind = workFileNumberValue(line);
    const std::optional<std::int16_t> wholeKind = kind ? roundInt16(*kind) : std::nullopt;
    // The kind must round to 1 or 2; kind 1 ends parsing with no other fields.
    if (!wholeKind || (*wholeKind != 1 && *wholeKind != 2))
        return std::nullopt;
    Checkpoint checkpoint;
    checkpoint.kind = *wholeKind;
    if (checkpoint.kind == 1)
        return checkpoint;

    // Media path, reserved value, line counter, position, empty line, marker.
    std::vector<std::string> header;
    for (int i = 0; i < 6; ++i) {
        if (!lines.next(line))
            return std::nullopt;
        header.emplace_back(line);
    }
    // Only the marker and the counter are checked; the empty line and the position are taken as
    // they stand.
    if (header[5] != Marker || !checkpointLineCounter(header[2]))
        return std::nullopt;
    checkpoint.mediaPath = header[0];
    checkpoint.lineCounter = header[2];
    checkpoint.position = header[3];
    LineWriter workFile;
    while (lines.next(line)) {
        workFile.line(line);
        if (!line.empty())
            checkpoint.lastLine = line;
    }
    checkpoint.workFile = workFile.take();
    return checkpoint;
}

void saveCheckpoint(FrmSrtMake_2 &step2) {
    MediaPlayer &player = step2.MediaPlayer1;
    playerStep([&] { player.controls.pause(); });
    if (!step2.workFileCreated())
        return;
    step2.dlgCommonDialog1.title = "Please choose the location to save";
    step2.dlgCommonDialog1.filter = "Sorvanta Checkpoint Files (*.tkv)|*.tkv";
    const std::string name = step2.saveFile(step2.dlgCommonDialog1);
    if (name.empty())
        return;
    DictationWorkFile &workFile = step2.workFile();
    // Writing over the work file itself would take the whole dictation with it.
    if (sameFile(name, workFile.path())) {
        step2.msgBox("Target file cannot be the same as source file!", Icon::Exclamation);
        return;
    }
    // The work file is closed while it is read and reopened at once; a failed reopen is reported
    // only after the checkpoint is written.
    workFile.close();
    const std::optional<std::string> blocks = readTextFile(workFile.path(), Codec::forLocale());
    const bool reopened = workFile.reopen();
    if (!blocks) {
        step2.msgBox("Can't read the work file:\r" + workFile.path(), Icon::Exclamation);
        return;
    }
    const std::string text =
        checkpointText(player.URL(), step2.lineCounter(), positionOf(player), *blocks);
    if (const SaveOutcome saved = writeTextFile(name, text, Codec::forLocale()); !saved.ok()) {
        step2.msgBox(withFailureCause("Can't write the checkpoint file:\r" + name, saved.cause),
                     Icon::Exclamation);
        return;
    }
    if (!reopened)
        step2.msgBox("Can't write the work file:\r" + workFile.path(), Icon::Exclamation);
    step2.msgBox("Checkpoint file saved!", Icon::Information);
}

void loadCheckpoint(Form &mainWindow, TextBox &status, FileDialog &dialog) {
    dialog.title = "Open a checkpoint file";
    dialog.filter = "Sorvanta Checkpoint File (*.tkv)|*.tkv";
    const std::string name = mainWindow.openFile(dialog);
    if (name.empty())
        return;
    const std::optional<std::string> text = readTextFile(name, Codec::forLocale());
    const std::optional<Checkpoint> checkpoint = text ? readCheckpoint(*text) : std::nullopt;
    if (!checkpoint) {
        mainWindow.msgBox(FormatMessage, Icon::Exclamation);
        return;
    }
    // A valid kind 1 checkpoint is accepted but restores nothing.
    if (checkpoint->kind != 2)
        return;

    App &app = mainWindow.app();
    EventScope scope(&app);
    RestoreLink &link = app.shared<RestoreLink>();
    // While status reads "2" and link points at it, checkpointBeingRestored() returns true.
    status.setText("2");
    link.status = &status;
    struct Done {
        TextBox &status;
        RestoreLink &link;
        // Runs on every return below, including a failed work-file write, so the restore mark
        // never outlives this call.
        ~Done() {
            status.setText("none");
            link.status = nullptr;
        }
    } done{status, link};

    FrmSrtMake_2 &step2 = app.form<FrmSrtMake_2>();
    MediaPlayer &player = step2.MediaPlayer1;
    playerStep([&] { player.setURL(checkpoint->mediaPath); });
    playerStep([&] { player.controls.pause(); });
    // The counter goes in as its saved text, which only readCheckpoint() has checked.
    step2.TxtLrclineIn.setText(checkpoint->lineCounter);
    // A position too large to be finite ("1e999") would send the player to no time at all.
    const double position = numericValue(checkpoint->position);
    playerStep([&] { player.controls.setCurrentPosition(std::isfinite(position) ? position : 0); });

    const std::string workFile = programFilePath(app.services(), "srt.tmp");
    if (const SaveOutcome saved = writeTextFile(workFile, checkpoint->workFile, Codec::forLocale());
        !saved.ok()) {
        // Step 2 is discarded when its work file cannot be written, and the main window stays
        // shown.
        step2.discard();
        mainWindow.msgBox(withFailureCause("Can't write the work file:\r" + workFile, saved.cause),
                          Icon::Exclamation);
        return;
    }
    step2.TxtLoadFinish.setText("true");
    step2.show();
    playerStep([&] { player.controls.pause(); });
    mainWindow.hide();
    step2.msgBox("Load Completed!\rThe last line of the subtitle is:" + checkpoint->lastLine,
                 Icon::Information);
}

bool checkpointBeingRestored(App &app) {
    const TextBox *status = app.shared<RestoreLink>().status;
    return status && status->text() != "none";
}

} // namespace sorvanta
