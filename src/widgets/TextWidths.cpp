#include "widgets/TextWidths.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace Qt::StringLiterals;

namespace trasovnik {

QString fullMaskText(const QString& inputMask)
{
    const qsizetype end = inputMask.indexOf(u';');
    const QStringView mask = QStringView(inputMask).left(end < 0 ? inputMask.size() : end);
    QString text;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        switch (c.unicode()) {
        case u'9':
        case u'0':
        case u'D':
        case u'd':
        case u'#':
        case u'H':
        case u'h':
        case u'B':
        case u'b':
            text += u'0';
            break;
        case u'A':
        case u'a':
        case u'N':
        case u'n':
        case u'X':
        case u'x':
            text += u'W';
            break;
        case u'>':
        case u'<':
        case u'!':
        case u'[':
        case u']':
        case u'{':
        case u'}':
            break; // case and grouping switches take no place
        case u'\\':
            if (i + 1 < mask.size())
                text += mask.at(++i);
            break;
        default:
            text += c;
        }
    }
    return text;
}

int widthToShow(const QLineEdit& edit, const QString& text)
{
    // As QLineEdit measures its own size hint: two pixels of margin on each side inside the
    // frame, the text margins, one pixel for the cursor, then the style adds the frame.
    constexpr int innerMargin = 2;
    const QMargins margins = edit.textMargins();
    const int width = edit.fontMetrics().horizontalAdvance(text) + 2 * innerMargin +
                      margins.left() + margins.right() + 1;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QSize inner(width, edit.fontMetrics().height());
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, &edit).width();
}

int titleBarWidth(const QWidget& window)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // The window system shows the application's name after the window's own title
    // ("Vzdálenost — Trasovník"), as Qt asks it to.
    QString shown = window.windowTitle();
    const QString application = QGuiApplication::applicationDisplayName();
    if (!application.isEmpty() && shown.trimmed() != application)
        shown += u" \u2014 "_s + application;
    const int title = QFontMetrics(font).horizontalAdvance(shown);
    // The icon and three buttons, each about as wide as the title bar is high, and a margin.
    const int buttons = 4 * (QFontMetrics(font).height() + 12);
    return title + buttons;
}

void fitToMask(QLineEdit& edit)
{
    if (edit.inputMask().isEmpty())
        return;
    edit.setMinimumWidth(widthToShow(edit, fullMaskText(edit.inputMask())));
}

} // namespace trasovnik
