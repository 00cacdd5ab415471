/*
 * Places a labelled from/to pair of time edits in one row and keeps an OK button enabled only
 * while the pair reads as a usable part. ReadPart is the one check that both the button and
 * callers use. ReadTime reads each field, with an empty from being 0 and an empty to being -1 for
 * the end, and CheckRange judges the pair. ShowPart writes a range back in the same convention.
 */
#include "app/PartFields.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "app/DialogLook.h"

namespace {

// Gives Part::tr the translation context "PartFields", shared by every text of these fields.
struct Part {
    Q_DECLARE_TR_FUNCTIONS(PartFields)
};

constexpr int EditWidth = 72;
constexpr int EditHeight = 21;

QLineEdit* PlaceTimeEdit(QWidget* parent, const QString& name, const QString& accessible, int x,
                         int y) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    edit->setGeometry(x, y, EditWidth, EditHeight);
    return edit;
}

// An empty field is the start (or the end); -1 for a text that is no time.
bool ReadTime(const QLineEdit* edit, std::int64_t emptyMs, std::int64_t* ms) {
    const QString text = edit->text().trimmed();
    *ms = text.isEmpty() ? emptyMs : ParseTimeText(text.toStdString());
    // True for a parsed time of 0 or more, or for an empty field whose default is negative: an
    // empty to field yields -1 and true, an empty from yields 0, and text that is no time yields
    // false.
    return *ms >= 0 || (text.isEmpty() && emptyMs < 0);
}

} // namespace

PartFields PlacePartFields(QWidget* parent, int x, int y, QPushButton* ok) {
    PartFields fields;
    fields.fromLabel =
        PlaceLabel(parent, QStringLiteral("LPartFrom"), Part::tr("Only &from"), x, y + 3);
    // The from edit starts at least 60 pixels right of x, and further when the label is wider: a
    // 70-pixel label puts it at x + 76.
    const int fromX = x + std::max(60, fields.fromLabel->width() + 6);
    fields.from =
        PlaceTimeEdit(parent, QStringLiteral("EdPartFrom"), Part::tr("Part from"), fromX, y);
    fields.fromLabel->setBuddy(fields.from);
    fields.toLabel = PlaceLabel(parent, QStringLiteral("LPartTo"), Part::tr("&to"),
                                fromX + EditWidth + 8, y + 3);
    const int toX = fields.toLabel->x() + fields.toLabel->width() + 6;
    fields.to = PlaceTimeEdit(parent, QStringLiteral("EdPartTo"), Part::tr("Part to"), toX, y);
    fields.toLabel->setBuddy(fields.to);
    for (QLineEdit* edit : {fields.from, fields.to})
        edit->setToolTip(Part::tr("mm:ss or hh:mm:ss"));
    // Empty fields: from the start, to the end.
    fields.from->setPlaceholderText(QStringLiteral("0:00"));
    fields.to->setPlaceholderText(Part::tr("end"));
    // Copies fields and ok into the lambda, so it stays usable after this function returns; the
    // range it reads is discarded.
    const auto check = [fields, ok] {
        TimeRange range;
        if (ok != nullptr) ok->setEnabled(ReadPart(fields, &range));
    };
    QObject::connect(fields.from, &QLineEdit::textChanged, ok, check);
    QObject::connect(fields.to, &QLineEdit::textChanged, ok, check);
    return fields;
}

void ShowPart(const PartFields& fields, const TimeRange& range) {
    // A start of 0 shows as an empty field, which reads back as 0.
    fields.from->setText(range.fromMs > 0 ? QString::fromStdString(TimeText(range.fromMs))
                                          : QString());
    fields.to->setText(range.toMs >= 0 ? QString::fromStdString(TimeText(range.toMs)) : QString());
}

bool ReadPart(const PartFields& fields, TimeRange* range) {
    TimeRange read;
    if (!ReadTime(fields.from, 0, &read.fromMs) || !ReadTime(fields.to, -1, &read.toMs))
        return false;
    if (CheckRange(read, -1) != RangeProblem::None) return false;
    *range = read;
    return true;
}
