#pragma once

#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A printed report described as data: the page, its margins, the page-header band with its
// labels and rules, the data columns of the detail band and the labels of the page footer.
// Every length is in millimetres; positions are measured from the top-left corner of the
// printable area (inside the margins), the footer's from its bottom-left corner.
namespace trasovnik::report {

enum class Align { Left, Center, Right };

struct FontSpec
{
    double points = 10.0;
    bool bold = false;
    bool italic = false;
};

// A fixed or variable text of the page header (a caption, the title, the page number).
struct Label
{
    QString name;
    QString text;
    QRectF rect; // inside the band
    FontSpec font;
    Align align = Align::Left;
    bool visible = true;
    int tag = 0; // the yearly sums address their cells by tag
    // The text is a pattern: %1 becomes the number of the page it is printed on, %2 the
    // number of pages of the report ("Strana %1 z %2").
    bool pageNumber = false;
};

// One data column: its header in the page header and the field it prints in every row.
struct Column
{
    QString name;
    QString header;
    QString field;
    double left = 0.0;
    double width = 0.0;
    Align align = Align::Left;
    Align headerAlign = Align::Left;
    bool wraps = false; // wraps its text and grows its row; the others are cut at their width
};

struct Layout
{
    QString name;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    QMarginsF margins; // left, top, right, bottom
    double headerHeight = 0.0;
    QList<Label> labels;
    QList<QLineF> headerRules; // inside the band
    double columnHeaderTop = 0.0;
    FontSpec columnHeaderFont;
    FontSpec dataFont;
    QList<Column> columns;
    double rowPadding = 0.4; // above and below the text of a row
    bool rowRules = true;
    // The page footer, printed on every page below the printable area, in the bottom margin:
    // it takes no room from the rows, so a footer shown or not breaks the pages alike.
    QList<Label> footer;

    // A4 in the layout's orientation, and what the margins leave of it.
    QSizeF pageSize() const;
    QSizeF printableSize() const;

    Label* label(QStringView labelName);
    const Label* label(QStringView labelName) const;
    Label* labelByTag(int tag);
    Column* column(QStringView columnName);
    const Column* column(QStringView columnName) const;

    // The variable elements, of the header or the footer; an unknown name is a programming
    // error and throws.
    void setText(QStringView labelName, const QString& text);
    void setVisible(QStringView labelName, bool visible);
};

} // namespace trasovnik::report
