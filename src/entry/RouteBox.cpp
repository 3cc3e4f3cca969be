/*
 * Connects a DBComboBox to RouteEntry. keyPressed records the last key, and the editTextChanged
 * that follows passes the text, the cursor and that key to RouteEntry::change. A distance found
 * this way goes into the trip's UjetoKm field, and the completed text is put back with the
 * completion selected. m_changing marks the box's own text updates so they do not re-enter
 * completion. The separator is read from the options before each use, so a changed option applies
 * at the next key.
 */
#include "entry/RouteBox.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "data/StringPool.h"
#include "platform/Options.h"
#include "widgets/DBComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>

namespace trasovnik {

RouteBox::RouteBox(DBComboBox& box, DataSet& tab, DataSet& used, DataSet& mesta,
                   const Options& options, QObject* parent)
    : QObject(parent), m_box(box), m_tab(tab), m_options(options), m_route(used, mesta)
{
    connect(&m_box, &QComboBox::editTextChanged, this, &RouteBox::textChanged);
}

bool RouteBox::hasFocus() const
{
    return m_box.hasFocus() || m_box.lineEdit()->hasFocus();
}

void RouteBox::keyPressed(const QKeyEvent& event)
{
    // Backspace is stored as '\b' so that it never counts as a completion key. Keys without
    // exactly one character of text leave m_lastKey as it was and do not move the caret.
    if (event.key() == Qt::Key_Backspace)
        m_lastKey = u'\b';
    else if (event.text().size() == 1)
        m_lastKey = event.text().at(0);
    else
        return;
    m_route.setSeparator(m_options.separator());
    QLineEdit* edit = m_box.lineEdit();
    // When the key is the separator, the caret goes to the end of the text with the selection
    // dropped, so the selected completion is kept rather than replaced.
    if (const auto caret = m_route.caretBeforeSeparator(m_lastKey, edit->text())) {
        edit->deselect();
        edit->setCursorPosition(*caret);
    }
}

void RouteBox::textChanged()
{
    // Only typing completes and brings a distance; a record coming into the box does not,
    // even while the box has the focus (the form's arrows take none).
    if (m_changing || m_box.isRefreshing() || !hasFocus() || !m_tab.isActive() ||
        m_tab.controlsDisabled())
        return;
    m_route.setSeparator(m_options.separator());
    QLineEdit* edit = m_box.lineEdit();
    const RouteChangeResult result =
        m_route.change({edit->text(), edit->cursorPosition(), m_lastKey});
    if (result.distance) {
        // The distance of a known route is a help; a failure to write it is not an error.
        try {
            // edit() is called only when the record is not already being inserted or edited.
            if (!m_tab.isEditing())
                m_tab.edit();
            m_tab.field(trip::UjetoKm).setAsInteger(*result.distance);
        } catch (const StoreError&) {
        }
    }
    if (result.rewrite) {
        // setText raises editTextChanged; the flag makes that nested call return, and the rollback
        // restores the flag afterwards.
        const QScopedValueRollback changing(m_changing, true);
        edit->setText(result.text);
        edit->setSelection(result.selectionStart, result.selectionLength);
    }
}

RouteEnterResult RouteBox::enter()
{
    RouteEnterResult result =
        m_route.enter(m_box.currentText(),
                      m_options.NoAddToUsed ? NewRoutes::DoNotRemember : NewRoutes::Remember);
    // When the route builder is to open, the box's text is left as it is.
    if (result.action != RouteEnterAction::OpenRouteBuilder) {
        const QScopedValueRollback changing(m_changing, true);
        m_box.setTypedText(result.text);
    }
    return result;
}

void RouteBox::rememberRoute(const QString& route, double distance)
{
    // The route is added to the list only after it has been stored, so a store error leaves the
    // box's list unchanged.
    m_route.rememberRoute(route, distance);
    QStringList routes = items();
    routes.append(route);
    setItems(routes);
}

void RouteBox::setItems(QStringList routes)
{
    // stable_sort keeps routes that compare equal in their given order.
    std::stable_sort(routes.begin(), routes.end(),
                     [](const QString& a, const QString& b) { return compareCzech(a, b) < 0; });
    const QScopedValueRollback changing(m_changing, true);
    m_box.setItems(routes);
}

QStringList RouteBox::items() const
{
    return m_box.items();
}

} // namespace trasovnik
