/*
 * Checks when a LogBatch holds lines back and when it writes them, by catching the output calls it
 * makes. Fixture records the text of each call and supplies a clock that stands still until a test
 * moves it, so waiting limits are checked without sleeping. The last test leaves Fixture aside and
 * lets several threads add lines to one batch.
 */
#include "engine/app/LogBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::LogBatch;
using namespace std::chrono_literals;

// A batch writing into `writes` (one entry per output call) on a clock the test moves.
struct Fixture {
    // writes and now come before batch because its callbacks use them through this: they are built
    // earlier and destroyed later. The captured this also means a Fixture must stay where it was
    // made.
    std::vector<std::string> writes;
    LogBatch::Clock::time_point now{};
    LogBatch batch{[this](std::string_view text) { writes.emplace_back(text); }, [this] { return now; }};
};

TEST(LogBatchTest, OrdinaryLinesWaitAndAWarningTakesThemOutFirst) {
    Fixture f;
    f.batch.Add("one", false);
    f.batch.Add("two", false);
    f.now += 99ms;
    f.batch.FlushIfStale();
    EXPECT_TRUE(f.writes.empty());
    f.batch.Add("warning: three", true);
    EXPECT_EQ(f.writes, (std::vector<std::string>{"one\ntwo\n", "warning: three\n"}));
    f.batch.Add("four", false);
    f.batch.Flush();
    f.batch.Flush();  // nothing held: no empty write
    EXPECT_EQ(f.writes.back(), "four\n");
    EXPECT_EQ(f.writes.size(), 3u);
}

TEST(LogBatchTest, NoLineWaitsLongerThanTheLimit) {
    Fixture f;
    f.batch.Add("early", false);
    // Reaching the limit exactly is enough to make the line stale.
    f.now += LogBatch::kMaxWait;
    f.batch.FlushIfStale();  // a frame loop with nothing new to log
    EXPECT_EQ(f.writes, (std::vector<std::string>{"early\n"}));
    f.batch.Add("second", false);
    f.now += LogBatch::kMaxWait + 1ms;
    f.batch.Add("third", false);  // arriving late, it takes the waiting line out with it
    EXPECT_EQ(f.writes.back(), "second\nthird\n");
}

TEST(LogBatchTest, AFullBatchGoesOutBeforeTheLineThatDoesNotFit) {
    Fixture f;
    // Half the capacity less one, plus the newline, is half: for a capacity of 1000, 499 + 1 =
    // 500, and two make 1000.
    const std::string line(LogBatch::kCapacity / 2 - 1, 'a');  // two fit exactly, with their newlines
    f.batch.Add(line, false);
    f.batch.Add(line, false);
    EXPECT_TRUE(f.writes.empty());
    f.batch.Add("b", false);
    ASSERT_EQ(f.writes.size(), 1u);
    EXPECT_EQ(f.writes[0], line + "\n" + line + "\n");
    const std::string huge(LogBatch::kCapacity + 10, 'c');
    f.batch.Add(huge, false);  // too long to batch: after what waits, alone and at once
    EXPECT_EQ(f.writes, (std::vector<std::string>{line + "\n" + line + "\n", "b\n", huge + "\n"}));
}

TEST(LogBatchTest, AfterBatchingStopsEveryLineGoesOutAtOnce) {
    Fixture f;
    f.batch.Add("held", false);
    f.batch.StopBatching();
    f.batch.Add("late", false);
    EXPECT_EQ(f.writes, (std::vector<std::string>{"held\n", "late\n"}));
}

TEST(LogBatchTest, LinesFromSeveralThreadsComeOutWhole) {
    std::string out;
    {
        // The callback appends to out without a lock, so it relies on the batch making one output
        // call at a time.
        LogBatch batch([&out](std::string_view text) { out.append(text); });
        std::vector<std::thread> threads;
        for (char name : {'x', 'y', 'z'})
            threads.emplace_back([&batch, name] {
                for (int i = 0; i < 2000; ++i) batch.Add(std::string(40, name), i % 500 == 0);
            });
        for (std::thread& thread : threads) thread.join();
        batch.Flush();
    }
    size_t lines = 0;
    for (size_t start = 0; start < out.size(); ++lines) {
        const size_t end = out.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = out.substr(start, end - start);
        ASSERT_EQ(line, std::string(40, line[0]));
        start = end + 1;
    }
    EXPECT_EQ(lines, 6000u);
}

}  // namespace
