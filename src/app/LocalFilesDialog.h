// The open dialog of Convert Local Videos: one or more existing video or audio files.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

struct AppSettings;
class QWidget;

// A chosen path is kept to at most this many bytes (with its terminator).
inline constexpr int LocalFilePathSize = 260;

// Qt's name filters for a "description|patterns|description|patterns|" text: each description's
// label followed by its patterns in parentheses, separated by blanks as Qt reads them.
QStringList NameFiltersFromPairs(const char* filterText);
// The dialog's filters: all video and audio files that today's players write and the old five
// pairs' extensions, then the old five pairs, then all files.
QStringList LocalFilesNameFilters();

// Runs the dialog titled "Select Video File(s)". An empty settings->localFolder first becomes the
// program folder, and the dialog opens there. Returns 1 when files were chosen, with them in the
// dialog's order (each cut to LocalFilePathSize - 2 bytes) in files and settings->localFolder set
// to the folder of the last one; returns 0 when the dialog was cancelled.
int ChooseLocalFiles(QWidget* owner, AppSettings* settings, std::vector<std::string>* files);
