#pragma once

#include "convert/conversion_options.h"
#include "convert/frm_smi_settings.h"
#include "convert/target_types.h"
#include "engine/engine.h"
#include "engine/save.h"
#include "platform/app.h"

#include <string>
#include <vector>

namespace sorvanta {

// Converts a list of files into one target type, each into the output folder under its own base
// name. A problem never stops a run: it becomes an entry of the batch error log, which is written
// to BatchConvert.log and opened in the desktop's text viewer at the end. The window closes after
// every run.
class FrmBatchCon : public Form {
public:
    FrmBatchCon();

    Label LblTypeTip;
    Label LblType[TargetTypeCount];
    Label LblListTip;
    ListBox ListIn;
    // Laid over ListIn during a run: the files still to do.
    ListBox ListInShow;
    Button CmdOpen;
    Button CmdRemove;
    Label LblOptionTip;
    Label LblSmiOptions;
    Label LblTipLastline;
    TextBox TxtLastline;
    Label LblTipFrame;
    TextBox TxtFrame;
    CheckBox ChkHeader;
    CheckBox ChkOffset;
    Label LblOutPath;
    TextBox TxtSavePath;
    Button CmdSaveBrowse;
    Label LblProgress;
    ProgressBar ProgressBar1;
    Button CmdStart;
    Button CmdExit;
    FileDialog CommonDialog1;

    static constexpr const char *LogFileName = "BatchConvert.log";

private:
    OptionControls options() { return {TxtLastline, TxtFrame, ChkHeader, ChkOffset}; }
    void load();
    // Stores the options and brings the main window back.
    void leave();
    void chooseTargetType(int index);
    void addSelectedFiles();
    void addDroppedFiles(const std::vector<std::string> &paths);
    void removeSelected();
    void dropOutputFolder(const std::vector<std::string> &paths);
    void chooseOutputFolder();

    void runBatch();
    // Converts one listed file into the folder; every problem becomes an entry.
    void convertListed(const std::string &source, const std::string &folder);
    // The batch log file, replaced.
    SaveOutcome writeBatchLog(const std::string &path);
    // The last steps of a run: the log and the final messages, then the window closes.
    void finishRun(int converted);
    // Opens the log in the desktop's text viewer; where none shows it, a message names the file.
    void showLog(const std::string &path);

    // The entry of a target that could not be written, for the source in hand.
    void reportWriteFailure();
    void addEntry(const std::string &entry);
    // The sink of the engine: an entry for the file in hand with the current message.
    void ErrHandler();
    // The current message in a message box; for the checks before a run.
    void ErrHandlerShow(const std::string &message);

    Engine engine_{EngineKind::Batch};
    SmiSettingsStyle smiStyle_{app()};
    int targetType_ = -1;
    bool targetChosen_ = false;
    std::string ext_;
    std::string source_;
    std::string target_;
    // Entries, each begun by a CR.
    std::string batchLog_;
    bool hasErrors_ = false;
    // A run is under way; a close asked for meanwhile ends it after the file in hand.
    bool running_ = false;
    bool stopAsked_ = false;
};

} // namespace sorvanta
