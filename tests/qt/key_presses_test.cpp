/*
 * Checks KeyPresses, which combines key events (press, release, and releaseAll when the focus is
 * lost) with polls that pass in the key's state at that moment, so that each poll tells whether
 * the key counts as pressed. Each script drives one fresh KeyPresses. answers() collects the poll
 * results as '0' and '1', expected() collects the digit after each '=', and the table test
 * compares the two strings. A second test shows that F9 and F10 are counted separately.
 */
#include "platform/qt/key_presses.h"
#include "platform/types.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace sorvanta {
namespace {

// A script of what happens to F9, in order: "press", "release", "lost" (the program loses the
// focus), and polls. A poll is "up" or "down" for the key's state at that moment, or "held" for
// the state the program's own events give it, then what the poll must answer: "=0" or "=1".
std::string answers(const std::string &script) {
    KeyPresses presses;
    std::istringstream steps(script);
    std::string step;
    std::string answered;
    while (steps >> step) {
        if (step == "press") {
            presses.press(keys::F9);
        } else if (step == "release") {
            presses.release(keys::F9);
        } else if (step == "lost") {
            presses.releaseAll();
        } else {
            // Keeps the text before '=' as the poll's state, so "held=1" gives "held" and "down=1"
            // gives "down".
            const std::string state = step.substr(0, step.find('='));
            // "held" takes the state from KeyPresses' own events, so the poll sees only what the
            // program heard. Any state other than "down" counts as up.
            const bool downNow = state == "held" ? presses.held(keys::F9) : state == "down";
            answered += presses.poll(keys::F9, downNow) ? '1' : '0';
        }
    }
    return answered;
}

// The answers that the script expects, in order.
std::string expected(const std::string &script) {
    std::string wanted;
    // Each '=' is followed by the digit its poll must answer, so "up=0 press release up=1" gives
    // "01". Searching again from at + 1 moves past the '=' just read.
    for (std::size_t at = script.find('='); at != std::string::npos; at = script.find('=', at + 1))
        wanted += script[at + 1];
    return wanted;
}

TEST(KeyPresses, PollsCountEveryPressOnceAndAHeldKeyAtEachPoll) {
    const struct {
        const char *what;
        const char *script;
    } cases[] = {
        {"a tap between two polls counts at the next one only",
         "up=0 press release up=1 up=0 up=0"},
        {"a key held over five polls counts at each", "press down=1 down=1 down=1 down=1 down=1 "
                                                      "release up=0"},
        {"a press found down by a poll is not counted again once released",
         "press down=1 release up=0"},
        {"a press whose event came after the poll that found it down is that same press",
         "down=1 press release up=0"},
        {"released before the poll read the state, and its release came after the poll",
         "press up=0 release up=1 up=0"},
        {"two taps between the same polls count once", "press release press release up=1 up=0"},
        {"a tap right after a held key's release counts",
         "press down=1 release press release up=1"},
        {"a release whose press the program never heard counts nothing", "release up=0"},
        {"the program's own events alone: held at each poll, a tap once",
         "press held=1 held=1 release held=0 press release held=1 held=0"},
        {"the focus lost while held forgets the key but keeps a press no poll found",
         "press lost held=1 held=0 press held=1 lost held=0"},
        {"a press heard twice on its way through the widgets is one press",
         "press press release release up=1 up=0"},
    };
    for (const auto &c : cases) {
        // Names the failing case by its description, and the streamed script shows its steps.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answers(c.script), expected(c.script)) << c.script;
    }
}

TEST(KeyPresses, KeysAreCountedApart) {
    KeyPresses presses;
    presses.press(keys::F9);
    presses.release(keys::F9);
    presses.press(keys::F10);
    // F10's press, polled with its own held state, counts.
    EXPECT_TRUE(presses.poll(keys::F10, presses.held(keys::F10)));
    // F9's release cleared its held state.
    EXPECT_FALSE(presses.held(keys::F9));
    EXPECT_TRUE(presses.poll(keys::F9, false));
    EXPECT_FALSE(presses.poll(keys::F9, false));
}

} // namespace
} // namespace sorvanta
