// What every benchmark program shares: timing ours and the reference in
// alternating rounds of one run, checking that both gave the right answer,
// and printing one machine-readable line per benchmark for scripts/bench.sh.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace Bench {

inline double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Samples
{
    std::vector<double> values;
    double Min() const { return *std::min_element(values.begin(), values.end()); }
    double Median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    }
};

// The number of rounds: the first argument of the program, else the default.
inline int Rounds(int argc, char** argv, int fallback)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    return rounds > 0 ? rounds : fallback;
}

inline bool& LastRan()
{
    static bool ran = true;
    return ran;
}

inline bool& Failed()
{
    static bool failed = false;
    return failed;
}

// A wrong answer from either side fails the run, whatever the timings.
inline void Verify(bool ok, const std::string& what)
{
    if (!ok) {
        std::printf("VERIFY-FAILED\t%s\n", what.c_str());
        std::fflush(stdout);
        Failed() = true;
    }
}

// A check of what the last benchmark left, when it ran.
inline void Check(bool ok, const std::string& what)
{
    if (LastRan())
        Verify(ok, what);
}

// Runs ours and the reference alternately, each round starting with the
// other one, so that both meet the same load on a shared machine. Each side
// returns the seconds of the part that counts (set-up left out); `per`
// divides them (for per-item figures) and `unit` ("ms" or "us") is printed.
inline bool CompareTimed(const std::string& name, int rounds, const std::function<double()>& ours,
                         const std::function<double()>& reference, double per = 1.0, const char* unit = "ms")
{
    // BENCH_ONLY=text runs only the benchmarks whose names hold the text.
    const char* only = std::getenv("BENCH_ONLY");
    LastRan() = !(only && name.find(only) == std::string::npos);
    if (!LastRan())
        return false;
    const double scale = (std::string(unit) == "us" ? 1e6 : 1e3) / per;
    Samples a, b;
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            a.values.push_back(ours() * scale);
            b.values.push_back(reference() * scale);
        } else {
            b.values.push_back(reference() * scale);
            a.values.push_back(ours() * scale);
        }
    }
    std::printf("ROW\t%s\t%.4g\t%.4g\t%.4g\t%.4g\t%s\n", name.c_str(), a.Min(), a.Median(), b.Min(), b.Median(),
                unit);
    std::fflush(stdout);
    return true;
}

// The same when the whole of each side counts. Both answer whether the
// benchmark ran (BENCH_ONLY may leave it out), so that checks can follow.
inline bool Compare(const std::string& name, int rounds, const std::function<void()>& ours,
                    const std::function<void()>& reference, double per = 1.0, const char* unit = "ms")
{
    return CompareTimed(
        name, rounds, [&] { return Seconds(ours); }, [&] { return Seconds(reference); }, per, unit);
}

inline int Finish()
{
    return Failed() ? 1 : 0;
}

} // namespace Bench
