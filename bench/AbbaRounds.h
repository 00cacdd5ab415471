// Rounds of a reference and a subject measured in ABBA order (reference, subject, subject,
// reference, ...), so that a machine's drift during the run falls on both alike, and the lines
// that report them: the median first, then the minimum, then the goal.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

// Fewer rounds than this leave the median to chance on a shared machine.
inline constexpr int LeastRounds = 5;

struct PairedRounds {
    std::vector<double> reference;
    std::vector<double> subject;

    // subject / reference of each round, the pair measured side by side.
    std::vector<double> ratios() const {
        std::vector<double> each;
        for (std::size_t i = 0; i < subject.size() && i < reference.size(); ++i)
            each.push_back(subject[i] / reference[i]);
        return each;
    }
    // subject - reference of each round.
    std::vector<double> differences() const {
        std::vector<double> each;
        for (std::size_t i = 0; i < subject.size() && i < reference.size(); ++i)
            each.push_back(subject[i] - reference[i]);
        return each;
    }
};

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double Minimum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// Milliseconds that work takes once.
template <typename Work> double TimedMs(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Each of measureReference and measureSubject returns one round's figure (a time, a size);
// rounds of each, in ABBA order.
template <typename Reference, typename Subject>
PairedRounds AbbaRounds(int rounds, Reference&& measureReference, Subject&& measureSubject) {
    PairedRounds paired;
    for (int round = 0; round < std::max(rounds, LeastRounds); ++round) {
        if (round % 2 == 0) {
            paired.reference.push_back(measureReference());
            paired.subject.push_back(measureSubject());
        } else {
            paired.subject.push_back(measureSubject());
            paired.reference.push_back(measureReference());
        }
    }
    return paired;
}

// "ratio <name>: <median> (min <min>, goal <= <goal>)"
inline void PrintRatioLine(const char* name, const PairedRounds& paired, double goal) {
    const std::vector<double> ratios = paired.ratios();
    std::printf("ratio %s: %.2f (min %.2f, goal <= %.2f)\n", name, Median(ratios),
                Minimum(ratios), goal);
}

// "difference <name>: <median> <unit> (min <min>, goal <= <goal>)"
inline void PrintDifferenceLine(const char* name, const PairedRounds& paired, const char* unit,
                                double goal) {
    const std::vector<double> differences = paired.differences();
    std::printf("difference %s: %.1f %s (min %.1f, goal <= %.1f)\n", name, Median(differences),
                unit, Minimum(differences), goal);
}

// "longest <name>: <median> <unit> (min <min>, goal <= <goal>)", for figures that stand alone.
inline void PrintLongestLine(const char* name, const std::vector<double>& figures,
                             const char* unit, double goal) {
    std::printf("longest %s: %.1f %s (min %.1f, goal <= %.1f)\n", name, Median(figures), unit,
                Minimum(figures), goal);
}
