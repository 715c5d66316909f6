// The order of the three exchange passes that put timed entries in order of their start: by
// minutes, then by seconds, then by the fraction. Shared by the engine's LRC reader and by the tag
// expansion through which the LRC tools and the lyrics display read LRC files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <utility>
#include <vector>

namespace sorvanta {

// A start as the passes compare it, field by field: whole numbers in the engine, any numbers in a
// table of tags.
template <class Number> struct TimeKey {
    Number minutes{};
    Number seconds{};
    Number fraction{}; // milliseconds or hundredths
};

namespace detail {

template <class Number> bool sameTime(const TimeKey<Number> &a, const TimeKey<Number> &b) {
    return a.minutes == b.minutes && a.seconds == b.seconds && a.fraction == b.fraction;
}

template <class Number> bool earlier(const TimeKey<Number> &a, const TimeKey<Number> &b) {
    if (a.minutes != b.minutes)
        return a.minutes < b.minutes;
    if (a.seconds != b.seconds)
        return a.seconds < b.seconds;
    return a.fraction < b.fraction;
}

// A number that compares as numbers do: not a NaN, which no order holds.
template <class Number> bool ordered(const TimeKey<Number> &k) {
    return k.minutes == k.minutes && k.seconds == k.seconds && k.fraction == k.fraction;
}

// One exchange pass over a range of places: for every pair j < l, in the order of the nested
// loops, the items at j and l are exchanged when `greater` holds.
template <class Greater> void exchangeAll(std::size_t *first, std::size_t *last, Greater greater) {
    for (std::size_t *j = first; j + 1 < last; ++j)
        for (std::size_t *l = j + 1; l < last; ++l)
            if (greater(*j, *l))
                std::swap(*j, *l);
}

// The same where `greater` orders the items: a range in which no item is greater than the next
// is in the order the pass would leave, so it is left at once.
template <class Greater> void exchangePass(std::size_t *first, std::size_t *last, Greater greater) {
    bool inOrder = true;
    for (std::size_t *p = first; p + 1 < last && inOrder; ++p)
        inOrder = !greater(p[0], p[1]);
    if (!inOrder)
        exchangeAll(first, last, greater);
}

// A pass whose condition holds only between items that `together` keeps together: after the
// previous pass over ordered numbers these are runs of neighbours, and the pass exchanges within
// one run only.
template <class Together, class Greater>
void passPerRun(std::vector<std::size_t> &order, Together together, Greater greater) {
    for (std::size_t from = 0, to; from < order.size(); from = to) {
        for (to = from + 1; to < order.size() && together(order[from], order[to]); ++to) {
        }
        exchangePass(order.data() + from, order.data() + to, greater);
    }
}

// The three passes as they are written: quadratic in the number of items out of order, or in the
// number of items when a number is a NaN, with which no order holds.
template <class Number>
void literalPasses(const std::vector<TimeKey<Number>> &keys, std::vector<std::size_t> &order,
                   bool numbersOrdered) {
    const auto sameMinute = [&](std::size_t a, std::size_t b) {
        return keys[a].minutes == keys[b].minutes;
    };
    const auto sameSecond = [&](std::size_t a, std::size_t b) {
        return sameMinute(a, b) && keys[a].seconds == keys[b].seconds;
    };
    const auto laterMinute = [&](std::size_t a, std::size_t b) {
        return keys[a].minutes > keys[b].minutes;
    };
    const auto laterSecond = [&](std::size_t a, std::size_t b) {
        return keys[a].seconds > keys[b].seconds;
    };
    const auto laterFraction = [&](std::size_t a, std::size_t b) {
        return keys[a].fraction > keys[b].fraction;
    };
    std::size_t *const first = order.data();
    std::size_t *const last = first + order.size();
    if (!numbersOrdered) {
        exchangeAll(first, last, laterMinute);
        exchangeAll(first, last, [&](std::size_t a, std::size_t b) {
            return sameMinute(a, b) && laterSecond(a, b);
        });
        exchangeAll(first, last, [&](std::size_t a, std::size_t b) {
            return sameSecond(a, b) && laterFraction(a, b);
        });
        return;
    }
    exchangePass(first, last, laterMinute);
    passPerRun(order, sameMinute, laterSecond);
    passPerRun(order, sameSecond, laterFraction);
}

} // namespace detail

// The order in which the three exchange passes leave the items whose starts are `keys`: place i
// of the result holds the index (into keys) of the item that ends there.
//
// The passes order the items by their starts; only items with equal starts end in an order of the
// passes' own, which is not the file's. So when no two items share a start, or those that do are
// `interchangeable(i, j)` (an equivalence: the same text, say, so that no order of them can be
// told from another), any sort gives what the passes give and an O(n log n) sort does the work.
// Otherwise the passes run as written.
//
//     std::vector<TimeKey<double>> keys;            // one per tag, in the order of the file
//     const auto order = threePassOrder(keys, [&](std::size_t i, std::size_t j) {
//         return tags[i].text == tags[j].text;
//     });
//     reorder(tags.begin(), order);                 // tags in the passes' order
template <class Number, class Interchangeable>
std::vector<std::size_t> threePassOrder(const std::vector<TimeKey<Number>> &keys,
                                        Interchangeable interchangeable) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const bool numbersOrdered = std::all_of(keys.begin(), keys.end(), detail::ordered<Number>);
    // Items in order already, as most files hold them, are exchanged by no pass.
    if (numbersOrdered && std::is_sorted(keys.begin(), keys.end(), detail::earlier<Number>))
        return order;
    if (numbersOrdered) {
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return detail::earlier(keys[a], keys[b]) ||
                   (detail::sameTime(keys[a], keys[b]) && a < b);
        });
        bool anySortServes = true;
        for (std::size_t i = 0; i + 1 < order.size() && anySortServes; ++i)
            anySortServes = !detail::sameTime(keys[order[i]], keys[order[i + 1]]) ||
                            interchangeable(order[i], order[i + 1]);
        if (anySortServes)
            return order;
        std::iota(order.begin(), order.end(), std::size_t{0});
    }
    detail::literalPasses(keys, order, numbersOrdered);
    return order;
}

// Moves the items from `first` on into the order given, as threePassOrder gives it.
template <class RandomIt> void reorder(RandomIt first, const std::vector<std::size_t> &order) {
    using Item = typename std::iterator_traits<RandomIt>::value_type;
    std::vector<Item> moved;
    moved.reserve(order.size());
    for (const std::size_t i : order)
        moved.push_back(std::move(first[static_cast<std::ptrdiff_t>(i)]));
    std::move(moved.begin(), moved.end(), first);
}

} // namespace sorvanta
