// The three exchange passes by minutes, by seconds and by the fraction, written out as they run
// over every pair of items: the reference that every faster sort is held to.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/three_pass_sort.h"

namespace sorvanta {

template <class Number, class Label>
std::vector<std::pair<TimeKey<Number>, Label>>
literalThreePasses(std::vector<std::pair<TimeKey<Number>, Label>> items) {
    using Key = TimeKey<Number>;
    const auto pass = [&](auto greater) {
        for (std::size_t j = 0; j + 1 < items.size(); ++j)
            for (std::size_t l = j + 1; l < items.size(); ++l)
                if (greater(items[j].first, items[l].first))
                    std::swap(items[j], items[l]);
    };
    pass([](const Key &a, const Key &b) { return a.minutes > b.minutes; });
    pass(
        [](const Key &a, const Key &b) { return a.minutes == b.minutes && a.seconds > b.seconds; });
    pass([](const Key &a, const Key &b) {
        return a.minutes == b.minutes && a.seconds == b.seconds && a.fraction > b.fraction;
    });
    return items;
}

} // namespace sorvanta
