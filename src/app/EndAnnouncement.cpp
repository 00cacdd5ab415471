#include "app/EndAnnouncement.h"

#include <QAccessible>
#include <QWidget>

#include "app/DesktopNotifier.h"

namespace {

// The list's description as it was made, kept on the list so that each announcement replaces the
// one before.
constexpr char OwnDescription[] = "vidferryOwnDescription";

} // namespace

void AnnounceEntryEnded(QWidget* list, const EndedEntry& ended) {
    QVariant own = list->property(OwnDescription);
    if (!own.isValid()) {
        own = list->accessibleDescription();
        list->setProperty(OwnDescription, own);
    }
    const Notice notice = NoticeFor({ended});
    const QString announcement = notice.summary + QStringLiteral(": ") + notice.body;
    const QString text =
        own.toString().isEmpty() ? announcement : own.toString() + QLatin1Char('\n') + announcement;
    // Qt reports a changed description itself, but only when the text differs; the same entry
    // ending twice is still news.
    if (text != list->accessibleDescription()) {
        list->setAccessibleDescription(text);
        return;
    }
    QAccessibleEvent changed(list, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}
