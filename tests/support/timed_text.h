#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace sorvanta::testing {

// Times taken from real playback can't be known to the millisecond in advance. These build the
// text a maker should write from the positions the test saw, and compare it with the written one:
// every time must lie within the tolerance, everything else must be the same to the byte.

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

inline ::testing::AssertionResult sameWithTimesNear(const std::string &written,
                                                    const std::string &expected,
                                                    double toleranceSeconds) {
    const TimedText got = splitTimes(written);
    const TimedText want = splitTimes(expected);
    auto failure = [&] {
        return ::testing::AssertionFailure() << "written:\n" << written << "\nexpected:\n" << expected;
    };
    if (got.between != want.between)
        return failure() << "\n(the text around the times differs)";
    for (size_t i = 0; i < want.times.size(); ++i)
        if (std::fabs(got.times[i] - want.times[i]) > toleranceSeconds)
            return failure() << "\n(time " << i + 1 << " is off by more than " << toleranceSeconds
                             << " s)";
    return ::testing::AssertionSuccess();
}

} // namespace sorvanta::testing
