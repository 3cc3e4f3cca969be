/*
 * Lists the backup copies of the folder and restores the chosen one into a file the user names.
 * fill reads the folder into m_copies and builds one row per copy; each row stores its index into
 * that vector. chosen maps the selected row back to its entry. restoreChosen copies that entry and
 * runs restore under runCommand. restore verifies the copy, asks for a target file, checks the
 * refusal rules and the overwrite question, and writes the file. Choosing to open a restored
 * logbook stores its path and accepts the dialog, which skips the re-read.
 */
#include "app/TRestore.h"

#include "data/History.h"
#include "data/StoreError.h"
#include "document/CommandGuard.h"
#include "platform/CzFormat.h"
#include "platform/Prompts.h"
#include "widgets/Named.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Only SourceColumn also carries the row's index into m_copies, in Qt::UserRole.
enum Column { SourceColumn, DayColumn, RecordsColumn, HeadColumn };

// Enough of a head to tell copies apart at a glance; the whole one is in the tooltip.
constexpr int shownHeadLength = 16;

// A wait cursor while a long file operation runs.
auto busy()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor when it leaves scope, also when the wrapped operation throws.
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

// The file dialog for the restored file: the copy's kind, in the start folder, under the
// source's own name.
FileRequest targetRequest(const backups::Copy& copy, const QString& directory)
{
    const QString suffix = QFileInfo(copy.source).suffix();
    QString filter = u"Všechny soubory (*)"_s;
    // Suffixes compare without case, so "kniha.TRS" also gets the Trasovník filter; an unknown
    // suffix keeps the all-files filter.
    if (suffix.compare(u"trs"_s, Qt::CaseInsensitive) == 0)
        filter = u"Trasovník (*.trs)"_s;
    else if (suffix.compare(u"phm"_s, Qt::CaseInsensitive) == 0)
        filter = u"Nákup PHM (*.phm)"_s;
    else if (suffix.compare(u"opr"_s, Qt::CaseInsensitive) == 0)
        filter = u"Opravy vozidel (*.opr)"_s;
    return {u"Obnovit ze zálohy / Uložit jako"_s, filter, suffix,
            QDir(directory).filePath(copy.source)};
}

} // namespace

TRestore::TRestore(Prompts& prompts, Setup setup, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_setup(std::move(setup)),
      m_folder(named<QLabel>(u"folder"_s, this)), m_list(named<QTreeWidget>(u"copies"_s, this)),
      m_empty(named<QLabel>(u"empty"_s, this)),
      m_restore(named<QPushButton>(u"restore"_s, u"Obnovit..."_s, this)),
      m_close(named<QPushButton>(u"close"_s, u"Zavřít"_s, this))
{
    setObjectName(u"TRestore"_s);
    setWindowTitle(u"Obnovit ze zálohy"_s);
    setModal(true);

    m_folder->setText(u"Zálohy ve složce %1"_s.arg(QDir::toNativeSeparators(m_setup.folder)));
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_empty->setText(u"Ve složce zatím není žádná záloha."_s);

    m_list->setColumnCount(4);
    m_list->setHeaderLabels({u"Soubor"_s, u"Den zálohy"_s, u"Záznamů"_s, u"Otisk"_s});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    const QFontMetrics metrics = fontMetrics();
    m_list->setMinimumSize(metrics.averageCharWidth() * 80, metrics.height() * 12);

    m_restore->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_restore);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_folder);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_empty);
    layout->addLayout(buttons);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_restore->setEnabled(chosen() != nullptr); });
    connect(m_list, &QTreeWidget::itemActivated, this, &TRestore::restoreChosen);
    connect(m_restore, &QPushButton::clicked, this, &TRestore::restoreChosen);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    fill();
}

void TRestore::fill()
{
    m_list->clear();
    // Replacing m_copies invalidates every pointer chosen() handed out earlier.
    m_copies = backups::list(m_setup.folder);
    for (std::size_t i = 0; i < m_copies.size(); ++i) {
        const backups::Copy& copy = m_copies[i];
        auto* item = new QTreeWidgetItem(m_list);
        item->setData(SourceColumn, Qt::UserRole, qulonglong(i));
        item->setText(SourceColumn, copy.source);
        item->setToolTip(SourceColumn, QDir::toNativeSeparators(copy.path));
        item->setText(DayColumn, fmt::formatDateEdit(copy.day));
        item->setTextAlignment(RecordsColumn, Qt::AlignRight | Qt::AlignVCenter);
        // A copy that cannot be read stays in the list: its restore says why.
        try {
            const history::Summary summary = history::summarize(copy.path);
            item->setText(RecordsColumn, QString::number(summary.records));
            if (summary.head.isEmpty()) {
                item->setText(HeadColumn, u"bez historie"_s);
            } else {
                const QString head = QString::fromLatin1(summary.head);
                // A head is cut to sixteen characters plus an ellipsis; for example, a
                // forty-character head shows its first sixteen.
                item->setText(HeadColumn, head.left(shownHeadLength) + u'…');
                item->setToolTip(HeadColumn, head);
            }
        } catch (const StoreError& error) {
            item->setText(RecordsColumn, u"?"_s);
            item->setText(HeadColumn, u"nelze přečíst"_s);
            item->setToolTip(HeadColumn, error.text());
        }
    }
    const bool any = !m_copies.empty();
    m_list->setVisible(any);
    m_empty->setVisible(!any);
    // The first row is selected so that "Obnovit..." is enabled at once.
    if (any)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    m_restore->setEnabled(chosen() != nullptr);
}

const backups::Copy* TRestore::chosen() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const auto index = selected.constFirst()->data(SourceColumn, Qt::UserRole).toULongLong();
    // An index past the end of m_copies gives no choice rather than a bad pointer.
    return index < m_copies.size() ? &m_copies[index] : nullptr;
}

void TRestore::restoreChosen()
{
    const backups::Copy* copy = chosen();
    if (!copy)
        return;
    // The list is read again afterwards; the restore works on its own copy of the entry.
    const backups::Copy entry = *copy;
    runCommand(m_prompts, [this, &entry] { restore(entry); });
    // When a logbook is to be opened, the dialog has already been accepted, so the folder is not
    // read again.
    if (m_logbookToOpen.isEmpty())
        fill();
}

void TRestore::restore(const backups::Copy& copy)
{
    history::Verdict verdict;
    {
        // The braces end the wait cursor before any message box appears.
        const auto wait = busy();
        verdict = history::verifyFile(copy.path);
    }
    // An intact copy only has its verdict shown; a broken one goes on only if the user confirms.
    if (verdict.intact)
        m_prompts.message(verdict.text);
    else if (!restoreBrokenAnyway(verdict.text))
        return;

    const QString target = m_prompts.saveFileName(targetRequest(copy, m_setup.directory));
    // An empty name means the file dialog was cancelled.
    if (target.isEmpty())
        return;
    // The last field is true when the copy failed verification.
    backups::Restore request{copy.path, target, m_setup.openFiles, true, !verdict.intact};
    // What no answer can allow is said before the question about replacing a file.
    if (const QString refused = backups::refusal(request); !refused.isEmpty()) {
        m_prompts.message(refused);
        return;
    }
    // The overwrite question comes only when the target exists; "Ne" stops the restore.
    if (QFileInfo::exists(target) &&
        !m_prompts.question(u"Chcete přepsat soubor "_s + QFileInfo(target).fileName() + u"?"_s))
        return;
    {
        const auto wait = busy();
        backups::restore(request);
    }
    // Any other kind of copy only gets its new location reported.
    if (!copy.isLogbook()) {
        m_prompts.message(
            u"Záloha je obnovena do souboru %1."_s.arg(QDir::toNativeSeparators(target)));
        return;
    }
    if (m_prompts.question(u"Otevřít obnovenou knihu jízd?"_s)) {
        // The path is set before accept so that the caller can read it through logbookToOpen once
        // the dialog has closed.
        m_logbookToOpen = target;
        accept();
    }
}

bool TRestore::restoreBrokenAnyway(const QString& verdict)
{
    QMessageBox box(QMessageBox::Warning, u"Trasovník"_s, verdict + u"\n\nPřesto zálohu obnovit?"_s,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(u"restoreBroken"_s);
    // Plain text, so the verdict shows as written.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    // No is both the default and the Escape button, so Enter or Escape never restores a broken
    // copy.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace trasovnik
