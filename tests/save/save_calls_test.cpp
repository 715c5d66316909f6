// What a save asks of the system, seen through the program's own definitions of the calls (the
// save's calls library): that its data reaches the disk before its rename and the folder after,
// that a failed sync fails it, and that where locks exclude nothing another save or program acting
// at any point never makes it report success for content that is not in the target, nor makes it
// take away a file it did not write.
#include "convert/frm_batch_con.h"
#include "convert/target_types.h"
#include "engine/save.h"
#include "makers/dictation_work_file.h"
#include "save/libc_calls.h"
#include "shell/frm_main.h"
#include "support/folder_names.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::Call;
using testing::LibcBehaviour;
using testing::LibcCall;
using testing::LibcScope;
using testing::namesIn;
using testing::readBytes;
using testing::recordedCalls;
using testing::writeBytes;

struct Inode {
    dev_t device = 0;
    ino_t inode = 0;
};

Inode inodeOf(const fs::path &path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

bool isFile(const LibcCall &call, Inode file) {
    return call.device == file.device && call.inode == file.inode;
}

class SaveCalls : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The steps of the recorded calls from `first` on that touch the saved file, now the target,
    // and its folder, in their order; writes one after another count as one.
    std::vector<std::string> stepsOnTarget(std::size_t first = 0) const {
        const Inode file = inodeOf(target), folder = inodeOf(dir);
        std::vector<std::string> steps;
        const auto add = [&](std::string step) {
            if (step == "write" && !steps.empty() && steps.back() == step)
                return;
            steps.push_back(std::move(step));
        };
        const std::vector<LibcCall> &calls = recordedCalls();
        for (std::size_t i = first; i < calls.size(); ++i) {
            const LibcCall &c = calls[i];
            if (c.folder && isFile(c, folder) && c.call == Call::Sync)
                add("sync folder");
            else if (!c.folder && isFile(c, file))
                add(c.call == Call::Write          ? "write"
                    : c.call == Call::Chmod        ? "chmod"
                    : c.call == Call::Sync         ? "sync"
                    : c.call == Call::DataSync     ? "data sync"
                    : c.call == Call::StartWriting ? "start writing"
                                                   : "?");
            else if (c.call == Call::Link && fs::path(c.to).parent_path() == dir)
                add("link");
            else if (c.call == Call::Rename && c.to == target.string())
                add((c.flags & RENAME_NOREPLACE) != 0 ? "rename without replacing" : "rename");
        }
        return steps;
    }

    fs::path dir = fs::temp_directory_path() / ("sorvanta-save-" + std::to_string(::getpid()));
    fs::path target = dir / "song.lrc";
};

// The new file's data, and its mode where it takes an old file's, are synced before the rename,
// and the folder after it. In a run whose new files' syncs wait for its end, a new file is
// renamed without replacing anything and synced with its folder when the run ends; a file that
// replaces another is synced before its rename all the same. A scratch file is never synced.
TEST_F(SaveCalls, DataReachesTheDiskThenTheRenameThenTheFolder) {
    // OfARunMeanwhile: another program makes the target while the save of a run writes.
    enum class Kind { Kept, OfARun, OfARunMeanwhile, Scratch };
    struct Case {
        const char *name;
        bool oldTarget;
        bool unnamedFiles;
        Kind kind;
        std::vector<std::string> commit;  // the steps of the commit
        std::vector<std::string> runEnds; // and of the syncs at the end of the run
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {"NewFile",
         false,
         true,
         Kind::Kept,
         {"write", "sync", "link", "rename", "sync folder"},
         none},
        {"ReplacingAFile",
         true,
         true,
         Kind::Kept,
         {"write", "chmod", "sync", "link", "rename", "sync folder"},
         none},
        {"ReplacingAFileWithoutUnnamedFiles",
         true,
         false,
         Kind::Kept,
         {"write", "chmod", "sync", "rename", "sync folder"},
         none},
        {"NewFileOfARun",
         false,
         true,
         Kind::OfARun,
         {"write", "start writing", "link", "rename without replacing"},
         {"sync", "sync folder"}},
        {"NewFileOfARunWithoutUnnamedFiles",
         false,
         false,
         Kind::OfARun,
         {"write", "start writing", "rename without replacing"},
         {"sync", "sync folder"}},
        {"ReplacingAFileInARun",
         true,
         true,
         Kind::OfARun,
         {"write", "chmod", "sync", "link", "rename", "sync folder"},
         none},
        {"NewFileOfARunWhoseTargetCameMeanwhile",
         false,
         true,
         Kind::OfARunMeanwhile,
         {"write", "start writing", "link", "rename without replacing", "sync", "rename",
          "sync folder"},
         none},
        {"ReplacingAScratchFile",
         true,
         true,
         Kind::Scratch,
         {"write", "chmod", "link", "rename"},
         none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.oldTarget)
            writeBytes(target, "old\r\n");
        LibcBehaviour behaviour;
        behaviour.record = true;
        behaviour.noUnnamedFiles = !c.unnamedFiles;
        if (c.kind == Kind::OfARunMeanwhile)
            behaviour.meanwhile = [&](const LibcCall &call, bool after) {
                if (call.call == Call::Write && !after && !fs::exists(target))
                    writeBytes(target, "theirs\r\n");
            };
        LibcScope scope(behaviour);
        DeferredSyncs run;
        {
            std::optional<TextFileWriter> file;
            if (c.kind == Kind::Scratch)
                file.emplace(target, Codec(), TextFileWriter::ScratchFile{});
            else
                file.emplace(target, Codec(), c.kind == Kind::Kept ? nullptr : &run);
            file->write("new\r\n");
            EXPECT_EQ(file->commit(), WriteResult::Ok);
        }
        EXPECT_EQ(stepsOnTarget(), c.commit);
        const std::size_t committed = recordedCalls().size();
        EXPECT_TRUE(run.syncAll().empty());
        EXPECT_EQ(stepsOnTarget(committed), c.runEnds);
        EXPECT_EQ(readBytes(target), "new\r\n");
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"song.lrc"});
    }
}

// A sync that fails is a failed save. Before the rename the old target stays and nothing is left
// beside it; after the rename the new file is in place, but the save is not reported as done. A
// filesystem that cannot sync (EINVAL, as some do for a folder) does not fail the save. In a run,
// a new file whose sync fails at the end is named among the failures.
TEST_F(SaveCalls, AFailedSyncIsAFailedSave) {
    struct Case {
        const char *name;
        bool folder; // the folder's sync fails, else the file's
        int error;
        bool oldTarget;
        bool deferred;
        bool saves;      // the commit succeeds
        bool runSyncs;   // and the run's syncs at its end
        const char *now; // what the target holds then; nullptr: nothing
    };
    const Case cases[] = {
        {"FileReplacing", false, EIO, true, false, false, true, "old\r\n"},
        {"FileNew", false, EIO, false, false, false, true, nullptr},
        {"FolderReplacing", true, EIO, true, false, false, true, "new\r\n"},
        {"FileReplacingInARun", false, EIO, true, true, false, true, "old\r\n"},
        {"FileNewInARun", false, EIO, false, true, true, false, "new\r\n"},
        {"FolderNewInARun", true, EIO, false, true, true, false, "new\r\n"},
        {"FileCannotSync", false, EINVAL, true, false, true, true, "new\r\n"},
        {"FolderCannotSync", true, EINVAL, true, false, true, true, "new\r\n"},
        {"FolderCannotSyncInARun", true, EINVAL, false, true, true, true, "new\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.oldTarget)
            writeBytes(target, "old\r\n");
        LibcBehaviour behaviour;
        behaviour.fault = [&](const LibcCall &call) {
            return call.call == Call::Sync && call.folder == c.folder ? c.error : 0;
        };
        LibcScope scope(behaviour);
        DeferredSyncs run;
        {
            TextFileWriter file(target, Codec(), c.deferred ? &run : nullptr);
            file.write("new\r\n");
            EXPECT_EQ(file.commit(), c.saves ? WriteResult::Ok : WriteResult::Failed);
        }
        EXPECT_EQ(run.syncAll(),
                  c.runSyncs ? std::vector<std::size_t>{} : std::vector<std::size_t>{0});
        if (c.now) {
            EXPECT_EQ(readBytes(target), c.now);
        }
        EXPECT_EQ(namesIn(dir),
                  c.now ? std::vector<std::string>{"song.lrc"} : std::vector<std::string>{});
    }
}

// Where locks are granted but exclude nothing, another save of the target, or another program,
// acts at a point of a save (before or after one of its calls). The save then succeeds only where
// the target holds its text right after, and every file that the other one made is still there
// (under its name or as the target): the save takes away no name that is no longer its own file's.
TEST_F(SaveCalls, ASaveNeverReportsSuccessForTextThatIsNotInTheTarget) {
    enum class Other {
        // Another save starts: it takes the save's piece away, if it has a name, and makes its
        // own under the name that is free then, where it writes its text.
        SaveStarts,
        // Another save runs whole.
        SaveRuns,
        // Another program renames a file of its own to the save's hidden name.
        ProgramTakesTheName,
    };
    struct Case {
        const char *name;
        Call call;
        bool after;
        Other other;
        // Whether the save succeeds, and the target's text right after it, where there is a
        // hidden name from the start and where the filesystem makes unnamed files.
        bool saves, savesUnnamed;
        const char *text, *textUnnamed;
    };
    const Case cases[] = {
        {"AnotherSaveStartsWhileItWrites", Call::Write, false, Other::SaveStarts, false, true,
         "old\r\n", "A\r\n"},
        {"AnotherSaveStartsAtItsSync", Call::Sync, false, Other::SaveStarts, false, true, "old\r\n",
         "A\r\n"},
        {"AnotherSaveStartsBetweenTheCheckAndTheRename", Call::Rename, false, Other::SaveStarts,
         false, false, "B\r\n", "old\r\n"},
        {"AnotherSaveRunsJustAfterTheRename", Call::Rename, true, Other::SaveRuns, false, false,
         "B\r\n", "B\r\n"},
        {"AProgramTakesTheNameBetweenTheCheckAndTheRename", Call::Rename, false,
         Other::ProgramTakesTheName, false, false, "theirs\r\n", "theirs\r\n"},
    };
    for (const bool unnamedFiles : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (unnamedFiles ? "WithUnnamedFiles" : ""));
            SetUp();
            writeBytes(target, "old\r\n");
            std::unique_ptr<TextFileWriter> other;
            std::string othersText;
            bool acted = false;
            LibcBehaviour behaviour;
            behaviour.locksAlwaysGranted = true;
            behaviour.noUnnamedFiles = !unnamedFiles;
            behaviour.meanwhile = [&](const LibcCall &call, bool after) {
                // The first of the calls on the save's own file, or on its names.
                if (acted || call.call != c.call || after != c.after ||
                    (call.call == Call::Sync && call.folder))
                    return;
                acted = true;
                if (c.other == Other::ProgramTakesTheName) {
                    const fs::path theirs = dir / "theirs";
                    writeBytes(theirs, othersText = "theirs\r\n");
                    ::rename(theirs.c_str(), call.from.c_str());
                    return;
                }
                other = std::make_unique<TextFileWriter>(target, Codec());
                other->write(othersText = "B\r\n");
                if (c.other == Other::SaveRuns) {
                    EXPECT_EQ(std::exchange(other, nullptr)->commit(), WriteResult::Ok);
                }
            };
            LibcScope scope(behaviour);
            TextFileWriter file(target, Codec());
            file.write("A\r\n");
            const WriteResult result = file.commit();
            const std::vector<std::string> names = namesIn(dir);
            const std::string text = readBytes(target);
            EXPECT_TRUE(acted);
            EXPECT_EQ(result, (unnamedFiles ? c.savesUnnamed : c.saves) ? WriteResult::Ok
                                                                        : WriteResult::Failed);
            EXPECT_EQ(text, unnamedFiles ? c.textUnnamed : c.text);
            EXPECT_TRUE(result != WriteResult::Ok || text == "A\r\n");
            // The other one's file is still there where it had a name: the target or its piece.
            const bool othersFileNamed = c.other != Other::SaveStarts || !unnamedFiles;
            if (othersFileNamed) {
                bool found = false;
                for (const std::string &name : names)
                    found = found || readBytes(dir / name) == othersText;
                EXPECT_TRUE(found) << "the other one's file was taken away";
            }
            // The other save, finished afterwards, succeeds only where its piece kept its name.
            if (other) {
                const WriteResult othersResult = other->commit();
                EXPECT_TRUE(othersResult != WriteResult::Ok || readBytes(target) == "B\r\n");
            }
        }
}

// A dictated block is the only record of its line until the run is saved: it reaches the disk
// before the window goes on, and one that doesn't is taken back whole, so that the window keeps the
// line to be finished again. The work file's name reaches the disk as it is made.
TEST_F(SaveCalls, ADictatedBlockReachesTheDiskOrIsTakenBack) {
    struct Case {
        const char *name;
        int syncError; // what the sync of the work file fails with; 0, it succeeds
        bool appended;
        const char *content;
    };
    const Case cases[] = {
        {"Synced", 0, true, "1\r\n2\r\n"},
        {"SyncFails", EIO, false, "1\r\n"},
        {"FilesystemCannotSync", EINVAL, true, "1\r\n2\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const fs::path path = dir / "srt.tmp";
        DictationWorkFile work(path.string());
        LibcBehaviour behaviour;
        behaviour.record = true;
        LibcScope scope(behaviour);
        ASSERT_TRUE(work.create());
        const Inode folder = inodeOf(dir);
        EXPECT_TRUE(std::any_of(recordedCalls().begin(), recordedCalls().end(),
                                [&](const LibcCall &call) {
                                    return call.call == Call::Sync && call.folder &&
                                           isFile(call, folder);
                                }))
            << "the work file's folder was not synced as it was made";
        ASSERT_TRUE(work.append("1\r\n"));
        {
            LibcBehaviour failing = behaviour;
            const Inode file = inodeOf(path);
            failing.fault = [&](const LibcCall &call) {
                return call.call == Call::Sync && isFile(call, file) ? c.syncError : 0;
            };
            LibcScope failingScope(failing);
            const std::size_t first = recordedCalls().size();
            EXPECT_EQ(work.append("2\r\n"), c.appended);
            std::vector<Call> onFile;
            for (std::size_t i = first; i < recordedCalls().size(); ++i)
                if (isFile(recordedCalls()[i], file))
                    onFile.push_back(recordedCalls()[i].call);
            EXPECT_EQ(onFile, (std::vector<Call>{Call::Write, Call::Sync}));
        }
        work.close();
        EXPECT_EQ(readBytes(path), c.content);
    }
}

// A batch run's new files are synced at its end, before it reports; a file whose sync fails then
// is a failed write in the log, and the run says that some files failed.
TEST(BatchRunSyncs, ANewFileWhoseSyncFailsAtTheEndIsLoggedAsAWriteFailure) {
    testing::TestApp app;
    writeBytes(app.folder() / "help.chm", "help");
    const fs::path songs = app.folder() / "songs";
    fs::create_directory(songs);
    std::vector<std::string> sources;
    for (const char *name : {"a.lrc", "b.lrc"}) {
        sources.push_back((songs / name).string());
        writeBytes(sources.back(), "[00:01.00]One\r\n[00:02.00]Two\r\n");
    }
    LibcBehaviour behaviour;
    behaviour.record = true;
    behaviour.fault = [&](const LibcCall &call) {
        return call.call == Call::Sync && isFile(call, inodeOf(songs / "b.srt")) ? EIO : 0;
    };
    LibcScope scope(behaviour);
    app.show<FrmMain>().CmdBatch.click();
    FrmBatchCon &w = *app.find<FrmBatchCon>();
    w.ListIn.dropFiles(sources);
    w.LblType[TargetSrt].click();
    w.TxtSavePath.setText(songs.string() + "/");
    app.expectMessage("Conversion completed with some files failing.", Icon::Information);
    w.CmdStart.click();

    const std::string log = readBytes(app.path(FrmBatchCon::LogFileName));
    EXPECT_EQ(log.substr(log.find("*/ \r\n\r\n") + 7),
              "When converting the file " + sources[1] +
                  " ,the following error occured:Error writing Target File. Conversion Failed!");
    // Both files were synced once, at the end, and not before their rename.
    std::size_t syncs = 0;
    for (const char *name : {"a.srt", "b.srt"}) {
        const Inode file = inodeOf(songs / name);
        std::size_t renamed = 0, synced = 0;
        for (std::size_t i = 0; i < recordedCalls().size(); ++i) {
            const LibcCall &c = recordedCalls()[i];
            if (c.call == Call::Rename && c.to == (songs / name).string())
                renamed = i;
            if (c.call == Call::Sync && isFile(c, file))
                synced = i, ++syncs;
        }
        EXPECT_LT(renamed, synced) << name;
    }
    EXPECT_EQ(syncs, 2u);
}

} // namespace
} // namespace sorvanta
