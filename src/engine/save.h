// Saving a text file whole or not at all: the new file is made beside its target and takes the
// target's place only once it is complete.
#pragma once

#include "engine/text.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sorvanta {

enum class WriteResult { Ok, CannotEncode, Failed };

// What a save came to. Where it failed for a reason the user can put right, `cause` says what it
// is, in words for the user; it is empty otherwise.
struct SaveOutcome {
    WriteResult result = WriteResult::Ok;
    std::string cause;

    bool ok() const { return result == WriteResult::Ok; }
    friend bool operator==(const SaveOutcome &outcome, WriteResult result) {
        return outcome.result == result;
    }
};

// A window's own message for a failed save, and after it, on a line of its own, the cause that
// the save gave, if it gave one.
std::string withFailureCause(std::string message, std::string_view cause);

// How many hidden names the pieces of one target may take: each save of the target that runs at
// once holds one, and so does each piece that a killed save left where nothing can take it away.
inline constexpr int PieceNames = 8;

// The hidden name beside the target under which a save's new file waits for its rename, of the
// target's name and the number `slot` (0 to PieceNames - 1): "." NAME ".part" slot. A `shortened`
// name, for a folder that takes no name that long, keeps the first 32 bytes of the name (whole
// characters) and puts "~" and a hash of the whole name after them.
std::string pieceName(std::string_view targetName, int slot, bool shortened);

// The extended attribute that marks a file as a piece of this program's saves. Every piece gets it
// before it has a name; a file with a piece's name but without the mark is never taken away.
inline constexpr const char *PieceMark = "user.sorvanta.piece";

// Brings what was written to an open file, or the entries of an open folder, to the disk; false
// when the disk fails it.
bool syncToDisk(int fd);
// Brings the folder's entries to the disk, so that a file made or renamed in it outlasts a crash.
bool syncFolder(const std::filesystem::path &folder);

class TextFileWriter;

// The syncs that a run of many saves (a batch conversion) puts off until its end. A save that
// makes a new file hands its sync over to this instead of syncing before its rename: one sync per
// file costs many times what the conversion of a small file costs, and the syncs at the end cost
// little together. A save that replaces a file syncs before its rename all the same, so that the
// file it replaces is never lost to a crash.
class DeferredSyncs {
public:
    DeferredSyncs() = default;
    // Files still waiting are synced all the same.
    ~DeferredSyncs();
    DeferredSyncs(const DeferredSyncs &) = delete;
    DeferredSyncs &operator=(const DeferredSyncs &) = delete;

    // How many files wait, counted from the last syncAll.
    std::size_t size() const { return files_.size(); }
    // Brings every file handed over to the disk, and then the folders that hold them. Gives the
    // places, in the order they were handed over from 0, of the files that could not be synced or
    // that their target's name no longer names; nothing waits afterwards.
    std::vector<std::size_t> syncAll();

private:
    friend class TextFileWriter;
    struct Saved {
        std::filesystem::path target;
        std::uint64_t device;
        std::uint64_t inode;
    };
    std::vector<Saved> files_;
};

// A file written in pieces that takes the target's place only once it is complete. It is written
// unnamed in the target's folder, so that a program killed meanwhile leaves no file behind, and is
// given a hidden name (pieceName) and renamed over the target when committed; a filesystem without
// unnamed files gets the hidden file beside the target from the start. From its making to its
// rename the writer holds a lock on that file, which tells every other save, in whatever process,
// namespace or machine, that the file is no leftover. The file reaches the disk before its rename
// and the folder after it, and the commit succeeds only when the target is then the writer's own
// file. A link as the target is followed, also to a file not there yet, so that the file it names
// is written and the link stays. Text whose bytes begin like a UTF-16 mark gets a UTF-8 mark in
// front, so that it reads back as it was written.
class TextFileWriter {
public:
    // A new file's sync waits in `newFileSyncs`, where given, until the run syncs them all.
    TextFileWriter(const std::filesystem::path &target, const Codec &codec,
                   DeferredSyncs *newFileSyncs = nullptr);
    // A file that only the run that writes it reads back (a work file of a reader or a tool, which
    // the next run writes anew): a crash loses nothing with it, and it is never synced.
    struct ScratchFile {};
    TextFileWriter(const std::filesystem::path &target, const Codec &codec, ScratchFile);
    // Without a commit, what was written goes and the target stays as it was.
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter &) = delete;
    TextFileWriter &operator=(const TextFileWriter &) = delete;

    // Whether nothing has failed so far: the new file is made, and what was written went in.
    bool good() const { return result_ == WriteResult::Ok; }
    // Encodes and writes the text; a failure is kept for the commit to report.
    void write(std::string_view text);
    // Puts the file in the target's place. CannotEncode: a character of the text has no form in
    // the file's character set; Failed: the file could not be made, written, synced or named, or
    // another file took its place.
    WriteResult commit();
    // Why the save failed, where the user can put it right (SaveOutcome::cause); empty otherwise.
    const std::string &failureCause() const { return cause_; }

private:
    friend SaveOutcome canReplace(const std::filesystem::path &target);

    // When the file is brought to the disk.
    enum class Sync { BeforeRename, AtRunEnd, Never };

    TextFileWriter(const std::filesystem::path &target, const Codec &codec,
                   DeferredSyncs *newFileSyncs, bool scratch);

    void open();
    // Gives the new file a free hidden name beside the target, unless it has one already; false
    // when none is free or the folder takes none.
    bool takeHiddenName();
    // Renames the named file over the target; a file whose sync waits for the end of the run is
    // synced now where the rename would replace a file (`sync` becomes BeforeRename).
    bool takeTargetsPlace(Sync &sync);
    // Takes away the hidden name, if it still names the writer's file, and closes the file.
    void discard();

    std::filesystem::path target_;
    Codec codec_;
    int fd_ = -1;
    // The hidden names that the target's pieces may take, and the one the new file has taken.
    std::vector<std::filesystem::path> pieces_;
    std::filesystem::path named_;
    bool targetExists_ = false;
    unsigned targetMode_ = 0;
    WriteResult result_ = WriteResult::Ok;
    std::string cause_;
    DeferredSyncs *newFileSyncs_ = nullptr;
    bool scratch_ = false;
    // Whether the file's first bytes are written; until then, fewer than two of them.
    bool begun_ = false;
    std::string head_;
};

// Whether a save could put a new file in the target's place now: the target may be replaced, and
// its folder takes the save's new file under the hidden name that the save would give it, which is
// made there and taken away again. Nothing is left.
SaveOutcome canReplace(const std::filesystem::path &target);

// Writes the text beside the target and renames it over the target only once it is complete, so
// that a failure leaves the old target as it was and no partial file behind. CannotEncode: a
// character of the text has no form in the file's character set; nothing is written.
SaveOutcome writeTextFile(const std::filesystem::path &path, std::string text, const Codec &codec);

} // namespace sorvanta
