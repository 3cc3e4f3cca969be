#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace trasovnik {

// The distance dialog "Vzdálenost": the odometer readings at the start and at the end of a
// trip and the distance. It writes nothing itself; the opener puts the trip's values in with
// setValues() and, after "&OK" (exec() returns Accepted), reads begin(), end() and distance()
// into the trip. A typed end gives the distance, a typed start or distance gives the end.
class TVzdalenost : public QDialog
{
    Q_OBJECT

public:
    explicit TVzdalenost(QWidget* parent = nullptr);

    // The values of the three boxes; a box that does not read as a number gives 0.
    double begin() const;
    double end() const;
    double distance() const;

    // Puts values into the boxes, shown without decimals.
    void setValues(double begin, double end, double distance);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void boxLeft(QLineEdit* box);
    void TEndExit();
    void endFromDistance();
    void Button2Click();
    void Button1Click();

    QLineEdit* TBegin;
    QLineEdit* TEnd;
    QLineEdit* Celk;
    QPushButton* Button2;
    QPushButton* Button1;
};

} // namespace trasovnik
