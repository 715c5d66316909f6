// A temporary folder, fixture files and an engine whose sink records every failure it reports.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/engine.h"

namespace sorvanta {

// A start or end time as the engine's entries store it, comparable and printable in gtest
// messages.
struct Time {
    std::int32_t min = 0, sec = 0;
    std::int16_t ms = 0;
    bool operator==(const Time &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const Time &t) {
    return os << t.min << ':' << t.sec << '.' << t.ms;
}

// Copies an entry's start or end fields into a Time so both compare in one expectation.
inline Time startOf(const Entry &e) {
    return {e.StartMin, e.StartSec, e.StartMs};
}
inline Time endOf(const Entry &e) {
    return {e.EndMin, e.EndSec, e.EndMs};
}

struct Expected {
    Time start, end;
    std::string text;
};

// A file's raw content and the entries a reader should produce from it.
struct ReadCase {
    std::string file;
    std::vector<Expected> entries;
};

// Checks entries 1 to the size of `want` and LineCount.
inline void expectEntries(const Engine &e, const std::vector<Expected> &want,
                          const std::string &where) {
    // Asserted first so the loop never reads entries past the count; entries are numbered from 1.
    ASSERT_EQ(e.LineCount, static_cast<int>(want.size())) << where;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Entry &got = e.Entries[i + 1];
        EXPECT_EQ(startOf(got), want[i].start) << where << ", entry " << i + 1;
        EXPECT_EQ(endOf(got), want[i].end) << where << ", entry " << i + 1;
        EXPECT_EQ(got.Text, want[i].text) << where << ", entry " << i + 1;
    }
}

class EngineFiles : public testing::Test {
protected:
    void SetUp() override {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep the folders of parallel runs and of different tests
        // apart. remove_all drops anything an interrupted run left behind.
        dir = std::filesystem::temp_directory_path() /
              ("sorvanta-engine-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
               "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The same settings before each test keep expectations independent of the engine's own
        // defaults.
        attach(engine);
        engine.ProgramFolder = dir;
        engine.LastLineMs = 5000;
        engine.FrameRate = 25;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void attach(Engine &e) {
        // Records the engine's Message each time it reports a failure. The lambda keeps a
        // reference to e, so e must outlive its use.
        e.ErrHandler = [this, &e] { reported.push_back(e.Message); };
    }

    static std::string bytes(const std::filesystem::path &p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::string fixture(const std::string &name) {
        return bytes(std::filesystem::path(SORVANTA_TEST_DATA) / name);
    }
    // Overwrites any earlier file of the same name, which the helpers below rely on by always
    // writing "in".
    std::filesystem::path put(const std::string &name, const std::string &content) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::size_t filesInDir() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir), {}));
    }

    using Reader = void (Engine::*)(const std::filesystem::path &);

    // Each file, read into a cleared table, gives the entries of its case, and no failure.
    void expectReads(Reader read, const std::vector<ReadCase> &cases) {
        for (const auto &c : cases) {
            // Cleared before each case so the entries and counts of the previous file cannot leak
            // into it.
            engine.clear();
            (engine.*read)(put("in", c.file));
            EXPECT_FALSE(engine.ConvertFailed) << c.file;
            expectEntries(engine, c.entries, testing::PrintToString(c.file));
        }
        // Checked once after all cases, so a failure reported by any case shows here.
        EXPECT_TRUE(reported.empty());
    }
    // Each file fails the read once through the sink with the message, and sets no count.
    void expectRejects(Reader read, const std::vector<std::string> &files,
                       const std::string &message) {
        for (const auto &file : files) {
            engine.clear();
            // Cleared per file so the single expected message must come from this read alone.
            reported.clear();
            (engine.*read)(put("in", file));
            EXPECT_TRUE(engine.ConvertFailed) << file;
            EXPECT_FALSE(engine.WriteFailed) << file;
            EXPECT_EQ(engine.LineCount, 0) << file;
            EXPECT_EQ(reported, std::vector<std::string>{message}) << file;
        }
    }

    // The order of one conversion in the conversion windows; the writer a member of the engine or
    // a function that takes it.
    template <class Read, class Write>
    void convert(Engine &e, const std::filesystem::path &source, Read read,
                 const std::filesystem::path &target, Write write) {
        e.clear();
        (e.*read)(source);
        // An ASSERT here returns only from this helper, and the calling test goes on. When
        // KeepOffset is set, the offset is applied before check10 and the write.
        ASSERT_FALSE(e.ConvertFailed) << e.Message;
        if (e.KeepOffset)
            e.doOffset(e.Offset);
        e.check10();
        // std::invoke lets write be a member function pointer or any callable taking the engine
        // and the target path.
        std::invoke(write, e, target);
        ASSERT_FALSE(e.WriteFailed) << e.Message;
    }

    std::filesystem::path dir;
    Engine engine;
    std::vector<std::string> reported;
};

// The five header fields, compared and shown together.
struct Header {
    std::string title, artist, album, editor, duration;
    bool operator==(const Header &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const Header &h) {
    return os << h.title << '|' << h.artist << '|' << h.album << '|' << h.editor << '|'
              << h.duration;
}

inline Header headerOf(const Engine &e) {
    return {e.Title, e.Artist, e.Album, e.Editor, e.Duration};
}

// Sets entries 1 to the size of `entries` and LineCount, as a reader would.
inline void fill(Engine &e, const std::vector<Expected> &entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        e.Entries[i + 1] = Entry{entries[i].start.min, entries[i].start.sec, entries[i].start.ms,
                                 entries[i].end.min,   entries[i].end.sec,   entries[i].end.ms,
                                 entries[i].text};
    // LineCount is set after entries 1 to the size are filled, matching the range expectEntries
    // reads.
    e.LineCount = static_cast<std::int16_t>(entries.size());
}

} // namespace sorvanta
