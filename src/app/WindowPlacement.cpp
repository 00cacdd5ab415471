/*
 * Keeps the window geometry, and the widths of all columns but the last, under two keys of an INI
 * file through QSettings. Each restore function opens the file on its own, so either may be called
 * alone. The save writes both values and syncs at once.
 */
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTableView>

#include "app/DesktopLook.h"

namespace {

constexpr char GeometryKey[] = "window/geometry";
constexpr char ColumnsKey[] = "list/columns";
// A column never comes back narrower than this, so that none disappears.
constexpr int NarrowestColumn = 20;


} // namespace

void RestoreWindowPlace(QMainWindow* window, const QString& file) {
    const QSettings stored(file, QSettings::IniFormat);
    const QByteArray geometry = stored.value(QString::fromLatin1(GeometryKey)).toByteArray();
    // An empty value, or a geometry the window rejects, leaves the window where it is.
    if (geometry.isEmpty() || !window->restoreGeometry(geometry)) return;
    const QScreen* screen = window->screen() != nullptr ? window->screen()
                                                        : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    window->setGeometry(PlacedInside(window->geometry(), screen->availableGeometry()));
}

void RestoreColumnWidths(QTableView* list, const QString& file) {
    const QSettings stored(file, QSettings::IniFormat);
    const QStringList widths = stored.value(QString::fromLatin1(ColumnsKey)).toStringList();
    QHeaderView* header = list->horizontalHeader();
    if (widths.isEmpty()) {
        // First start: the designed widths, wider with a larger font, but never so wide that the
        // last column has less than a quarter of the list.
        const double font = DialogScaleFor(list->fontMetrics().height());
        // Worked example: a factor of 1.25 on designed widths 100 and 200 gives a total of 375. A
        // viewport 400 wide leaves room 300, so scale is 1.25 * 300 / 375 = 1.0 and the widths
        // stay 100 and 200.
        int total = 0;
        for (int column = 0; column < header->count() - 1; ++column)
            total += static_cast<int>(header->sectionSize(column) * font);
        const int room = list->viewport()->width() * 3 / 4;
        const double scale = total > room && total > 0 ? font * room / total : font;
        for (int column = 0; column < header->count() - 1; ++column)
            header->resizeSection(column, std::max(NarrowestColumn, static_cast<int>(
                                                                     header->sectionSize(column) * scale)));
        return;
    }
    // The last column fills what the others leave.
    for (int column = 0; column < widths.size() && column < header->count() - 1; ++column) {
        bool number = false;
        const int width = widths[column].toInt(&number);
        if (number && width > 0) header->resizeSection(column, std::max(NarrowestColumn, width));
    }
}

bool SaveWindowPlacement(const QMainWindow* window, const QTableView* list, const QString& file) {
    QSettings stored(file, QSettings::IniFormat);
    stored.setValue(QString::fromLatin1(GeometryKey), window->saveGeometry());
    QStringList widths;
    const QHeaderView* header = list->horizontalHeader();
    for (int column = 0; column < header->count() - 1; ++column)
        widths << QString::number(header->sectionSize(column));
    stored.setValue(QString::fromLatin1(ColumnsKey), widths);
    // Synced here so that status reports whether the write reached the file.
    stored.sync();
    return stored.status() == QSettings::NoError;
}
