/*
 * Turns the raw chunks read from a child's pipes into lines. OutputLines carries a partial line
 * across add calls and stops for good once a line is refused or too long. LastErrorLine keeps the
 * newest line that holds more than blanks.
 */
#include "support/ChildOutput.h"

#include "support/ChildProcess.h"

void OutputLines::deliver(std::string_view line) {
    // Only one '\r' is cut, so "a\r\r\n" is delivered as "a\r".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (callback_ && !callback_(line)) refused_ = true;
}

void OutputLines::add(std::string_view bytes) {
    while (!bytes.empty() && !stopped()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            pending_.append(bytes);
            if (pending_.size() > maxLineBytes_) tooLong_ = true;
            return;
        }
        // Checked before appending: with a limit of 10, 6 pending bytes and '\n' at offset 5, 11 >
        // 10 stops without delivering.
        if (pending_.size() + end > maxLineBytes_) {
            tooLong_ = true;
            return;
        }
        // With nothing carried over, the line is handed over straight from bytes, without a copy.
        if (pending_.empty()) {
            deliver(bytes.substr(0, end));
        } else {
            pending_.append(bytes.substr(0, end));
            deliver(pending_);
            pending_.clear();
        }
        bytes.remove_prefix(end + 1);
    }
}

void OutputLines::finish() {
    if (!pending_.empty() && !stopped()) deliver(pending_);
    pending_.clear();
}

void LastErrorLine::add(std::string_view bytes) {
    for (const char c : bytes) {
        if (c == '\n' || c == '\r') {
            finish();
        } else if (current_.size() < ChildErrorLineLimit) {
            current_.push_back(c);
        }
    }
}

void LastErrorLine::finish() {
    // A line of only spaces and tabs leaves last_ as it was and calls nothing.
    const std::size_t end = current_.find_last_not_of(" \t");
    if (end != std::string::npos) {
        last_.assign(current_, 0, end + 1);
        if (callback_) callback_(last_);
    }
    current_.clear();
}
