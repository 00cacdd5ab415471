// The main window's place and size and the list's column widths, kept across restarts in a small
// file of their own in the data folder ("window.ini"). The settings file's byte layout stays as it
// is: these values are the desktop's business (a geometry blob that only this platform reads),
// and an older settings reader never meets them.
#pragma once

#include <QString>

class QMainWindow;
class QTableView;

inline constexpr char WindowPlacementFileName[] = "window.ini";

// Puts the window back where it was, inside the screen's available area; nothing without a file.
void RestoreWindowPlace(QMainWindow* window, const QString& file);
// Gives the list's columns but the last their saved widths. Without saved widths, the designed
// widths grow with the font and shrink to leave the last column a quarter of the list.
void RestoreColumnWidths(QTableView* list, const QString& file);
// Writes both. Returns false when the file could not be written.
bool SaveWindowPlacement(const QMainWindow* window, const QTableView* list, const QString& file);
