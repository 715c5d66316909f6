// A file is written whole or not at all: a program killed during a save leaves the old target and
// nothing beside it, and a link as the target keeps pointing at the file it names.
#include "engine/engine_files.h"
#include "engine/save.h"
#include "support/folder_names.h"
#include "support/mode_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;
using testing::namesIn;

// The size of the largest file in the folder that the process has open; 0 when it has none.
std::uintmax_t openFileBytes(pid_t pid, const fs::path &folder) {
    std::uintmax_t largest = 0;
    std::error_code ignored;
    for (const auto &fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
        const fs::path file = fs::read_symlink(fd.path(), ignored);
        struct stat st {};
        if (file.string().starts_with(folder.string() + "/") && ::stat(fd.path().c_str(), &st) == 0)
            largest = std::max<std::uintmax_t>(largest, static_cast<std::uintmax_t>(st.st_size));
    }
    return largest;
}

struct KillCase {
    const char *name;
    bool oldTarget;
    // Written in pieces through the line writer, or in one write of the whole text.
    bool inPieces;
    // The child stops itself after this many pieces and is killed while stopped; 0: it is killed
    // as soon as the file it writes has grown, in the middle of a write.
    int stopAfter;
};

constexpr int Pieces = 256;
constexpr std::size_t PieceBytes = 256 << 10;

// Saves 64 MB into the target in a child process and kills the child before the save is
// complete: the folder then holds the old target, or nothing, and no other file.
TEST_F(EngineFiles, AProgramKilledDuringASaveLeavesOnlyTheOldTarget) {
    const KillCase cases[] = {
        {"NewTargetStoppedHalfWay", false, true, Pieces / 2},
        {"OldTargetStoppedHalfWay", true, true, Pieces / 2},
        {"OldTargetStoppedAtTheLastPiece", true, true, Pieces},
        {"OldTargetKilledInOneLargeWrite", true, false, 0},
        {"NewTargetKilledWhileWritingPieces", false, true, 0},
    };
    const fs::path target = dir / "song.lrc";
    for (const KillCase &c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.oldTarget)
            put("song.lrc", "old\r\n");
        const std::string piece(PieceBytes - 2, 'x');
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok;
            if (c.inPieces) {
                TextFileWriter file(target, Codec());
                LineWriter out(file);
                for (int i = 1; i <= Pieces; ++i) {
                    out.line(piece);
                    if (i == c.stopAfter)
                        ::raise(SIGSTOP);
                }
                ok = out.finish() == WriteResult::Ok;
            } else {
                std::string whole;
                for (int i = 0; i < Pieces; ++i)
                    whole += piece + "\r\n";
                ok = writeTextFile(target, std::move(whole), Codec()) == WriteResult::Ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        if (c.stopAfter > 0) {
            ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child) << c.name;
            ASSERT_TRUE(WIFSTOPPED(status)) << c.name;
            // Nothing of the unfinished file can be seen while it is being written.
            EXPECT_EQ(namesIn(dir), c.oldTarget ? std::vector<std::string>{"song.lrc"}
                                                : std::vector<std::string>{})
                << c.name;
        } else {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (openFileBytes(child, dir) == 0 && ::waitpid(child, &status, WNOHANG) == 0 &&
                   std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        if (c.oldTarget) {
            EXPECT_EQ(namesIn(dir), std::vector<std::string>{"song.lrc"}) << c.name;
            // A child that outran its killer saved all of it; anything else is the old target.
            const std::string kept = bytes(target);
            EXPECT_TRUE(kept == "old\r\n" || kept.size() == Pieces * PieceBytes) << c.name;
        } else if (!namesIn(dir).empty()) {
            EXPECT_EQ(namesIn(dir), std::vector<std::string>{"song.lrc"}) << c.name;
            EXPECT_EQ(fs::file_size(target), Pieces * PieceBytes) << c.name;
        }
    }

    // Not killed, the save is the new target and nothing else.
    put("song.lrc", "old\r\n");
    TextFileWriter file(target, Codec());
    LineWriter out(file);
    out.line("new");
    EXPECT_EQ(out.finish(), WriteResult::Ok);
    EXPECT_EQ(bytes(target), "new\r\n");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"song.lrc"});
}

// A save that is given up, by a failure or before its commit, leaves the target as it was.
TEST_F(EngineFiles, AnUnfinishedSaveLeavesTheTargetAsItWas) {
    const fs::path target = put("song.lrc", "old\r\n");
    {
        TextFileWriter file(target, Codec());
        file.write("new\r\n");
    }
    EXPECT_EQ(bytes(target), "old\r\n");
    // A character with no form in the character set, after pieces that had one.
    TextFileWriter file(target, Codec("ISO-8859-1"));
    LineWriter out(file);
    for (int i = 0; i < 10000; ++i)
        out.line("caf\xC3\xA9 line long enough to fill more than one piece of the writer");
    out.line("\xE2\x91\xA9");
    EXPECT_EQ(out.finish(), WriteResult::CannotEncode);
    EXPECT_EQ(bytes(target), "old\r\n");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"song.lrc"});
}

struct LinkCase {
    const char *name;
    // Links as name and what it points at, made in this order; folders to make first.
    std::vector<std::pair<std::string, std::string>> links;
    std::vector<std::string> folders;
    const char *written; // the link written to
    const char *reaches; // the file that then holds the text; nullptr: the write fails
};

TEST_F(EngineFiles, ALinkAsTheTargetIsFollowedToTheFileItNames) {
    const LinkCase cases[] = {
        {"ToAFileNotThereYet", {{"link.lrc", "real.lrc"}}, {}, "link.lrc", "real.lrc"},
        {"IntoAFolder", {{"link.lrc", "sub/real.lrc"}}, {"sub"}, "link.lrc", "sub/real.lrc"},
        {"OutOfAFolder", {{"sub/link.lrc", "../real.lrc"}}, {"sub"}, "sub/link.lrc", "real.lrc"},
        {"ThroughAChain",
         {{"c.lrc", "real.lrc"}, {"b.lrc", "c.lrc"}, {"a.lrc", "b.lrc"}},
         {},
         "a.lrc",
         "real.lrc"},
        {"InALoop", {{"a.lrc", "b.lrc"}, {"b.lrc", "a.lrc"}}, {}, "a.lrc", nullptr},
        {"IntoAMissingFolder", {{"link.lrc", "gone/real.lrc"}}, {}, "link.lrc", nullptr},
    };
    for (const LinkCase &c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const std::string &folder : c.folders)
            fs::create_directories(dir / folder);
        for (const auto &[name, to] : c.links)
            fs::create_symlink(to, dir / name);
        const WriteResult result = writeTextFile(dir / c.written, "new\r\n", Codec()).result;
        EXPECT_EQ(result, c.reaches ? WriteResult::Ok : WriteResult::Failed) << c.name;
        for (const auto &[name, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / name)) << c.name << ": " << name;
            EXPECT_EQ(fs::read_symlink(dir / name), to) << c.name << ": " << name;
        }
        if (c.reaches) {
            EXPECT_EQ(bytes(dir / c.reaches), "new\r\n") << c.name;
        }
        std::size_t files = 0;
        for (const auto &entry : fs::recursive_directory_iterator(dir))
            files += entry.symlink_status().type() == fs::file_type::regular ? 1 : 0;
        EXPECT_EQ(files, c.reaches ? 1u : 0u) << c.name;
    }
}

#if defined(__x86_64__)
constexpr std::uint32_t ThisArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t ThisArch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t ThisArch = 0;
#endif

// What the kernel does to this process's calls from now on, as a filesystem or a kill would.
enum class Fault {
    // The filesystem takes no unnamed file (vfat, exfat, many network shares): opening one fails
    // as it fails there.
    NoUnnamedFiles,
    // The process is killed when it renames a file, the last step of a save.
    KilledAtTheRename,
    // The filesystem offers no locks (a network share mounted without them): taking one fails.
    NoLocks,
    // The filesystem keeps no extended attributes of users (vfat, exfat, many network shares).
    NoMarks,
};

// Installs the fault in the calling process, which must hold no other thread; false when the
// kernel offers no filter.
bool inject(Fault fault) {
    constexpr auto Field = [](std::size_t offset) {
        const sock_filter load =
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(offset));
        return load;
    };
    // The low half of a call's argument.
    constexpr auto Argument = [](int i) {
        return offsetof(seccomp_data, args) + 8 * static_cast<std::size_t>(i) +
               (std::endian::native == std::endian::little ? 0 : 4);
    };
    std::vector<sock_filter> program = {
        Field(offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ThisArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // Each call: if it is this call (and its argument holds the flag, or is the value), the
    // fault's answer.
    enum class Match { AnyArguments, Flag, Value };
    const auto onCall = [&](long call, Match match, int argument, std::uint32_t bits,
                            std::uint32_t answer) {
        program.push_back(Field(offsetof(seccomp_data, nr)));
        if (match == Match::AnyArguments) {
            program.push_back(
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
        } else {
            program.push_back(
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 3));
            program.push_back(Field(Argument(argument)));
            const std::uint16_t test = match == Match::Flag ? BPF_JSET : BPF_JEQ;
            program.push_back(BPF_JUMP(BPF_JMP | test | BPF_K, bits, 0, 1));
        }
        program.push_back(BPF_STMT(BPF_RET | BPF_K, answer));
    };
    if (fault == Fault::NoUnnamedFiles) {
        const std::uint32_t unsupported = SECCOMP_RET_ERRNO | EOPNOTSUPP;
        // The flag without the folder flag that comes with it.
        constexpr std::uint32_t Unnamed = O_TMPFILE & ~O_DIRECTORY;
        onCall(SYS_openat, Match::Flag, 2, Unnamed, unsupported);
#ifdef SYS_open
        onCall(SYS_open, Match::Flag, 1, Unnamed, unsupported);
#endif
    } else if (fault == Fault::KilledAtTheRename) {
        onCall(SYS_renameat, Match::AnyArguments, 0, 0, SECCOMP_RET_KILL_PROCESS);
        onCall(SYS_renameat2, Match::AnyArguments, 0, 0, SECCOMP_RET_KILL_PROCESS);
#ifdef SYS_rename
        onCall(SYS_rename, Match::AnyArguments, 0, 0, SECCOMP_RET_KILL_PROCESS);
#endif
    } else if (fault == Fault::NoLocks) {
        onCall(SYS_fcntl, Match::Value, 1, F_OFD_SETLK, SECCOMP_RET_ERRNO | ENOLCK);
    } else {
        for (const long call : {SYS_fsetxattr, SYS_fgetxattr, SYS_setxattr, SYS_getxattr,
                                SYS_lsetxattr, SYS_lgetxattr})
            onCall(call, Match::AnyArguments, 0, 0, SECCOMP_RET_ERRNO | ENOTSUP);
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ThisArch != 0 && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Runs the work in a child process under the faults; its exit status: 0 when the work gave true.
pid_t startChild(const std::vector<Fault> &faults, const std::function<bool()> &work) {
    const pid_t child = ::fork();
    if (child == 0) {
        for (Fault fault : faults)
            if (!inject(fault))
                ::_exit(2);
        ::_exit(work() ? 0 : 1);
    }
    return child;
}

int exitStatus(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The work of a child under the faults, run to its end.
int runChild(const std::vector<Fault> &faults, const std::function<bool()> &work) {
    return exitStatus(startChild(faults, work));
}

// The same status of work that needs no fault, run in this process.
int runUnder(const std::vector<Fault> &faults, const std::function<bool()> &work) {
    return faults.empty() ? (work() ? 0 : 1) : runChild(faults, work);
}

// Saves a new text over the target; false when the save fails.
bool saveNew(const fs::path &target) {
    return writeTextFile(target, "new\r\n", Codec()) == WriteResult::Ok;
}

// Where the filesystem takes no unnamed files, a save makes its hidden piece from the start.
std::vector<Fault> faultsWhere(bool unnamedFiles) {
    return unnamedFiles ? std::vector<Fault>{} : std::vector<Fault>{Fault::NoUnnamedFiles};
}

// Takes the lock of an open file as a save takes its piece's.
bool lockOf(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Another process that holds the lock of a file, as a running save holds its piece's, until this
// is destroyed.
class LockHolder {
public:
    explicit LockHolder(const fs::path &file) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
            const char answer = fd >= 0 && lockOf(fd) ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) == 1)
                ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char answer = 'n';
        held_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// Pieces that a save left beside its target when it was killed before its rename go with the next
// save of that target, once no process holds their lock; a piece of a process that still runs is a
// save in progress and stays, and so do the pieces of other targets.
TEST_F(EngineFiles, ASaveTakesAwayThePiecesThatKilledSavesOfItsTargetLeft) {
    if (ThisArch == 0)
        GTEST_SKIP() << "no call filter for this processor";
    enum class End { KilledAtTheRename, KilledHalfWay, StillRunning };
    struct Case {
        const char *name;
        bool unnamedFiles; // the filesystem of the save that is stopped takes unnamed files
        End end;
        bool laterUnnamedFiles; // the same for the save that follows
        std::uintmax_t pieceBytes;
    };
    // Lines of the size that the writer passes on to the file as soon as each is complete.
    constexpr int Lines = 4;
    constexpr std::size_t LineBytes = 1 << 20;
    const Case cases[] = {
        {"KilledAtTheRename", true, End::KilledAtTheRename, true, Lines * LineBytes},
        {"KilledAtTheRenameWithoutUnnamedFiles", false, End::KilledAtTheRename, false,
         Lines * LineBytes},
        {"KilledHalfWayWithoutUnnamedFiles", false, End::KilledHalfWay, true,
         Lines / 2 * LineBytes},
        {"StillRunningWithoutUnnamedFiles", false, End::StillRunning, false, Lines / 2 * LineBytes},
    };
    const fs::path target = dir / "song.lrc";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        put("song.lrc", "old\r\n");
        std::vector<Fault> faults;
        if (!c.unnamedFiles)
            faults.push_back(Fault::NoUnnamedFiles);
        if (c.end == End::KilledAtTheRename)
            faults.push_back(Fault::KilledAtTheRename);
        const pid_t child = startChild(faults, [&] {
            TextFileWriter file(target, Codec());
            LineWriter out(file);
            for (int i = 1; i <= Lines; ++i) {
                out.line(std::string(LineBytes - 2, 'x'));
                if (i == Lines / 2 && c.end != End::KilledAtTheRename)
                    ::raise(SIGSTOP);
            }
            return out.finish() == WriteResult::Ok;
        });
        ASSERT_GT(child, 0);
        int status = 0;
        if (c.end == End::KilledAtTheRename) {
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS);
        } else {
            ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
            ASSERT_TRUE(WIFSTOPPED(status));
            if (c.end == End::KilledHalfWay) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
            }
        }
        // The piece that was left, and one of another target.
        const std::string piece = ".song.lrc.part0";
        ASSERT_EQ(namesIn(dir), (std::vector<std::string>{piece, "song.lrc"}));
        ASSERT_EQ(fs::file_size(dir / piece), c.pieceBytes);
        const std::string otherPiece = ".other.lrc.part0";
        put(otherPiece, "other\r\n");

        const auto save = [&] { return saveNew(target); };
        if (c.laterUnnamedFiles)
            EXPECT_TRUE(save());
        else
            EXPECT_EQ(runChild({Fault::NoUnnamedFiles}, save), 0);
        EXPECT_EQ(bytes(target), "new\r\n");
        if (c.end == End::StillRunning) {
            EXPECT_EQ(namesIn(dir), (std::vector<std::string>{otherPiece, piece, "song.lrc"}));
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(save());
        }
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{otherPiece, "song.lrc"}));
        EXPECT_EQ(bytes(dir / otherPiece), "other\r\n");
    }
}

// Proving that a save could replace the target makes the save's new file and takes it away again,
// on a filesystem without unnamed files too, where that file is a hidden piece beside the target.
TEST_F(EngineFiles, ProvingATargetLeavesNothingBehind) {
    if (ThisArch == 0)
        GTEST_SKIP() << "no call filter for this processor";
    testing::ModeBitsBind modeBits;
    struct Case {
        const char *name;
        const char *target;
        bool proved;
    };
    fs::create_directories(dir / "locked");
    put("locked/song.lrc", "old\r\n");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_directories(dir / "open");
    put("open/song.lrc", "old\r\n");
    ASSERT_EQ(::mkfifo((dir / "open" / "fifo.lrc").c_str(), 0600), 0);
    const Case cases[] = {
        {"ANewName", "open/new.lrc", true},
        {"AnExistingTarget", "open/song.lrc", true},
        {"AFifo", "open/fifo.lrc", false},
        {"AFolder", "open", false},
        {"AWritableFileInAReadOnlyFolder", "locked/song.lrc", false},
        {"ANewNameInAReadOnlyFolder", "locked/new.lrc", false},
    };
    for (bool unnamedFiles : {true, false})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (unnamedFiles ? "" : "WithoutUnnamedFiles"));
            const auto prove = [&] { return canReplace(dir / c.target).ok(); };
            if (unnamedFiles)
                EXPECT_EQ(prove(), c.proved);
            else
                EXPECT_EQ(runChild({Fault::NoUnnamedFiles}, prove), c.proved ? 0 : 1);
            EXPECT_EQ(namesIn(dir / "open"), (std::vector<std::string>{"fifo.lrc", "song.lrc"}));
            EXPECT_EQ(namesIn(dir / "locked"), std::vector<std::string>{"song.lrc"});
            EXPECT_EQ(bytes(dir / "open" / "song.lrc"), "old\r\n");
        }
    fs::permissions(dir / "locked", fs::perms::owner_all);
}

// The hidden name of a piece is the target's own name, or where the folder takes no name that long
// its first whole characters up to 32 bytes and a hash of all of it, which every process on every
// machine forms alike.
TEST(HiddenNames, AreTheTargetsNameOrItsFirstBytesAndAHash) {
    const std::string song = "\xE6\xAD\x8C"; // 歌, three bytes
    std::string songs;
    for (int i = 0; i < 81; ++i)
        songs += song;
    struct Case {
        std::string target;
        int slot;
        bool shortened;
        std::string hidden;
    };
    const Case cases[] = {
        {"song.lrc", 0, false, ".song.lrc.part0"},
        {"song.lrc", 7, false, ".song.lrc.part7"},
        {"song.lrc", 3, true, ".song.lrc~70c92b311b46c02d.part3"},
        {std::string(250, 'a'), 0, true, "." + std::string(32, 'a') + "~924785600b73a84f.part0"},
        // Ten characters are 30 bytes; the eleventh would end past 32.
        {songs + ".srt", 1, true, "." + songs.substr(0, 30) + "~8b6316f17a2a664d.part1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pieceName(c.target, c.slot, c.shortened), c.hidden) << c.target;
}

// Gives the file the mark that every piece of a save gets; false where its filesystem keeps none.
bool markAsPiece(const fs::path &file) {
    return ::setxattr(file.c_str(), PieceMark, "1", 1, 0) == 0;
}

// A piece beside the target stays while its lock is held: by a save of another process, or by
// another save of this one. One whose lock is free was left by a killed save, whichever process
// made it, and goes with the next save. Where the filesystem offers no locks, nothing tells the two
// apart and the piece stays; so does a file without the mark of a piece, such as the user's own
// notes under a piece's name, and any file where the filesystem keeps no marks. The save itself
// succeeds each time, under the next hidden name where the first stays taken, and once more after.
TEST_F(EngineFiles, APieceStaysWhileItsLockIsHeldAndGoesOnceItIsFree) {
    if (ThisArch == 0)
        GTEST_SKIP() << "no call filter for this processor";
    if (!markAsPiece(put("marked", "")))
        GTEST_SKIP() << "the folder's filesystem keeps no extended attributes";
    enum class Holder { AnotherProcess, AnotherSaveOfThisProcess, Nobody };
    struct Case {
        const char *name;
        Holder holder;
        bool marked; // the file bears the mark of a piece
        bool locks;  // the filesystem offers locks
        bool marks;  // the filesystem keeps marks
        bool stays;
    };
    const Case cases[] = {
        {"HeldByAnotherProcess", Holder::AnotherProcess, true, true, true, true},
        {"HeldByAnotherSaveOfThisProcess", Holder::AnotherSaveOfThisProcess, true, true, true,
         true},
        {"LeftByThisProcess", Holder::Nobody, true, true, true, false},
        {"LeftWhereTheFilesystemOffersNoLocks", Holder::Nobody, true, false, true, true},
        {"LeftWhereTheFilesystemKeepsNoMarks", Holder::Nobody, true, true, false, true},
        {"TheUsersOwnFile", Holder::Nobody, false, true, true, true},
        {"TheUsersOwnFileWhereTheFilesystemOffersNoLocks", Holder::Nobody, false, false, true,
         true},
    };
    const fs::path target = dir / "song.lrc";
    const std::string piece = ".song.lrc.part0";
    for (bool unnamedFiles : {true, false})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (unnamedFiles ? "" : "WithoutUnnamedFiles"));
            fs::remove_all(dir);
            fs::create_directories(dir);
            put("song.lrc", "old\r\n");
            put(piece, "left\r\n");
            if (c.marked) {
                ASSERT_TRUE(markAsPiece(dir / piece));
            }
            std::optional<LockHolder> otherProcess;
            int ownFile = -1;
            if (c.holder == Holder::AnotherProcess) {
                otherProcess.emplace(dir / piece);
                ASSERT_TRUE(otherProcess->held());
            } else if (c.holder == Holder::AnotherSaveOfThisProcess) {
                ownFile = ::open((dir / piece).c_str(), O_WRONLY | O_CLOEXEC);
                ASSERT_TRUE(ownFile >= 0 && lockOf(ownFile));
            }
            std::vector<Fault> faults = faultsWhere(unnamedFiles);
            if (!c.locks)
                faults.push_back(Fault::NoLocks);
            if (!c.marks)
                faults.push_back(Fault::NoMarks);
            EXPECT_EQ(runUnder(faults, [&] { return saveNew(target); }), 0);
            EXPECT_EQ(bytes(target), "new\r\n");
            EXPECT_EQ(
                runUnder(faults, [&] { return writeTextFile(target, "newer\r\n", Codec()).ok(); }),
                0);
            EXPECT_EQ(bytes(target), "newer\r\n");
            if (c.stays) {
                EXPECT_EQ(namesIn(dir), (std::vector<std::string>{piece, "song.lrc"}));
                EXPECT_EQ(bytes(dir / piece), "left\r\n");
            } else {
                EXPECT_EQ(namesIn(dir), std::vector<std::string>{"song.lrc"});
            }
            if (ownFile >= 0)
                ::close(ownFile);
        }
}

// Where hidden names of the target are taken, by running saves or by what no save may take away
// (a folder, a file of the user's), a save and a proof take the next free one. With every one
// taken they fail, the target stays as it was, and the failure says why: it names a file that no
// running save holds, for the user to delete, or says that running saves hold them all.
TEST_F(EngineFiles, ASaveTakesTheNextHiddenNameWhereOneIsTaken) {
    if (ThisArch == 0)
        GTEST_SKIP() << "no call filter for this processor";
    struct Case {
        const char *name;
        int held;         // the first names held by running saves
        bool folderAfter; // the name after those is a folder
        int usersFiles;   // the names after those are files of the user's
        bool saves;
        // The file that the failure names; none: running saves hold every name.
        std::optional<int> named;
    };
    const Case cases[] = {
        {"TheFirstHeld", 1, false, 0, true, {}},
        {"AFolderUnderTheFirst", 0, true, 0, true, {}},
        {"AllButTheLastTaken", PieceNames - 2, true, 0, true, {}},
        {"AllHeld", PieceNames, false, 0, false, {}},
        {"AllTheUsersFiles", 0, false, PieceNames, false, 0},
        {"HeldAndTheUsersFiles", 3, false, PieceNames - 3, false, 3},
        {"HeldAndAFolder", PieceNames - 1, true, 0, false, PieceNames - 1},
    };
    const fs::path target = dir / "song.lrc";
    const auto expectedCause = [&](const std::optional<int> named) -> std::string {
        if (!named)
            return "All eight hidden names that a save of this file gives its new file are taken "
                   "by other saves of it that are still running. Save again once they have "
                   "finished.";
        return "All eight hidden names that a save of this file gives its new file are taken. "
               "Delete this file, which an earlier save left or another program made, and save "
               "again:\r" +
               (dir / pieceName("song.lrc", *named, false)).string();
    };
    for (bool unnamedFiles : {true, false})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (unnamedFiles ? "" : "WithoutUnnamedFiles"));
            fs::remove_all(dir);
            fs::create_directories(dir);
            put("song.lrc", "old\r\n");
            std::vector<std::unique_ptr<LockHolder>> saves;
            for (int slot = 0; slot < c.held; ++slot) {
                const fs::path piece = put(pieceName("song.lrc", slot, false), "running\r\n");
                saves.push_back(std::make_unique<LockHolder>(piece));
                ASSERT_TRUE(saves.back()->held());
            }
            if (c.folderAfter)
                fs::create_directory(dir / pieceName("song.lrc", c.held, false));
            for (int slot = c.held; slot < c.held + c.usersFiles; ++slot)
                put(pieceName("song.lrc", slot, false), "notes\r\n");
            const std::vector<std::string> before = namesIn(dir);
            const std::vector<Fault> faults = faultsWhere(unnamedFiles);
            // Succeeds, or fails with the cause, each in a process of the faults.
            const std::string cause = c.saves ? std::string() : expectedCause(c.named);
            EXPECT_EQ(runUnder(faults,
                               [&] {
                                   const SaveOutcome proof = canReplace(target);
                                   return proof.ok() == c.saves && proof.cause == cause;
                               }),
                      0);
            EXPECT_EQ(namesIn(dir), before);
            EXPECT_EQ(runUnder(faults,
                               [&] {
                                   const SaveOutcome saved =
                                       writeTextFile(target, "new\r\n", Codec());
                                   return saved.ok() == c.saves && saved.cause == cause;
                               }),
                      0);
            EXPECT_EQ(bytes(target), c.saves ? "new\r\n" : "old\r\n");
            EXPECT_EQ(namesIn(dir), before);
            for (int slot = c.held; slot < c.held + c.usersFiles; ++slot)
                EXPECT_EQ(bytes(dir / pieceName("song.lrc", slot, false)), "notes\r\n");
        }
}

// Every name that the folder's filesystem takes saves and proves, however long: a hidden name that
// would be longer than the filesystem takes is shortened. A name longer than the filesystem takes
// fails the proof and the save, and leaves nothing.
TEST_F(EngineFiles, ANameAsLongAsTheFilesystemTakesSaves) {
    if (ThisArch == 0)
        GTEST_SKIP() << "no call filter for this processor";
    const long longest = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    std::string songs;
    for (int i = 0; i < 81; ++i)
        songs += "\xE6\xAD\x8C"; // 歌
    const std::string names[] = {
        std::string(246, 'a') + ".lrc",
        std::string(251, 'b') + ".srt",
        songs + ".srt", // 247 bytes
        std::string(252, 'c') + ".lrc",
    };
    for (bool unnamedFiles : {true, false})
        for (const std::string &name : names) {
            SCOPED_TRACE(std::to_string(name.size()) + " bytes" +
                         (unnamedFiles ? "" : " without unnamed files"));
            fs::remove_all(dir);
            fs::create_directories(dir);
            const bool taken = longest < 0 || static_cast<long>(name.size()) <= longest;
            const std::vector<Fault> faults = faultsWhere(unnamedFiles);
            const auto save = [&](const char *text) {
                return runUnder(faults, [&] {
                    return writeTextFile(dir / name, text, Codec()) == WriteResult::Ok;
                });
            };
            EXPECT_EQ(runUnder(faults, [&] { return canReplace(dir / name).ok(); }), taken ? 0 : 1);
            EXPECT_TRUE(namesIn(dir).empty());
            EXPECT_EQ(save("new\r\n"), taken ? 0 : 1);
            if (!taken) {
                EXPECT_TRUE(namesIn(dir).empty());
                continue;
            }
            EXPECT_EQ(save("newer\r\n"), 0);
            EXPECT_EQ(namesIn(dir), std::vector<std::string>{name});
            EXPECT_EQ(bytes(dir / name), "newer\r\n");
        }
}

} // namespace
} // namespace sorvanta
