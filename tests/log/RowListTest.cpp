#include "log/RowList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {
QsoRecord row(int nr) {
    QsoRecord r;
    r.Sent_QSO_number = nr;
    r.rowId = nr + 1;
    return r;
}

std::vector<int> numbers(const RowList& list) {
    std::vector<int> out;
    for (const QsoRecord& r : list)
        out.push_back(r.Sent_QSO_number);
    return out;
}

// A list over its own store.
struct List {
    std::shared_ptr<RowStore> store = std::make_shared<RowStore>();
    RowList list;
    List() { list.setStore(store); }
    RowStore::Slot add(int nr) { return store->add(row(nr)); }
};
} // namespace

// Rows placed first, last and anywhere in between, and taken out again, across many chunks:
// the list keeps the order a plain vector would, and its iterators find rows as a vector's do.
TEST(RowList, KeepsTheOrderOfAPlainVectorAcrossChunks) {
    struct Case {
        const char* name;
        int rows;
        int where; // 0 first, 1 last, 2 anywhere
    };
    for (const Case& c : {Case{"first", 5000, 0}, {"last", 5000, 1}, {"anywhere", 9000, 2}}) {
        List l;
        RowList& list = l.list;
        std::vector<int> model;
        std::mt19937 rng(7);
        for (int i = 0; i < c.rows; ++i) {
            const size_t at = c.where == 0   ? 0
                              : c.where == 1 ? model.size()
                                             : size_t(rng()) % (model.size() + 1);
            list.insert(at, l.add(i));
            model.insert(model.begin() + std::ptrdiff_t(at), i);
        }
        for (int i = 0; i < c.rows / 2; ++i) {
            const size_t at = size_t(rng()) % model.size();
            list.erase(at);
            model.erase(model.begin() + std::ptrdiff_t(at));
        }
        ASSERT_EQ(list.size(), model.size()) << c.name;
        EXPECT_EQ(numbers(list), model) << c.name;
        for (size_t i : {size_t(0), model.size() / 3, model.size() - 1}) {
            EXPECT_EQ(list[i].Sent_QSO_number, model[i]) << c.name << " " << i;
            EXPECT_EQ(list.number(i, Col::Sent_QSO_number), model[i]) << c.name << " " << i;
            EXPECT_EQ(list.rowId(i), model[i] + 1) << c.name << " " << i;
        }
        EXPECT_EQ(list.front().Sent_QSO_number, model.front()) << c.name;
        EXPECT_EQ(list.back().Sent_QSO_number, model.back()) << c.name;
        std::vector<int> backwards;
        for (auto it = list.end(); it != list.begin();)
            backwards.push_back((--it)->Sent_QSO_number);
        EXPECT_TRUE(std::equal(backwards.rbegin(), backwards.rend(), model.begin())) << c.name;
        std::vector<int> bySlot;
        list.forEachSlot([&](RowStore::Slot s) {
            bySlot.push_back(int(l.store->number(s, Col::Sent_QSO_number)));
        });
        EXPECT_EQ(bySlot, model) << c.name;
    }
}

TEST(RowList, SortedSearchWithItsIterators) {
    List l;
    RowList& list = l.list;
    for (int i = 0; i < 3000; ++i)
        list.push_back(l.add(i * 2));
    for (int wanted : {0, 1, 999, 2001, 5998, 5999}) {
        const auto it =
            std::lower_bound(list.begin(), list.end(), wanted,
                             [](const QsoRecord& r, int n) { return r.Sent_QSO_number < n; });
        const int expected = (wanted + 1) / 2;
        EXPECT_EQ(it - list.begin(), expected) << wanted;
        if (expected < 3000) {
            EXPECT_EQ(it->Sent_QSO_number, expected * 2) << wanted;
        }
    }
    const std::vector<QsoRecord> copy(list);
    ASSERT_EQ(copy.size(), 3000u);
    EXPECT_EQ(copy[1234].Sent_QSO_number, 2468);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
}

// A copy shares the chunks of slots until one of the two changes; a list given another store
// is emptied, as its slots mean nothing there.
TEST(RowList, CopiesShareUntilChangedAndBelongToOneStore) {
    List l;
    for (int i = 0; i < 5000; ++i)
        l.list.push_back(l.add(i));
    RowList copy = l.list;
    copy.insert(0, l.add(-1));
    EXPECT_EQ(l.list.size(), 5000u);
    EXPECT_EQ(l.list.front().Sent_QSO_number, 0);
    EXPECT_EQ(copy.front().Sent_QSO_number, -1);
    EXPECT_EQ(copy.size(), 5001u);
    copy.setStore(l.store);
    EXPECT_EQ(copy.size(), 5001u);
    copy.setStore(std::make_shared<RowStore>());
    EXPECT_TRUE(copy.empty());
}

// Every column comes back from its packed row as it went in: nulls apart from empty texts,
// texts beyond Latin-1 and beyond the packing's short lengths, negative and large numbers,
// missing dates and times, seconds and milliseconds.
TEST(RowStore, RowsComeBackAsTheyWentIn) {
    QsoRecord full;
    full.rowId = 123456789012;
    full.Date = QDate(2026, 5, 2);
    full.Time = QTime(23, 59, 58);
    full.Band = "144 MHz";
    full.Freq = "";
    full.Sent_QSO_number = 32767;
    full.Call = "S59ABC/P";
    full.BaseCall = "S59ABC";
    full.Mode = "SSB";
    full.Sent_RST = "59";
    full.Received_RST = "599";
    full.Received_QSO_number = -5;
    full.Received_Exchange = "ŽALEC";
    full.Received_WWL = "JN76TO";
    full.QSO_points = -2147483647 - 1;
    full.QSO_distance = 2147483647;
    full.QSO_azimuth = 359;
    full.New_WWL = "N";
    full.Remarks = QString(300, QChar(0x263A)); // 900 bytes: a long length
    full.Operator = "Q9OP";
    full.Last_updated = QDateTime(QDate(2026, 12, 13), QTime(2, 3, 4), Qt::UTC);

    QsoRecord sameBase = full;
    sameBase.rowId = 2;
    sameBase.BaseCall = sameBase.Call;
    sameBase.Date = QDate(1899, 12, 31);
    sameBase.Time = QTime(0, 0, 0, 1);
    sameBase.Last_updated = QDateTime();

    QsoRecord empty; // every text null, no date, time or update
    empty.rowId = 3;

    RowStore store;
    for (const QsoRecord& r : {full, sameBase, empty}) {
        const RowStore::Slot s = store.add(r);
        const QsoRecord back = store.record(s);
        EXPECT_EQ(back.rowId, r.rowId);
        EXPECT_EQ(store.rowId(s), r.rowId);
        for (int c = 0; c < ColumnCount; ++c) {
            const Col col = Col(c);
            SCOPED_TRACE(qPrintable(LogColumns::name(col) + " of row " + QString::number(r.rowId)));
            EXPECT_EQ(back.value(col), r.value(col));
            EXPECT_EQ(store.value(s, col), r.value(col));
            if (LogColumns::isText(col)) {
                EXPECT_EQ(back.value(col).toString().isNull(), r.value(col).toString().isNull());
                const QByteArray utf8 = r.value(col).toString().toUtf8();
                EXPECT_EQ(store.text(s, col),
                          std::string_view(utf8.constData(), size_t(utf8.size())));
            }
        }
        EXPECT_EQ(back.Last_updated.toString("yyyy-MM-dd hh:mm:ss"),
                  r.Last_updated.toString("yyyy-MM-dd hh:mm:ss"));
        EXPECT_EQ(store.find(r.rowId), s);
    }
    EXPECT_EQ(store.find(4), RowStore::NoSlot);
    // A changed row is packed anew and becomes its rowId's row; a removed one has none.
    QsoRecord changed = full;
    changed.Call = "S59XYZ";
    const RowStore::Slot s = store.add(changed);
    EXPECT_EQ(store.find(full.rowId), s);
    EXPECT_EQ(store.string(s, Col::Call), "S59XYZ");
    store.forget(full.rowId);
    EXPECT_EQ(store.find(full.rowId), RowStore::NoSlot);
    EXPECT_EQ(store.size(), 4u);
}

// Texts that repeat are kept once in the store's list of words; when the list is full, new
// ones are kept in the row, and every row still reads back its own.
TEST(RowStore, RepeatedTextsAreWordsUntilTheListIsFull) {
    RowStore store;
    std::vector<RowStore::Slot> stored;
    for (int i = 0; i < 300; ++i) {
        QsoRecord r;
        r.rowId = i + 1;
        r.Band = i % 2 ? "432 MHz" : "144 MHz";
        r.Mode = "SSB";
        r.Operator = "OP" + QString::number(i); // 300 different operators
        r.Sent_RST = i % 3 ? "59" : "";
        stored.push_back(store.add(r));
    }
    for (int i = 0; i < 300; ++i) {
        const QsoRecord r = store.record(stored[size_t(i)]);
        EXPECT_EQ(r.Operator, "OP" + QString::number(i));
        EXPECT_EQ(r.Band, i % 2 ? "432 MHz" : "144 MHz");
        EXPECT_EQ(r.Mode, "SSB");
        EXPECT_EQ(r.Sent_RST, i % 3 ? "59" : "");
        EXPECT_FALSE(r.Sent_RST.isNull());
        EXPECT_TRUE(r.Remarks.isNull());
        EXPECT_EQ(store.text(stored[size_t(i)], Col::Band), i % 2 ? "432 MHz" : "144 MHz");
    }
}

// The store orders two rows on a column as the table's indexes do: numbers by value, texts by
// their bytes, a missing date or time first.
TEST(RowStore, ComparesAsTheIndexesOrder) {
    RowStore store;
    auto add = [&](qint64 id, const QString& call, int nr, QDate d, QTime t) {
        QsoRecord r;
        r.rowId = id;
        r.Call = call;
        r.Sent_QSO_number = nr;
        r.Date = d;
        r.Time = t;
        return store.add(r);
    };
    const auto a = add(1, "Q9A", 9, QDate(2026, 5, 2), QTime(10, 0));
    const auto b = add(2, "Q9AB", 10, QDate(2026, 5, 3), QTime(9, 0));
    const auto c = add(3, "Q10A", -1, QDate(), QTime());
    EXPECT_LT(store.compare(a, b, Col::Call), 0);
    EXPECT_GT(store.compare(a, c, Col::Call), 0); // '9' after '1'
    EXPECT_LT(store.compare(a, b, Col::Sent_QSO_number), 0);
    EXPECT_LT(store.compare(c, a, Col::Sent_QSO_number), 0);
    EXPECT_LT(store.compare(a, b, Col::Date), 0);
    EXPECT_LT(store.compare(c, a, Col::Date), 0);
    EXPECT_GT(store.compare(a, b, Col::Time), 0);
    EXPECT_LT(store.compare(c, b, Col::Time), 0);
    EXPECT_EQ(store.compare(a, a, Col::Call), 0);
    EXPECT_EQ(store.compare(b, b, Col::Date), 0);
}
