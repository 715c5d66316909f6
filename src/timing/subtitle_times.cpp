#include "timing/subtitle_times.h"

#include "common/clock_text.h"
#include "engine/numbers.h"

#include <cmath>

namespace sorvanta {

float workingSeconds(std::int32_t min, std::int32_t sec, std::int16_t ms) {
    return single(min * 60.0 + sec + ms / 1000.0);
}

StoredTime storedTime(float seconds) {
    if (!(seconds > 0.0f))
        return {};
    const float minutes = std::floor(seconds / 60.0f);
    const float whole = std::floor(seconds);
    StoredTime t;
    t.min = static_cast<std::int32_t>(minutes);
    t.sec = static_cast<std::int32_t>(whole - 60.0f * minutes);
    // The fraction times 1000 is below 1000, so it always fits.
    t.ms = *roundInt16((seconds - whole) * 1000.0f);
    if (t.ms == 1000) {
        t.ms = 0;
        ++t.sec;
    }
    if (t.sec == 60) {
        t.sec = 0;
        ++t.min;
    }
    return t;
}

std::string storedTimeText(std::int32_t min, std::int32_t sec, std::int16_t ms) {
    return srtClockText(floorDiv(min, 60), static_cast<int>(min - 60 * floorDiv(min, 60)), sec, ms);
}

namespace {

std::int64_t totalMs(std::int32_t min, std::int32_t sec, std::int16_t ms) {
    return (std::int64_t{min} * 60 + sec) * 1000 + ms;
}

std::int64_t startMs(const Entry &e) {
    return totalMs(e.StartMin, e.StartSec, e.StartMs);
}

std::int64_t endMs(const Entry &e) {
    return totalMs(e.EndMin, e.EndSec, e.EndMs);
}

} // namespace

std::int64_t lengthMs(const Entry &e) {
    return endMs(e) - startMs(e);
}

void endReversedEntries(std::vector<Entry> &entries, int count) {
    for (int i = 1; i <= count; ++i)
        if (lengthMs(entries[i]) < 0)
            setEndAfter(entries[i], 1000);
}

void resolveOverlaps(std::vector<Entry> &entries, int count, const std::function<Answer()> &ask) {
    enum class State { NotAsked, Yes, No, Cancel } state = State::NotAsked;
    for (int i = 1; i < count; ++i) {
        Entry &former = entries[i];
        Entry &latter = entries[i + 1];
        if (endMs(former) <= startMs(latter))
            continue;
        if (state == State::NotAsked) {
            const Answer answer = ask();
            state = answer == Answer::Yes  ? State::Yes
                    : answer == Answer::No ? State::No
                                           : State::Cancel;
        }
        if (state == State::Cancel)
            return;
        if (state == State::Yes) {
            const std::int64_t length = lengthMs(latter);
            // One of no length shows to no one wherever it stands.
            if (length <= 0)
                continue;
            std::int32_t min = former.EndMin;
            std::int32_t sec = former.EndSec;
            std::int32_t ms = former.EndMs + 10;
            if (ms > 999) {
                ms -= 1000;
                ++sec;
            }
            if (sec > 59) {
                sec -= 60;
                ++min;
            }
            latter.StartMin = min;
            latter.StartSec = sec;
            latter.StartMs = static_cast<std::int16_t>(ms);
            // A latter entry that would now show to no one, ending at or before its new start (it
            // lay wholly inside the former, or ended within 10 ms after it), is delayed whole,
            // keeping its length, as the question says. The next pair is judged on that new end.
            if (lengthMs(latter) <= 0)
                setEndAfter(latter, length);
        } else {
            // Where the end would come at or before the former's own start (entries out of order,
            // or the latter starting within 10 ms after the former, also within the video's first
            // 10 ms, where the end stops at 0:00.000), the pair stays as it was: both still show,
            // where an entry of no length, or one that ends before it starts, would show to no one.
            Entry ended = former;
            setEndBefore(ended, latter, 10);
            if (lengthMs(ended) <= 0)
                continue;
            former.EndMin = ended.EndMin;
            former.EndSec = ended.EndSec;
            former.EndMs = ended.EndMs;
        }
    }
}

} // namespace sorvanta
