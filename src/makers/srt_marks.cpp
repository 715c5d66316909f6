#include "makers/srt_marks.h"

#include "common/clock_text.h"
#include "engine/numbers.h"
#include "engine/text.h"

#include <cmath>

namespace sorvanta {

SrtMark splitPosition(double seconds) {
    // For 3725.5: whole 3725, hours floor(1.03) = 1, minutes 62 - 60 = 2, seconds 3725 mod 60 = 5,
    // milliseconds floor(0.5 × 1000) = 500.
    const double whole = std::floor(seconds);
    const auto hours = static_cast<long>(std::floor(seconds / 3600));
    return {hours, static_cast<int>(std::floor(seconds / 60) - 60.0 * static_cast<double>(hours)),
            static_cast<int>(std::fmod(whole, 60)),
            static_cast<int>(std::floor((seconds - whole) * 1000))};
}

std::string srtTimeText(const SrtMark &mark) {
    std::string text = srtClockText(mark.hours, mark.minutes, mark.seconds, mark.milliseconds);
    // The last '.' of the clock text becomes the SRT decimal comma.
    text[text.rfind('.')] = ',';
    return text;
}

int lastStartBefore(const std::vector<SrtMark> &starts, int count, const SrtMark &at) {
    int last = 0;
    // Every line is scanned without stopping early, so the result is the highest qualifying index;
    // a start equal to `at` does not count.
    for (int i = 1; i <= count; ++i)
        if (starts[i] < at)
            last = i;
    return last;
}

std::string progressFileText(const std::vector<std::string> &texts,
                             const std::vector<SrtMark> &starts, const std::vector<SrtMark> &ends,
                             int count) {
    LineWriter out;
    for (int i = 1; i <= count; ++i) {
        // Nine lines per entry: the start's hours, minutes, seconds and milliseconds, then the
        // end's four, then the text.
        for (const SrtMark *mark : {&starts[i], &ends[i]})
            for (double field :
                 {static_cast<double>(mark->hours), static_cast<double>(mark->minutes),
                  static_cast<double>(mark->seconds), static_cast<double>(mark->milliseconds)})
                out.line(workFileNumber(field));
        out.line(texts[i]);
    }
    return out.take();
}

std::string srtFileText(const std::vector<std::string> &texts, const std::vector<SrtMark> &starts,
                        const std::vector<SrtMark> &ends, int count) {
    LineWriter out;
    for (int i = 1; i <= count; ++i) {
        // The entry's number, then the end of that line.
        out.number(i);
        out.end();
        out.line(srtTimeText(starts[i]) + " --> " + srtTimeText(ends[i]));
        out.line(texts[i]);
        out.line("");
    }
    return out.take();
}

} // namespace sorvanta
