/*
 * Gathers entries whose jobs ended into one desktop notice sent over D-Bus. EndedEntryOf reduces a
 * finished or failed entry to its name and status text. entryEnded queues it while the window is
 * inactive and starts the single-shot gather timer on the first one. flush, run by that timer,
 * words the notice with NoticeFor, empties the queue and calls Notify on the notification service
 * without waiting for an answer.
 */
#include "app/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

#include <optional>
#include <utility>

#include "entries/EntryList.h"
#include "support/FixedTexts.h"

namespace {

constexpr char Service[] = "org.freedesktop.Notifications";
constexpr char Path[] = "/org/freedesktop/Notifications";
constexpr char Interface[] = "org.freedesktop.Notifications";
constexpr char IconName[] = "vidferry";
// Entries that end within this time share one notice.
constexpr int GatherMs = 700;
constexpr int EntryNameSize = 2048;
constexpr int StatusTextSize = 64;

QString Latin(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

Notice NoticeFor(const std::vector<EndedEntry>& ended) {
    Notice notice;
    int failed = 0;
    for (const EndedEntry& entry : ended) failed += entry.ok ? 0 : 1;
    const int count = static_cast<int>(ended.size());
    // Several entries are counted, and split into finished and failed only when both occur: 4 with
    // 1 failed read "4 entries ended: 3 finished, 1 failed".
    if (count == 1)
        notice.summary = ended[0].ok ? DesktopNotifier::tr("Entry finished")
                                     : DesktopNotifier::tr("Entry failed");
    else if (failed == 0)
        notice.summary = DesktopNotifier::tr("%n entries finished", nullptr, count);
    else if (failed == count)
        notice.summary = DesktopNotifier::tr("%n entries failed", nullptr, count);
    else
        notice.summary =
            DesktopNotifier::tr("%n entries ended: %1 finished, %2 failed", nullptr, count)
                .arg(count - failed)
                .arg(failed);
    QStringList lines;
    // Failed entries get their status text in brackets; of 7 entries the first 5 are named and the
    // last line says "and 2 more".
    for (int i = 0; i < count && i < NoticeNamedEntries; ++i)
        lines << (ended[static_cast<size_t>(i)].ok
                      ? ended[static_cast<size_t>(i)].name
                      : QStringLiteral("%1 (%2)").arg(ended[static_cast<size_t>(i)].name,
                                                      ended[static_cast<size_t>(i)].status));
    if (count > NoticeNamedEntries)
        lines << DesktopNotifier::tr("and %n more", nullptr, count - NoticeNamedEntries);
    notice.body = lines.join(QLatin1Char('\n'));
    return notice;
}

DesktopNotifier::DesktopNotifier(std::function<bool()> windowActive, QString busConnection,
                                 QObject* parent)
    : QObject(parent), windowActive_(std::move(windowActive)),
      busConnection_(std::move(busConnection)) {
    gather_.setSingleShot(true);
    gather_.setInterval(GatherMs);
    connect(&gather_, &QTimer::timeout, this, &DesktopNotifier::flush);
}

std::optional<EndedEntry> EndedEntryOf(const VideoEntry* entry) {
    if (entry == nullptr) return std::nullopt;
    // The status is read once, so the value tested is the one stored in the result.
    const int status = entry->status.load(std::memory_order_acquire);
    // The user's own Stop needs no notice.
    if (status == StatusCancelled || status < StatusOk) return std::nullopt;
    char name[EntryNameSize];
    if (EntryHasTitle(entry))
        CopyEntryTitle(entry, name, sizeof name);
    else
        EntryCellText(entry, ColumnSource, name, sizeof name, false);
    char statusText[StatusTextSize];
    StatusText(statusText, sizeof statusText, entry, false);
    return EndedEntry{QString::fromUtf8(name), QString::fromUtf8(statusText), status == StatusOk};
}

void DesktopNotifier::entryEnded(const VideoEntry* entry) {
    if (const std::optional<EndedEntry> ended = EndedEntryOf(entry)) entryEnded(*ended);
}

void DesktopNotifier::entryEnded(const EndedEntry& ended) {
    // An entry that ends while the user looks at the window is dropped, not kept for later.
    if (windowActive_ && windowActive_()) return;
    waiting_.push_back(ended);
    // Only the first waiting entry starts the timer, so the notice goes out 700 ms after it
    // however many follow.
    if (!gather_.isActive()) gather_.start();
}

void DesktopNotifier::flush() {
    gather_.stop();
    if (waiting_.empty()) return;
    const Notice notice = NoticeFor(waiting_);
    // The queue is emptied before the bus is checked: without a bus these entries are dropped.
    waiting_.clear();
    QDBusConnection bus = busConnection_.isEmpty() ? QDBusConnection::sessionBus()
                                                   : QDBusConnection(busConnection_);
    if (!bus.isConnected()) return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(Latin(Service), Latin(Path), Latin(Interface),
                                       QStringLiteral("Notify"));
    // Notify's arguments: application name, replaces id 0 (a new notice), icon, summary, body, no
    // actions, no hints, and timeout -1 (the server's default).
    call << QString::fromUtf8(AppTitle) << 0u << Latin(IconName) << notice.summary << notice.body
         << QStringList() << QVariantMap() << -1;
    // Never waited for: a missing service answers with an error nobody needs to read.
    bus.asyncCall(call);
    emit noticeSent(notice.summary, notice.body);
}
