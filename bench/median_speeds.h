// A console reporter that also keeps each benchmark's median throughput (bytes per
// second, by benchmark name) and hands them over at the end, for the ratios that a
// benchmark program prints.
#pragma once
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Speeds = std::map<std::string, double>;

class MedianSpeedReporter : public benchmark::ConsoleReporter {
public:
    explicit MedianSpeedReporter(std::function<void(const Speeds&)> summary) : summary_(std::move(summary)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "median" && !(run.aggregate_name.empty() && run.repetitions <= 1)) continue;
            const auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) speeds_[run.run_name.function_name] = it->second;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        summary_(speeds_);
    }

private:
    std::function<void(const Speeds&)> summary_;
    Speeds speeds_;
};

}  // namespace bench
