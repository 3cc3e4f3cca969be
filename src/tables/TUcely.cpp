/*
 * Builds a list dialog over a PurposeEditor, which holds the working list and the callbacks. The
 * QListWidget is only a view, and showList refills it from the editor after each change. showModal
 * starts the editor, shows the list with nothing selected and runs exec, then starts the editor
 * again with empty values. Buttons pass the selected row, or -1 when nothing is selected, to the
 * editor. "Vybrat" closes only when choose() returns true; "Zavřít" always closes.
 */
#include "tables/TUcely.h"

#include "widgets/Named.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

TUcely::TUcely(Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_editor(prompts), EList(named<QListWidget>(u"EList"_s, this)),
      Button2(named<QPushButton>(u"Button2"_s, u"&Vybrat"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"Zavřít"_s, this)),
      Button3(named<QPushButton>(u"Button3"_s, u"&Přidat"_s, this)),
      Button5(named<QPushButton>(u"Button5"_s, u"Upravit"_s, this)),
      Button4(named<QPushButton>(u"Button4"_s, u"Vy&mazat"_s, this))
{
    setObjectName(u"TUcely"_s);
    setWindowTitle(u"Možnosti účelů"_s);
    setModal(true);

    // Enter in the list presses "Vybrat".
    Button2->setDefault(true);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {Button2, Button3, Button5, Button4})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(Button1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(EList, 1);
    layout->addLayout(buttons);
    EList->setMinimumWidth(fontMetrics().horizontalAdvance(QString(30, u'n')));
    resize(sizeHint().width(), 280);
    // Tab goes down the buttons as they stand, "Zavřít" last.
    setTabOrder(EList, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button5);
    setTabOrder(Button5, Button4);
    setTabOrder(Button4, Button1);

    connect(Button2, &QPushButton::clicked, this, &TUcely::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TUcely::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TUcely::Button3Click);
    connect(Button5, &QPushButton::clicked, this, &TUcely::UpravitClick);
    connect(Button4, &QPushButton::clicked, this, &TUcely::Button4Click);
    // A double click picks the item as "Vybrat" does.
    connect(EList, &QListWidget::itemDoubleClicked, this, &TUcely::Button2Click);
}

void TUcely::showModal(const QStringList& list, PurposeEditor::HandBack handBack,
                       PurposeEditor::Pick pick)
{
    m_editor.start(list, std::move(handBack), std::move(pick));
    showList(-1);
    exec();
    // The list and callbacks are dropped once the dialog has closed.
    m_editor.start({}, {}, {});
}

void TUcely::keyPressEvent(QKeyEvent* event)
{
    // Esc presses "Zavřít"; only the window's close box hands nothing back.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TUcely::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EList->setFocus();
}

void TUcely::showList(int selectRow)
{
    EList->clear();
    EList->addItems(m_editor.list());
    // A row of -1 leaves no current item, and clearSelection makes sure nothing looks selected.
    EList->setCurrentRow(selectRow);
    if (selectRow < 0)
        EList->clearSelection();
}

void TUcely::Button2Click()
{
    // currentRow is used only while an item is selected, because the current row can stay set
    // after the selection is cleared.
    const int row = EList->selectedItems().isEmpty() ? -1 : EList->currentRow();
    if (m_editor.choose(row))
        accept();
}

void TUcely::Button1Click()
{
    m_editor.close();
    accept();
}

void TUcely::Button3Click()
{
    // A negative row means nothing was added, and the list is left as it is.
    const int row = m_editor.add();
    if (row >= 0)
        showList(row);
}

void TUcely::UpravitClick()
{
    const int row = EList->selectedItems().isEmpty() ? -1 : EList->currentRow();
    if (m_editor.change(row))
        showList(row);
}

void TUcely::Button4Click()
{
    const int row = EList->selectedItems().isEmpty() ? -1 : EList->currentRow();
    if (row < 0)
        return;
    m_editor.remove(row);
    // The same index is selected again, or the last row if the removed one was last. With 3 items,
    // removing row 2 gives min(2, 1) = 1. With an empty list it gives -1, so nothing is selected.
    showList(std::min(row, int(m_editor.list().size()) - 1));
}

} // namespace trasovnik
