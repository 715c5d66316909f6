/*
 * Table-driven tests for PlaybackClock, which works out the playing position from the core's
 * occasional readings, the player's play, pause, seek and rate orders, and the time passed in with
 * each call. Each Case is a list of Steps stamped in milliseconds; the test replays them in order
 * on a fresh clock, turns each kind into one call, and checks seeks sent, positions and flags
 * where a step expects them. A Play step completes the baseline handshake at once:
 * setPaused(false) must make baselineDue() true, then baselineAsked() is called. A Restarted step
 * asks for a baseline only when one is due. Case names become test names with all but letters and
 * digits dropped.
 */
#include "platform/playback_clock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sorvanta {
namespace {

using namespace std::chrono_literals;

// One thing that happens to the clock, at a moment in milliseconds after the start of the case:
// what the core tells, what the player orders, or a look at the clock and what it should read.
struct Step {
    enum Kind {
        Loaded,       // the core has loaded the file; `value`: the seek it is to make now, or -1
        Duration,     // the file's length
        Reading,      // the core reads `value`
        NoReading,    // the core has no position
        Play,         // the player plays on, then asks for the baseline
        Pause,        //
        Seek,         // `value`: target; `expect`: what the core is sent, -1 for nothing
        Taken,        // the core took the last seek
        Refused,      // the core refused it
        Restarted,    // the core made ready to play from where it stands
        Baseline,     // the core's answer to the baseline question
        NoBaseline,   // the baseline question answered without a position
        Rate,         //
        EndReached,   // the player stops the core at 0 (pause, seek 0) and marks the end
        Read,         // `expect`: the position
        Moved,        // `expect`: 1 when the core's reading has moved on, else 0
        WantsReading, // `expect`: 1 when a fresh reading is wanted, else 0
        AtEnd,        // `expect`: 1 when played to the end, else 0
    };
    // Milliseconds after the case's fixed start.
    int atMs;
    Kind kind;
    // The input of the kind: a reading, target, length, rate or baseline; for Loaded, the seek
    // that fileLoaded should send back, -1 for none.
    double value = 0;
    // What a check step expects; for Moved, WantsReading and AtEnd any nonzero means true.
    double expect = 0;
};

struct Case {
    const char *name;
    std::vector<Step> steps;
};

// A file of a minute that the core has loaded and plays from 0, where the clock has taken up the
// core's first reading.
std::vector<Step> playingFromZero(std::vector<Step> more) {
    // Loaded with -1 expects no pending seek from fileLoaded; the baseline and first reading are
    // both 0.
    std::vector<Step> steps = {{0, Step::Loaded, -1},
                               {0, Step::Duration, 60},
                               {0, Step::Play},
                               {0, Step::Baseline, 0},
                               {0, Step::Reading, 0}};
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

const Case kCases[] = {
    {"runs on from each reading at the rate, at most a second ahead of it",
     playingFromZero({{0, Step::Read, 0, 0},
                      {0, Step::Reading, 0.02},
                      {0, Step::Read, 0, 0.02},
                      {250, Step::Read, 0, 0.27},
                      {900, Step::Read, 0, 0.92},
                      {1500, Step::Read, 0, 1.02},
                      {1600, Step::Reading, 1.6},
                      {1600, Step::Read, 0, 1.6},
                      {1600, Step::Rate, 2},
                      {1700, Step::Read, 0, 1.8}})},
    {"never goes back while it plays on, however the readings step",
     playingFromZero({{0, Step::Reading, 1.0},
                      {300, Step::Read, 0, 1.3},
                      {300, Step::Reading, 1.2},
                      {300, Step::Read, 0, 1.3},
                      {400, Step::Read, 0, 1.3},
                      {500, Step::Read, 0, 1.4}})},
    {"a reading below 0, before a sound server lets the first sound be heard, reads as 0",
     {{0, Step::Loaded, -1},
      {0, Step::Play},
      {0, Step::Baseline, -0.05},
      {100, Step::Reading, -0.02},
      {100, Step::Read, 0, 0},
      {200, Step::Read, 0, 0},
      {200, Step::Moved, 0, 0},
      {250, Step::Reading, 0.03},
      {250, Step::Read, 0, 0.03},
      {300, Step::Read, 0, 0.08}}},
    {"never past the file's length",
     playingFromZero({{0, Step::Reading, 59.8}, {500, Step::Read, 0, 60}})},
    {"holds at a seek's target until the core took it, played from there and moved on",
     playingFromZero({{100, Step::Reading, 5},
                      {100, Step::Read, 0, 5},
                      {200, Step::Seek, 20, 20},
                      {300, Step::Read, 0, 20},
                      // A reading the core took before the seek.
                      {300, Step::Reading, 5.2},
                      {350, Step::Read, 0, 20},
                      {350, Step::WantsReading, 0, 0},
                      {400, Step::Taken},
                      {500, Step::Restarted},
                      {550, Step::Read, 0, 20},
                      {600, Step::Baseline, 20},
                      {650, Step::Read, 0, 20},
                      {650, Step::WantsReading, 0, 1},
                      {700, Step::Reading, 20.02},
                      {700, Step::Read, 0, 20.02},
                      {800, Step::Read, 0, 20.12}})},
    {"a restart that comes before the core took the seek is an earlier seek's",
     playingFromZero({{100, Step::Seek, 20, 20},
                      {150, Step::Restarted},
                      {200, Step::Reading, 0.3},
                      {250, Step::Read, 0, 20},
                      {300, Step::Taken},
                      {350, Step::Restarted},
                      {400, Step::Baseline, 20},
                      {450, Step::Reading, 20.04},
                      {450, Step::Read, 0, 20.04}})},
    {"a seek the core refuses lets the clock follow the core again at once",
     playingFromZero({{100, Step::Reading, 5},
                      {200, Step::Seek, 20, 20},
                      {300, Step::Read, 0, 20},
                      {350, Step::Refused},
                      {350, Step::Read, 0, 5.25},
                      {400, Step::Reading, 5.3},
                      {400, Step::Read, 0, 5.3},
                      {500, Step::Read, 0, 5.4}})},
    {"a seek refused while paused leaves the clock where the core stands",
     playingFromZero({{100, Step::Reading, 5},
                      {100, Step::Pause},
                      {150, Step::Seek, 8, 8},
                      {150, Step::Read, 0, 8},
                      {200, Step::Refused},
                      {200, Step::Read, 0, 5},
                      {900, Step::Read, 0, 5}})},
    {"paused, it holds where it was put, exactly; playing on, it goes on from there",
     playingFromZero({{100, Step::Reading, 2},
                      {100, Step::Pause},
                      {100, Step::Seek, 12.345, 12.345},
                      {900, Step::Read, 0, 12.345},
                      {900, Step::Taken},
                      {950, Step::Restarted},
                      {1000, Step::Reading, 12.345},
                      {1000, Step::Read, 0, 12.345},
                      {1100, Step::Play},
                      {1300, Step::Read, 0, 12.345},
                      {1350, Step::Baseline, 12.345},
                      {1400, Step::Read, 0, 12.345},
                      {1450, Step::Reading, 12.36},
                      {1450, Step::Read, 0, 12.36}})},
    {"a seek before the file has loaded waits for it, and holds the clock meanwhile",
     {{0, Step::Seek, 3.5, -1},
      {0, Step::Read, 0, 3.5},
      {100, Step::Loaded, 3.5},
      {100, Step::Read, 0, 3.5}}},
    {"below 0 is 0, and past the length the length",
     playingFromZero({{100, Step::Seek, -2, 0}, {200, Step::Seek, 75, 60}})},
    {"the end: stopped at 0, and played to the end until it plays or seeks again",
     playingFromZero({{1000, Step::Reading, 1},
                      {2000, Step::EndReached},
                      {2000, Step::Read, 0, 0},
                      {2000, Step::AtEnd, 0, 1},
                      {2500, Step::Pause},
                      {2500, Step::AtEnd, 0, 1},
                      {3000, Step::Seek, 14, 14},
                      {3000, Step::AtEnd, 0, 0},
                      {3000, Step::Read, 0, 14},
                      {4000, Step::EndReached},
                      {4000, Step::AtEnd, 0, 1},
                      {4100, Step::Play},
                      {4100, Step::AtEnd, 0, 0},
                      {4200, Step::Read, 0, 0}})},
    {"a baseline answered without a position takes the reading there was",
     playingFromZero({{100, Step::Reading, 4},
                      {100, Step::Pause},
                      {200, Step::Play},
                      {250, Step::NoBaseline},
                      {300, Step::Read, 0, 4},
                      {300, Step::Moved, 0, 0},
                      {350, Step::Reading, 4.01},
                      {350, Step::Moved, 0, 1}})},
    {"a new file forgets what the core read of the one before, but keeps the rate",
     playingFromZero({{100, Step::Rate, 2},
                      {100, Step::Reading, 30},
                      {200, Step::NoReading},
                      {200, Step::Loaded, -1},
                      {200, Step::Play},
                      {200, Step::Baseline, 0},
                      {300, Step::Reading, 0.1},
                      {400, Step::Read, 0, 0.3}})},
};

// Lets gtest print a Case by its name in messages.
void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

class PlaybackClockRules : public ::testing::TestWithParam<Case> {};

TEST_P(PlaybackClockRules, ReadsAsThePlayerHeardAndSeen) {
    // A default time point; only differences from it matter.
    const PlaybackClock::Time start{};
    PlaybackClock clock;
    // Whether a Loaded step has come before in this case.
    bool fileStarted = false;
    for (const Step &step : GetParam().steps) {
        const PlaybackClock::Time now = start + std::chrono::milliseconds(step.atMs);
        SCOPED_TRACE("at " + std::to_string(step.atMs) + " ms, step " +
                     std::to_string(static_cast<int>(step.kind)));
        switch (step.kind) {
        case Step::Loaded: {
            // A second file in the case starts over.
            if (fileStarted)
                clock.startFile();
            fileStarted = true;
            // In the last case, startFile() drops the reading of 30 but keeps rate 2: a reading of
            // 0.1 at 300 plus 100 ms at rate 2 reads 0.3.
            const std::optional<double> sent = clock.fileLoaded(now);
            EXPECT_EQ(sent.value_or(-1), step.value);
            break;
        }
        case Step::Duration:
            clock.setDuration(step.value);
            break;
        case Step::Reading:
            // The cases expect a reading below 0 to read as 0 until one above 0 comes, and 59.8
            // plus 500 ms to stop at the 60 s length.
            clock.takeReading(step.value, now);
            break;
        case Step::NoReading:
            clock.takeReading(std::nullopt, now);
            break;
        case Step::Play:
            clock.setPaused(false, now);
            EXPECT_TRUE(clock.baselineDue());
            clock.baselineAsked();
            break;
        case Step::Pause:
            clock.setPaused(true, now);
            break;
        case Step::Seek: {
            // The target is clamped before it is sent: -2 sends 0 and 75 sends the 60 s length;
            // before the file has loaded nothing is sent, and fileLoaded later returns the 3.5
            // held meanwhile.
            const std::optional<double> sent = clock.seek(step.value, now);
            EXPECT_EQ(sent.value_or(-1), step.expect);
            break;
        }
        case Step::Taken:
            clock.seekTaken();
            break;
        case Step::Refused:
            // Refused while playing, the clock follows the core again at once: the reading of 5 at
            // 100 plus 250 ms reads 5.25. Refused while paused, it reads the 5 where the core
            // stands.
            clock.seekRefused(now);
            break;
        case Step::Restarted:
            // A restart before the core took the seek belongs to an earlier seek: the clock still
            // reads the 20 target despite a reading of 0.3.
            clock.restarted();
            if (clock.baselineDue())
                clock.baselineAsked();
            break;
        case Step::Baseline:
            // After a seek the clock holds the target through Taken and Restarted; a reading of
            // 5.2 meanwhile is ignored, and wantsReading() turns true only once the baseline of 20
            // has come.
            clock.takeBaseline(step.value, now);
            break;
        case Step::NoBaseline:
            // With no position in the answer, the reading there was, 4, stands, and coreMovedOn()
            // stays false until a new reading of 4.01.
            clock.takeBaseline(std::nullopt, now);
            break;
        case Step::Rate:
            clock.setRate(step.value, now);
            break;
        case Step::EndReached:
            // The same order the player uses at the end; playedToEnd() stays true through a pause
            // and clears on a seek or on play.
            clock.setPaused(true, now);
            clock.seek(0, now);
            clock.endReached();
            break;
        case Step::Read:
            // A tolerance covers the floating-point sums of readings, elapsed time and rate.
            EXPECT_NEAR(clock.position(now), step.expect, 1e-9);
            break;
        case Step::Moved:
            EXPECT_EQ(clock.coreMovedOn(), step.expect != 0);
            break;
        case Step::WantsReading:
            EXPECT_EQ(clock.wantsReading(), step.expect != 0);
            break;
        case Step::AtEnd:
            EXPECT_EQ(clock.playedToEnd(), step.expect != 0);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaybackClockRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::string name;
                             // Keeps letters and digits only, so "below 0 is 0, and past the
                             // length the length" becomes "below0is0andpastthelengththelength", a
                             // name gtest accepts.
                             for (const char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

} // namespace
} // namespace sorvanta
