// Tells a screen reader that an entry finished or failed. The list's accessible description
// names the entry that ended last, after the list's own description; the change goes out as an
// accessibility event, which a screen reader speaks for the list it is on.
#pragma once

struct EndedEntry;
class QWidget;

void AnnounceEntryEnded(QWidget* list, const EndedEntry& ended);
