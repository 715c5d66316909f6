// A file is written whole or not at all: a program killed during a save leaves the old target and
// nothing beside it, and a link as the target keeps pointing at the file it names.
#include "engine/engine_files.h"
#include "engine/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sorvanta {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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
        const WriteResult result = writeTextFile(dir / c.written, "new\r\n", Codec());
        EXPECT_EQ(result, c.reaches ? WriteResult::Ok : WriteResult::Failed) << c.name;
        for (const auto &[name, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / name)) << c.name << ": " << name;
            EXPECT_EQ(fs::read_symlink(dir / name), to) << c.name << ": " << name;
        }
        if (c.reaches)
            EXPECT_EQ(bytes(dir / c.reaches), "new\r\n") << c.name;
        std::size_t files = 0;
        for (const auto &entry : fs::recursive_directory_iterator(dir))
            files += entry.symlink_status().type() == fs::file_type::regular ? 1 : 0;
        EXPECT_EQ(files, c.reaches ? 1u : 0u) << c.name;
    }
}

} // namespace
} // namespace sorvanta
