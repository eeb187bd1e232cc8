#include "log/RowList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {
QsoRecord row(int nr) {
    QsoRecord r;
    r.Sent_QSO_number = nr;
    r.rowId = nr;
    return r;
}

std::vector<int> numbers(const RowList& list) {
    std::vector<int> out;
    for (const QsoRecord& r : list)
        out.push_back(r.Sent_QSO_number);
    return out;
}
} // namespace

// Rows placed first, last and anywhere in between, and taken out again, across many chunks:
// the list keeps the order a plain vector would, and its iterators find rows as a vector's do.
TEST(RowList, KeepsTheOrderOfAPlainVectorAcrossChunks) {
    struct Case {
        const char* name;
        int rows;
        int where; // 0 first, 1 last, 2 anywhere
    };
    for (const Case& c : {Case{"first", 3000, 0}, {"last", 3000, 1}, {"anywhere", 5000, 2}}) {
        RowList list;
        std::vector<int> model;
        std::mt19937 rng(7);
        for (int i = 0; i < c.rows; ++i) {
            const size_t at = c.where == 0   ? 0
                              : c.where == 1 ? model.size()
                                             : size_t(rng()) % (model.size() + 1);
            list.insert(at, row(i));
            model.insert(model.begin() + std::ptrdiff_t(at), i);
        }
        for (int i = 0; i < c.rows / 2; ++i) {
            const size_t at = size_t(rng()) % model.size();
            list.erase(at);
            model.erase(model.begin() + std::ptrdiff_t(at));
        }
        ASSERT_EQ(list.size(), model.size()) << c.name;
        EXPECT_EQ(numbers(list), model) << c.name;
        for (size_t i : {size_t(0), model.size() / 3, model.size() - 1})
            EXPECT_EQ(list[i].Sent_QSO_number, model[i]) << c.name << " " << i;
        EXPECT_EQ(list.front().Sent_QSO_number, model.front()) << c.name;
        EXPECT_EQ(list.back().Sent_QSO_number, model.back()) << c.name;
        std::vector<int> backwards;
        for (auto it = list.end(); it != list.begin();)
            backwards.push_back((--it)->Sent_QSO_number);
        EXPECT_TRUE(std::equal(backwards.rbegin(), backwards.rend(), model.begin())) << c.name;
    }
}

TEST(RowList, SortedSearchWithItsIterators) {
    RowList list;
    for (int i = 0; i < 2000; ++i)
        list.push_back(row(i * 2));
    for (int wanted : {0, 1, 999, 2001, 3998, 3999}) {
        const auto it =
            std::lower_bound(list.begin(), list.end(), wanted,
                             [](const QsoRecord& r, int n) { return r.Sent_QSO_number < n; });
        const int expected = (wanted + 1) / 2;
        EXPECT_EQ(it - list.begin(), expected) << wanted;
        if (expected < 2000) {
            EXPECT_EQ(it->Sent_QSO_number, expected * 2) << wanted;
        }
    }
    const std::vector<QsoRecord> copy(list);
    ASSERT_EQ(copy.size(), 2000u);
    EXPECT_EQ(copy[1234].Sent_QSO_number, 2468);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
}
