/*
 * Gives Layout its page geometry and its lookups by name and by tag. Sizes are A4 in millimetres,
 * taken from the orientation. Each lookup is a linear search that returns the first match or null.
 * setText and setVisible turn an unknown name into a std::logic_error.
 */
#include "print/ReportLayout.h"

#include <stdexcept>

namespace trasovnik::report {

namespace {
constexpr double a4Short = 210.0;
constexpr double a4Long = 297.0;

[[noreturn]] void unknown(QStringView kind, QStringView name)
{
    throw std::logic_error(QStringLiteral("report: no %1 named %2")
                               .arg(kind.toString(), name.toString())
                               .toStdString());
}
} // namespace

QSizeF Layout::pageSize() const
{
    // Landscape swaps the sides: 297 × 210 instead of 210 × 297.
    return orientation == QPageLayout::Landscape ? QSizeF(a4Long, a4Short)
                                                 : QSizeF(a4Short, a4Long);
}

QSizeF Layout::printableSize() const
{
    const QSizeF page = pageSize();
    // The logbooks' landscape margins of 7.6, 9.9, 26.9 and 9.9 leave 262.5 × 190.2 mm.
    return {page.width() - margins.left() - margins.right(),
            page.height() - margins.top() - margins.bottom()};
}

Label* Layout::label(QStringView labelName)
{
    // The header labels are searched before the footer, so a footer label that shares a header
    // label's name is never found.
    for (QList<Label>* band : {&labels, &footer}) {
        for (Label& item : *band) {
            if (item.name == labelName)
                return &item;
        }
    }
    return nullptr;
}

const Label* Layout::label(QStringView labelName) const
{
    return const_cast<Layout*>(this)->label(labelName);
}

Label* Layout::labelByTag(int tag)
{
    for (Label& item : labels) {
        // Tag 0, the default of untagged labels, never matches; footer labels are not searched.
        if (item.tag == tag && tag != 0)
            return &item;
    }
    return nullptr;
}

Column* Layout::column(QStringView columnName)
{
    for (Column& item : columns) {
        if (item.name == columnName)
            return &item;
    }
    return nullptr;
}

const Column* Layout::column(QStringView columnName) const
{
    return const_cast<Layout*>(this)->column(columnName);
}

void Layout::setText(QStringView labelName, const QString& text)
{
    Label* item = label(labelName);
    if (!item)
        unknown(u"label", labelName);
    item->text = text;
}

void Layout::setVisible(QStringView labelName, bool visible)
{
    Label* item = label(labelName);
    if (!item)
        unknown(u"label", labelName);
    item->visible = visible;
}

} // namespace trasovnik::report
