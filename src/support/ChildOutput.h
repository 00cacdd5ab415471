// What a child process writes, cut into what its runner hands on: lines of standard output,
// the last non-empty line of standard error.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Cuts bytes at '\n' (dropping a '\r' before it) and hands each line to the callback; a line
// that grows past maxLineBytes is never handed over and stops the cutting.
class OutputLines {
public:
    OutputLines(std::function<bool(std::string_view)> callback, std::size_t maxLineBytes)
        : callback_(std::move(callback)), maxLineBytes_(maxLineBytes) {}
    void add(std::string_view bytes);
    // The last line, when the output did not end with a line end.
    void finish();
    bool refused() const { return refused_; }
    bool tooLong() const { return tooLong_; }

private:
    bool stopped() const { return refused_ || tooLong_; }
    void deliver(std::string_view line);

    std::function<bool(std::string_view)> callback_;
    std::size_t maxLineBytes_;
    std::string pending_;
    bool refused_ = false;
    bool tooLong_ = false;
};

// Keeps the last line that holds more than blanks; '\r' ends a line too (progress output).
// At most ChildErrorLineLimit bytes of a line are kept.
class LastErrorLine {
public:
    LastErrorLine() = default;
    // Each kept line is also handed to callback, when set.
    explicit LastErrorLine(std::function<void(std::string_view)> callback)
        : callback_(std::move(callback)) {}
    void add(std::string_view bytes);
    void finish();
    const std::string& last() const { return last_; }

private:
    std::function<void(std::string_view)> callback_;
    std::string current_;
    std::string last_;
};
