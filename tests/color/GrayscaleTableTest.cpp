/*
 * Checks the shared table of weighted channel products from which a grey value is computed. One
 * test lets several threads ask for the table at the same moment and then compares the addresses
 * and contents they saw; the others read the finished table. HoldsTheProducts checks every entry,
 * Luma the way the three rows are combined.
 */
#include "color/GrayscaleTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Quor::ImageEffect::GrayscaleTable;

// The products are added before the shift so that their fractions count. White sums to 255 * 1024
// and gives 255; shifted separately, its parts would give 54 + 182 + 18 = 254.
unsigned int Luma(const GrayscaleTable& table, unsigned r, unsigned g, unsigned b) {
    return (table[GrayscaleTable::s_RedRow + r] + table[GrayscaleTable::s_GreenRow + g] +
            table[GrayscaleTable::s_BlueRow + b]) >>
           10;
}

bool HoldsTheProducts(const GrayscaleTable& table) {
    for (unsigned i = 0; i < 256; ++i) {
        if (table[GrayscaleTable::s_RedRow + i] != 218 * i ||
            table[GrayscaleTable::s_GreenRow + i] != 732 * i ||
            table[GrayscaleTable::s_BlueRow + i] != 74 * i)
            return false;
    }
    return true;
}

// Runs first in its process (CTest starts one process per test), so the threads race to build.
TEST(GrayscaleTable, ConcurrentFirstUsersSeeOneCompleteTable) {
    constexpr int s_Threads = 8;
    std::atomic<int> waiting{s_Threads};
    std::vector<const GrayscaleTable*> seen(s_Threads, nullptr);
    // Uses char because vector<bool> packs its elements into shared words, and threads writing
    // neighbouring elements would then race.
    std::vector<char> complete(s_Threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < s_Threads; ++t) {
        threads.emplace_back([&, t] {
            --waiting;
            // Spins until all the threads have counted down, so that they reach GetInstance as
            // close together as possible.
            while (waiting.load() > 0) {
            }
            const GrayscaleTable& table = GrayscaleTable::GetInstance();
            seen[t] = &table;
            complete[t] = HoldsTheProducts(table);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < s_Threads; ++t) {
        EXPECT_EQ(seen[t], &GrayscaleTable::GetInstance()) << "thread " << t;
        EXPECT_TRUE(complete[t]) << "thread " << t;
    }
}

TEST(GrayscaleTable, RowsHoldTheBt709ProductsInTenBitFixedPoint) {
    EXPECT_TRUE(HoldsTheProducts(GrayscaleTable::GetInstance()));
}

TEST(GrayscaleTable, LumaOfPrimariesAndExtremes) {
    const GrayscaleTable& table = GrayscaleTable::GetInstance();
    struct Case {
        unsigned r, g, b, luma;
    } cases[] = {
        {255, 0, 0, 54},      {0, 255, 0, 182}, {0, 0, 255, 18},
        {255, 255, 255, 255}, {0, 0, 0, 0},     {128, 128, 128, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Luma(table, c.r, c.g, c.b), c.luma) << c.r << " " << c.g << " " << c.b;
}

} // namespace
