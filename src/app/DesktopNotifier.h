// Desktop notifications for entries that end while the user looks elsewhere: finished and failed
// entries are named in one notice through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Without a bus or a service nothing is
// shown and nothing else changes.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

struct VideoEntry;

// One ended entry as a notice names it.
struct EndedEntry {
    QString name;
    QString status;
    bool ok;
};

struct Notice {
    QString summary;
    QString body;
};

// What a notice says of an entry whose job has ended; nothing for an entry that is still at
// work or that the user stopped.
std::optional<EndedEntry> EndedEntryOf(const VideoEntry* entry);

// At most this many entries are named; the others are counted.
inline constexpr int NoticeNamedEntries = 5;
// What the notice for these entries says.
Notice NoticeFor(const std::vector<EndedEntry>& ended);

class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    // windowActive says whether the user looks at the window. The service is looked for on the
    // named bus connection, or on the session bus (connected at the first notice) without one.
    explicit DesktopNotifier(std::function<bool()> windowActive, QString busConnection = {},
                             QObject* parent = nullptr);

    // An entry's job has ended. Finished (OK) and failed entries are noticed while the window is
    // not active; entries the user stopped are not. Entries that end close together share one
    // notice.
    void entryEnded(const VideoEntry* entry);
    void entryEnded(const EndedEntry& ended);
    // Sends the waiting notice now.
    void flush();

signals:
    // A notice went to the bus (whether a service takes it is the bus's business).
    void noticeSent(const QString& summary, const QString& body);

private:
    std::function<bool()> windowActive_;
    QString busConnection_;
    QTimer gather_;
    std::vector<EndedEntry> waiting_;
};
