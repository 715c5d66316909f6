#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace sorvanta::testing {

// Times taken from real playback can't be known to the millisecond in advance, and no fixed
// tolerance holds them on a busy machine: the sound plays on while the window's clock ticks and key
// polls wait their turn for as long as the machine makes them. So a test reads, at each key or
// click, the two sides of the moment the window takes its time from: the window's clock as it
// shows when the key goes down (the window takes the clock's last tick, or a later reading), and
// the player's position read around the click, or around the poll that takes the key (no tick of
// the clock runs ahead of it). Playing on, the player's clock never goes back, so the time lies
// between the two however late the window got to it.
struct Moment {
    double from = 0;
    double to = 0;
};

// 00:00:01,234
inline std::string srtTime(double seconds) {
    const auto ms = static_cast<long long>(std::llround(std::max(seconds, 0.0) * 1000));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return text;
}

// [00:01.23]
inline std::string lrcTag(double seconds) {
    const auto cs = static_cast<long long>(std::llround(std::max(seconds, 0.0) * 100));
    char text[32];
    std::snprintf(text, sizeof text, "[%02lld:%02lld.%02lld]", cs / 6000, cs / 100 % 60, cs % 100);
    return text;
}

// The seconds of a clock as a window shows it: "00:01.23" or "00:00:01.234". Its point is read
// whatever the locale (the Qt tests run in the user's one).
inline double clockSeconds(const std::string &clock) {
    std::istringstream fields(clock);
    std::string field;
    double seconds = 0;
    while (std::getline(fields, field, ':')) {
        double value = 0;
        std::from_chars(field.data(), field.data() + field.size(), value);
        seconds = seconds * 60 + value;
    }
    return seconds;
}

struct TimedText {
    std::vector<std::string> between;
    std::vector<double> times;
};

inline TimedText splitTimes(const std::string &text) {
    static const std::regex time(R"((\d\d):(\d\d):(\d\d),(\d\d\d)|\[(\d+):(\d\d)\.(\d\d)\])");
    TimedText split;
    auto from = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), time), end; it != end; ++it) {
        const std::smatch &m = *it;
        split.between.emplace_back(from, m[0].first);
        if (m[1].matched)
            split.times.push_back(std::stod(m[1]) * 3600 + std::stod(m[2]) * 60 + std::stod(m[3]) +
                                  std::stod(m[4]) / 1000);
        else
            split.times.push_back(std::stod(m[5]) * 60 + std::stod(m[6]) + std::stod(m[7]) / 100);
        from = m[0].second;
    }
    split.between.emplace_back(from, text.cend());
    return split;
}

// The written text is the expected one to the byte around its times, and each written time lies
// within its moment, give or take `unit`, the step in which the format writes times. The expected
// text shows each time as the start of its moment.
inline ::testing::AssertionResult sameWithTimesWithin(const std::string &written,
                                                      const std::string &expected,
                                                      const std::vector<Moment> &moments,
                                                      double unit) {
    const TimedText got = splitTimes(written);
    const TimedText want = splitTimes(expected);
    auto failure = [&] {
        return ::testing::AssertionFailure() << "written:\n"
                                             << written << "\nexpected:\n"
                                             << expected;
    };
    if (got.between != want.between)
        return failure() << "\n(the text around the times differs)";
    if (got.times.size() != moments.size())
        return failure() << "\n(" << moments.size() << " moments for " << got.times.size()
                         << " times)";
    for (size_t i = 0; i < moments.size(); ++i)
        if (got.times[i] < moments[i].from - unit || got.times[i] > moments[i].to + unit)
            return failure() << "\n(time " << i + 1 << " is not within " << moments[i].from
                             << " to " << moments[i].to << " s)";
    return ::testing::AssertionSuccess();
}

} // namespace sorvanta::testing
