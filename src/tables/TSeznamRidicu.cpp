/*
 * Builds the drivers dialog: a one-column grid of names next to a navigator bar, four bound boxes
 * for the current driver below it, and an OK button. The grid model, the navigator and the boxes
 * all work on the same DataSet, so the current record shown in each is the same one. Store errors
 * from each of them end in showError. OK and Esc first flush every box into the record, then
 * RecordSave checks the name and saves. The dialog closes only on Result::Close; otherwise the
 * name box gets the focus back.
 */
#include "tables/TSeznamRidicu.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "platform/DeleteQuestion.h"
#include "platform/Prompts.h"
#include "tables/EditGrid.h"
#include "tables/EditGridModel.h"
#include "widgets/DBEdit.h"
#include "widgets/DBNavigator.h"
#include "widgets/Named.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

// RecordSave is given the name field and the message it shows when the name is empty.
TSeznamRidicu::TSeznamRidicu(DataSet& ridici, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_ridici(ridici), m_prompts(prompts),
      m_save(ridici, driver::JmenoPrijmeni, u"Jméno řidiče je nutný parametr !!!"_s, prompts),
      m_model(new EditGridModel(ridici, {{driver::JmenoPrijmeni, u"Jméno a příjmení"_s}}, this)),
      RxDBGrid1(named<EditGrid>(u"RxDBGrid1"_s, this)),
      m_navigator(named<DBNavigator>(u"navigator"_s, this)),
      Button4(named<QPushButton>(u"Button4"_s, u"&OK"_s, this))
{
    setObjectName(u"TSeznamRidicu"_s);
    setWindowTitle(u"Seznam řidičů"_s);
    setModal(true);

    RxDBGrid1->setGridModel(m_model);
    RxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    RxDBGrid1->setMinimumHeight(140);
    addCsvExportAction(*RxDBGrid1, prompts);
    m_navigator->setDataSet(&ridici);
    m_navigator->setVisibleButtons(DBNavigator::Prior | DBNavigator::Next | DBNavigator::Insert |
                                   DBNavigator::Delete);
    // The navigator asks through Prompts before deleting a driver.
    m_navigator->setConfirmDelete([this] { return m_prompts.confirm(deleteRecordQuestion()); });
    connect(m_navigator, &DBNavigator::storeError, this, &TSeznamRidicu::showError);

    auto* form = new QFormLayout;
    // Each entry gives the box's object name, its bound field and its label with an & mnemonic.
    // The order fixes m_boxes as name, street, town, note, and the tab order and first() depend on
    // that.
    const struct
    {
        const char16_t* name;
        QStringView field;
        const char16_t* label;
    } boxes[] = {
        {u"DBEdit1", driver::JmenoPrijmeni, u"&Jméno a příjmení"},
        {u"DBEdit2", driver::Ulice, u"&Ulice"},
        {u"DBEdit3", driver::Misto, u"&Místo"},
        {u"DBEdit4", driver::Poznamka, u"Po&známka"},
    };
    for (const auto& box : boxes) {
        auto* edit = named<DBEdit>(QString::fromUtf16(box.name), this);
        edit->bind(&ridici, box.field);
        // The filter lets eventFilter handle Enter in each box.
        edit->installEventFilter(this);
        connect(edit, &DBEdit::storeError, this, &TSeznamRidicu::showError);
        auto* label = new QLabel(QString::fromUtf16(box.label), this);
        label->setBuddy(edit);
        form->addRow(label, edit);
        m_boxes.append(edit);
    }
    QFont bold = m_boxes.first()->font();
    bold.setBold(true);
    m_boxes.first()->setFont(bold);
    form->labelForField(m_boxes.first())->setFont(bold);
    // The minimum width is half the width of 32 'M' characters, about 16 wide letters.
    for (DBEdit* edit : std::as_const(m_boxes))
        edit->setMinimumWidth(fontMetrics().horizontalAdvance(QString(32, u'M')) / 2);

    auto* top = new QHBoxLayout;
    top->addWidget(RxDBGrid1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(m_navigator);
    side->addStretch();
    top->addLayout(side);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);

    setTabOrder(m_boxes[0], m_boxes[1]);
    setTabOrder(m_boxes[1], m_boxes[2]);
    setTabOrder(m_boxes[2], m_boxes[3]);
    setTabOrder(m_boxes[3], Button4);
    // Tab goes from OK back into the grid.
    setTabOrder(Button4, RxDBGrid1);
    // The bar comes last, and Tab reaches it: without it a driver could not be added or
    // deleted from the keyboard.
    QWidget* last = RxDBGrid1;
    for (const DBNavigator::Button which :
         {DBNavigator::Prior, DBNavigator::Next, DBNavigator::Insert, DBNavigator::Delete}) {
        QWidget* button = m_navigator->button(which);
        // StrongFocus lets each navigator button take focus by Tab.
        button->setFocusPolicy(Qt::StrongFocus);
        setTabOrder(last, button);
        last = button;
    }

    connect(Button4, &QPushButton::clicked, this, &TSeznamRidicu::Button4Click);
    // Queued so the message appears after the grid edit that failed has finished.
    connect(m_model, &EditGridModel::storeError, this, &TSeznamRidicu::showError,
            Qt::QueuedConnection);
}

void TSeznamRidicu::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every showing starts in the name box.
    m_boxes.first()->setFocus();
}

bool TSeznamRidicu::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a box moves on to the next control, as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* edit = qobject_cast<DBEdit*>(watched)) {
                // Focus moves on only when the box wrote its text into the record; a failed flush
                // leaves the focus in the box. Either way the key is swallowed, so it never
                // reaches the dialog.
                if (edit->flush())
                    focusNextChild();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TSeznamRidicu::flushAll()
{
    // Stops at the first box that fails, and the boxes after it stay unflushed.
    for (DBEdit* edit : std::as_const(m_boxes)) {
        if (!edit->flush())
            return false;
    }
    return true;
}

void TSeznamRidicu::showError(const QString& text)
{
    m_prompts.message(text);
}

void TSeznamRidicu::Button4Click()
{
    if (!flushAll())
        return;
    // Any result other than Close keeps the dialog open.
    if (m_save.save() == RecordSave::Result::Close) {
        accept();
        return;
    }
    m_boxes.first()->setFocus();
}

void TSeznamRidicu::reject()
{
    // Esc presses "&OK".
    Button4Click();
}

} // namespace trasovnik
