#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/three_pass_sort.h"
#include "support/literal_three_passes.h"

namespace sorvanta {
namespace {

template <class Number> using Item = std::pair<TimeKey<Number>, std::string>;

// The items in the order that threePassOrder gives, items with the same label taken as
// interchangeable.
template <class Number> std::vector<Item<Number>> sorted(const std::vector<Item<Number>> &items) {
    std::vector<TimeKey<Number>> keys;
    for (const auto &item : items)
        keys.push_back(item.first);
    const std::vector<std::size_t> order = threePassOrder(
        keys, [&](std::size_t a, std::size_t b) { return items[a].second == items[b].second; });
    std::vector<std::size_t> seen = order;
    std::sort(seen.begin(), seen.end());
    std::vector<std::size_t> every(items.size());
    std::iota(every.begin(), every.end(), std::size_t{0});
    EXPECT_EQ(seen, every) << "not a permutation";
    std::vector<Item<Number>> result = items;
    reorder(result.begin(), order);
    return result;
}

template <class Number> std::string describe(const std::vector<Item<Number>> &items) {
    std::string out;
    for (const auto &[k, label] : items)
        out += "[" + std::to_string(k.minutes) + ":" + std::to_string(k.seconds) + "." +
               std::to_string(k.fraction) + "]" + label + " ";
    return out;
}

// Random tables of every kind the sort meets: starts all different (any sort serves), equal starts
// with the same text (interchangeable), and equal starts with other texts (the passes' own order).
TEST(ThreePassSort, GivesTheOrderOfTheLiteralPassesForRandomTables) {
    using Random = std::mt19937;
    const auto few = [](Random &r, int) {
        return TimeKey<int>{static_cast<int>(r() % 3), static_cast<int>(r() % 3),
                            static_cast<int>(r() % 3)};
    };
    struct Kind {
        const char *name;
        std::function<TimeKey<int>(Random &, int)> key; // of the i-th item
        int labels;                                     // distinct labels; 0: each its own
        int largest;                                    // items in a table
    } kinds[] = {
        // i × 7919 runs through distinct hundredths; the table is shuffled afterwards.
        {"no equal starts",
         [](Random &, int i) {
             const int cs = i * 7919 % 360000;
             return TimeKey<int>{cs / 6000, cs / 100 % 60, cs % 100};
         },
         0, 300},
        {"equal starts, texts alike", few, 1, 60},
        {"equal starts, some texts alike", few, 3, 60},
        {"equal starts, texts all different", few, 0, 60},
        {"equal minutes and seconds only",
         [](Random &r, int i) {
             return TimeKey<int>{static_cast<int>(r() % 4), static_cast<int>(r() % 4), i};
         },
         0, 80},
    };
    Random random(15);
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (int round = 0; round < 150; ++round) {
            const int count = static_cast<int>(random() % (kind.largest + 1));
            std::vector<Item<int>> items;
            for (int i = 0; i < count; ++i)
                items.push_back({kind.key(random, i),
                                 "t" + std::to_string(kind.labels ? random() % kind.labels : i)});
            std::shuffle(items.begin(), items.end(), random);
            ASSERT_EQ(describe(sorted(items)), describe(literalThreePasses(items)))
                << describe(items);
        }
    }
}

// The numbers of a table of tags: fractions, negatives and infinities compare as numbers, and
// -0 equals 0; a NaN, which no order holds, leaves the passes to decide.
TEST(ThreePassSort, TakesAnyNumbersAsThePassesCompareThem) {
    const double inf = INFINITY;
    const double nan = NAN;
    const std::vector<std::vector<Item<double>>> tables = {
        {{{1.5, 2, 3}, "a"}, {{1.25, 2, 3}, "b"}, {{-1, 0, 0}, "c"}, {{1.5, 1.75, 3}, "d"}},
        {{{0, 5, 0}, "a"}, {{-0.0, 5, 0}, "b"}, {{0, 1, 0}, "c"}},
        {{{inf, 0, 0}, "a"}, {{-inf, 0, 0}, "b"}, {{1e300, 0, 0}, "c"}},
        {{{2, 0, 0}, "a"}, {{nan, 0, 0}, "b"}, {{1, 0, 0}, "c"}, {{1, nan, 0}, "d"}},
    };
    for (const auto &items : tables) {
        // NaN never equals itself, so the tables are compared by their labels.
        std::vector<std::string> got, want;
        for (const auto &item : sorted(items))
            got.push_back(item.second);
        for (const auto &item : literalThreePasses(items))
            want.push_back(item.second);
        EXPECT_EQ(got, want) << describe(items);
    }
}

} // namespace
} // namespace sorvanta
