// The entry list painted from its first row to its last, 30,000 rows of running downloads, with
// the Status column's bars against the same list without them, in the same run: every page of
// rows is painted into an image by each list in turn, and the best round of each is compared, by
// the wall clock and by the painting thread's processor time (steadier on a busy machine).
// Run with QT_QPA_PLATFORM=offscreen or on a display.
//   StatusBarPaintBench [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/StatusColumn.h"
#include "controls/ListViewData.h"
#include "entries/EntryList.h"
#include "jobs/JobContext.h"
#include "support/PtrList.h"
#include "EntryListWidget.h"

namespace {

void FillList(JobContext& state) {
    state.entryList.reset(CreateEntryList());
    for (int i = 0; i < MaxEntries; ++i) {
        const std::string source = "http://www.youtube.com/watch?v=clip" + std::to_string(i);
        VideoEntry* entry = NewVideoEntry(source.c_str());
        entry->preset = static_cast<std::int16_t>(1 + i % 24);
        SetEntryTitle(entry, ("A video title number " + std::to_string(i)).c_str());
        entry->status.store(StatusDownloading);
        entry->progressKind.store(ProgressCounts);
        entry->totalBytes.store(64LL << 20);
        // Every fill from empty to full, so that every row has a bar and its text crosses it.
        entry->bytesDone.store((64LL << 20) * (i % 101) / 100);
        entry->elapsedMs.store(1000 + static_cast<std::uint32_t>(i % 5000));
        PtrList_Add(state.entryList->entries, entry);
    }
    RenumberEntries(state.entryList.get());
}

struct PaintTime {
    double wallMs = 0;
    double cpuMs = 0;
};

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void PaintPage(TListViewData& view, int value, QImage& image, PaintTime& time) {
    view.verticalScrollBar()->setValue(value);
    image.fill(Qt::white);
    QElapsedTimer clock;
    clock.start();
    const double cpu = ThreadCpuMs();
    QPainter painter(&image);
    view.viewport()->render(&painter);
    painter.end();
    time.cpuMs += ThreadCpuMs() - cpu;
    time.wallMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Paints every page of both lists, top to bottom, page by page in turn, so that a change in the
// machine's load meets both alike.
std::pair<PaintTime, PaintTime> PaintAllRows(TListViewData& plain, TListViewData& barred) {
    QImage image(plain.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    PaintTime without;
    PaintTime with;
    const QScrollBar* bar = plain.verticalScrollBar();
    for (int value = 0;; value += bar->pageStep()) {
        const int at = std::min(value, bar->maximum());
        PaintPage(plain, at, image, without);
        PaintPage(barred, at, image, with);
        if (at >= bar->maximum()) break;
    }
    return {without, with};
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    JobContext state;
    FillList(state);
    auto plain = MakeEntryListWidget(state, false);
    auto barred = MakeEntryListWidget(state, true);
    std::printf("%d rows, %d on a page\n", MaxEntries, plain->verticalScrollBar()->pageStep());
    PaintAllRows(*plain, *barred);
    PaintTime bestPlain{1e300, 1e300};
    PaintTime bestBars{1e300, 1e300};
    for (int round = 1; round <= rounds; ++round) {
        const auto [without, with] = PaintAllRows(*plain, *barred);
        std::printf("round %d: without bars %7.1f ms (%7.1f ms CPU), with bars %7.1f ms (%7.1f ms "
                    "CPU), ratio %.3f (CPU %.3f)\n",
                    round, without.wallMs, without.cpuMs, with.wallMs, with.cpuMs,
                    with.wallMs / without.wallMs, with.cpuMs / without.cpuMs);
        bestPlain.wallMs = std::min(bestPlain.wallMs, without.wallMs);
        bestPlain.cpuMs = std::min(bestPlain.cpuMs, without.cpuMs);
        bestBars.wallMs = std::min(bestBars.wallMs, with.wallMs);
        bestBars.cpuMs = std::min(bestBars.cpuMs, with.cpuMs);
    }
    std::printf("best of %d: without bars %.1f ms, with bars %.1f ms, ratio with / without %.3f; "
                "CPU time %.1f ms against %.1f ms, ratio %.3f (goal <= 1.1)\n",
                rounds, bestPlain.wallMs, bestBars.wallMs, bestBars.wallMs / bestPlain.wallMs,
                bestBars.cpuMs, bestPlain.cpuMs, bestBars.cpuMs / bestPlain.cpuMs);
    plain.reset();
    barred.reset();
    state.entryList.reset();
    return 0;
}
