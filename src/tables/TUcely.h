#pragma once

#include "tables/PurposeEditor.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace trasovnik {

class Prompts;

// "Možnosti účelů": edits a copy of the trip form's purposes and puts the chosen one into
// the trip. Made once for the run; the list lives only while the dialog is open.
class TUcely : public QDialog
{
    Q_OBJECT

public:
    explicit TUcely(Prompts& prompts, QWidget* parent = nullptr);

    // Shows the dialog modally on a copy of list. handBack gets the list on "&Vybrat" and
    // "Zavřít", pick the chosen purpose on "&Vybrat"; the window's close box hands nothing.
    void showModal(const QStringList& list, PurposeEditor::HandBack handBack,
                   PurposeEditor::Pick pick);

    void Button2Click();
    void Button1Click();
    void Button3Click();
    void UpravitClick();
    void Button4Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showList(int selectRow);

    PurposeEditor m_editor;
    QListWidget* EList;
    QPushButton* Button2;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button5;
    QPushButton* Button4;
};

} // namespace trasovnik
