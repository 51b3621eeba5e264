// A long session of random input on the whole program: it must never crash, hang, leak, write
// out of bounds or leave a table beyond its bounds. Each seed is its own test, so that a
// failure names the seed that reproduces it.
#include "tests/reliability/RandomSession.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace reliability {
namespace {

constexpr int EventsPerSeed = 4000;
// No single event may keep the program busy this long; the session is then taken to hang.
constexpr std::chrono::seconds StallLimit{60};

// Watches the session's event counter from another thread. When it stops moving for the
// stall limit, the program is stuck inside one event: the seed and the last events are
// printed and the test ends at once.
class Watchdog {
  public:
    Watchdog(const RandomSession& session, std::uint32_t seed)
        : m_session(session), m_seed(seed), m_thread([this] { watch(); })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        int seen = -1;
        while (!m_wake.wait_for(lock, StallLimit, [this] { return m_done; })) {
            const int now = m_session.progress().load();
            if (now == seen) {
                std::fprintf(stderr, "seed %u: no event handled for %lld s after event %d\n%s",
                             m_seed, static_cast<long long>(StallLimit.count()), now,
                             m_session.recentEvents().c_str());
                std::abort();
            }
            seen = now;
        }
    }

    const RandomSession& m_session;
    std::uint32_t m_seed;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

class LongSession : public testing::TestWithParam<std::uint32_t> {};

TEST_P(LongSession, RandomInputNeverBreaksTheProgramOrItsTables)
{
    const std::uint32_t seed = GetParam();
    RandomSession session(seed, EventsPerSeed);
    SessionReport report;
    {
        const Watchdog watchdog(session, seed);
        report = session.run();
    }
    EXPECT_EQ(report.fault, "") << "seed " << seed;
    EXPECT_GE(report.events, EventsPerSeed) << "seed " << seed;
    // A session that never reaches the commands tests little: most of them must have run.
    EXPECT_GE(report.commands.size(), 20u) << "seed " << seed;
    int commands = 0;
    for (const auto& [name, count] : report.commands) {
        commands += count;
        if (std::getenv("NIMRO_SESSION_COMMANDS"))
            std::printf("  %s %d\n", name.c_str(), count);
    }
    std::printf("seed %u: %d events, %d menu commands (%zu kinds), %d restarts, %d disk faults\n",
                seed, report.events, commands, report.commands.size(), report.restarts,
                report.diskFaults);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LongSession, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

} // namespace
} // namespace reliability
