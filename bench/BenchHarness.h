// What every benchmark program shares: timing ours and the reference in
// alternating rounds of one run, checking that both gave the right answer,
// and printing one machine-readable line per benchmark for scripts/bench.sh.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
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
    // A figure measured once, such as a peak of memory.
    static Samples One(double value)
    {
        Samples samples;
        samples.values.push_back(value);
        return samples;
    }
};

inline double Megabytes(long kilobytes)
{
    return kilobytes / 1024.0;
}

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
// The goal a benchmark is read against, printed beside it (never checked).
inline std::map<std::string, std::string>& Goals()
{
    static std::map<std::string, std::string> goals;
    return goals;
}

inline void Goal(const std::string& name, const std::string& goal)
{
    Goals()[name] = goal;
}

inline const char* GoalOf(const std::string& name)
{
    const auto found = Goals().find(name);
    return found == Goals().end() ? "" : found->second.c_str();
}

// One line of the table: ours and the reference, in `unit`.
inline void Row(const std::string& name, const Samples& ours, const Samples& reference, const char* unit)
{
    std::printf("ROW\t%s\t%.4g\t%.4g\t%.4g\t%.4g\t%s\t%s\n", name.c_str(), ours.Min(), ours.Median(),
                reference.Min(), reference.Median(), unit, GoalOf(name));
    std::fflush(stdout);
}

// BENCH_ONLY=text runs only the benchmarks whose names hold the text.
inline bool Selected(const std::string& name)
{
    const char* only = std::getenv("BENCH_ONLY");
    LastRan() = !(only && name.find(only) == std::string::npos);
    return LastRan();
}

inline bool CompareTimed(const std::string& name, int rounds, const std::function<double()>& ours,
                         const std::function<double()>& reference, double per = 1.0, const char* unit = "ms")
{
    if (!Selected(name))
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
    Row(name, a, b, unit);
    return true;
}

// A figure that has no reference: its samples (already in `unit`).
inline void Figure(const std::string& name, const Samples& ours, const char* unit)
{
    std::printf("ROW\t%s\t%.4g\t%.4g\t-\t-\t%s\t%s\n", name.c_str(), ours.Min(), ours.Median(), unit,
                GoalOf(name));
    std::fflush(stdout);
}

// Times ours alone, for figures that have no plain reference.
inline bool Timed(const std::string& name, int rounds, const std::function<double()>& ours, double per = 1.0,
                  const char* unit = "ms")
{
    if (!Selected(name))
        return false;
    const double scale = (std::string(unit) == "us" ? 1e6 : 1e3) / per;
    Samples a;
    for (int r = 0; r < rounds; ++r)
        a.values.push_back(ours() * scale);
    Figure(name, a, unit);
    return true;
}

// A remark printed under the table.
inline void Note(const std::string& text)
{
    std::printf("NOTE\t%s\n", text.c_str());
    std::fflush(stdout);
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
