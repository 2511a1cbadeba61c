// tilvo-log-bench: writes the search log of N generated results (80-byte
// lines from 100 files) to OUT, ROUNDS times (5 unless given), and prints the
// median time of one write in milliseconds, for comparison with copying the file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/result_list.h"
#include "log/log_file.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: tilvo-log-bench N OUT [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc == 4 ? std::max(1, std::atoi(argv[3])) : 5;
    const long n = std::atol(argv[1]);
    const std::string out = argv[2];
    program::ResultList results;
    const std::string filler(80, 'x');
    for (long i = 0; i < n; ++i) {
        const std::string path = "/home/user/logs/server-" + std::to_string(i * 100 / n) + ".log";
        std::string line = std::to_string(i) + " " + filler;
        line.resize(79);
        results.append(path, i + 1, line + "\n");
    }
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (!program::write_log_file(out, results, std::tm{})) return 1;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("log_ms=%.1f\n", times[times.size() / 2]);
    return 0;
}
