// The splash window shown during start-up and the about box.

#include "app/TAboutBoxIn.h"
#include "app/TAboutForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "support/OnModal.h"
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    // The count only grows, and tests compare it before and after a call.
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returns the base result, false, so paints still reach the widget.
        return QObject::eventFilter(watched, event);
    }
};

QString labelText(const QWidget& window, const QString& name)
{
    const auto* label = window.findChild<QLabel*>(name);
    // A missing label yields a placeholder text, so QCOMPARE fails naming the absent label instead
    // of dereferencing null.
    return label ? label->text() : u"<missing %1>"_s.arg(name);
}

} // namespace

// Checks the splash window and the about box through object names and their visible state.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void splashLooks()
    {
        TAboutForm splash;
        QVERIFY(splash.isWindow());
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(labelText(splash, u"productName"_s), u"Trasovník"_s);
        QCOMPARE(labelText(splash, u"waitText"_s),
                 u"Počkejte prosím, než program načte potřebné soubory ..."_s);
        const auto* name = splash.findChild<QLabel*>(u"productName"_s);
        const auto* wait = splash.findChild<QLabel*>(u"waitText"_s);
        // The product name must be at least twice the point size of the wait text.
        QVERIFY(name->font().pointSizeF() >= 2 * wait->font().pointSizeF());

        auto* bar = splash.findChild<QProgressBar*>(u"PB"_s);
        QVERIFY(bar);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 0);
    }

    void splashCentred()
    {
        TAboutForm splash;
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        const QPoint screenCentre = splash.screen()->availableGeometry().center();
        const QPoint offset = splash.frameGeometry().center() - screenCentre;
        // Allows two pixels of rounding in total, across x and y, between the frame centre and the
        // centre of the available screen area.
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(u"off the centre by %1, %2"_s.arg(offset.x()).arg(offset.y())));
    }

    void progress_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("shown");
        QTest::newRow("start") << 1 << 1;
        QTest::newRow("middle") << 40 << 40;
        QTest::newRow("end") << 100 << 100;
        // Values outside 0–100 are expected to be clamped: 150 shows 100 and -3 shows 0.
        QTest::newRow("above the end") << 150 << 100;
        QTest::newRow("below the start") << -3 << 0;
    }

    void progress()
    {
        QFETCH(int, set);
        QFETCH(int, shown);
        TAboutForm splash;
        // Starting from 5 makes every row, including the 0 expected for -3, differ from the
        // previous value.
        splash.setProgress(5); // a value the rows change from
        splash.setProgress(set);
        QCOMPARE(splash.progress(), shown);
        QCOMPARE(splash.findChild<QProgressBar*>(u"PB"_s)->value(), shown);
    }

    // No event loop runs during start-up: every paint has to happen inside the calls.
    void paintsAtOnce()
    {
        TAboutForm splash;
        PaintCounter textPaints;
        splash.findChild<QLabel*>(u"waitText"_s)->installEventFilter(&textPaints);
        splash.showNow();
        QVERIFY(splash.isVisible());
        QVERIFY(textPaints.paints >= 1);

        auto* bar = splash.findChild<QProgressBar*>(u"PB"_s);
        PaintCounter barPaints;
        bar->installEventFilter(&barPaints);
        splash.setProgress(30);
        QVERIFY(barPaints.paints >= 1);
        // A second value must paint again, not only the first value shown.
        const int before = barPaints.paints;
        splash.setProgress(60);
        QVERIFY(barPaints.paints > before);
        QCOMPARE(bar->value(), 60);
    }

    void aboutBoxTexts_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("line");
        // An empty application version is expected to give an empty, hidden version line, while
        // "1.2.3" becomes "Verze 1.2.3".
        QTest::newRow("no version") << QString() << QString();
        QTest::newRow("version") << u"1.2.3"_s << u"Verze 1.2.3"_s;
    }

    void aboutBoxTexts()
    {
        QFETCH(QString, version);
        QFETCH(QString, line);
        const QString before = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(version);
        TAboutBoxIn about;
        // The version is restored at once, so later rows start from the original. The label
        // checked below must therefore have taken its text at construction.
        QCoreApplication::setApplicationVersion(before);

        QVERIFY(about.isModal());
        QCOMPARE(labelText(about, u"productName"_s), u"Trasovník"_s);
        QCOMPARE(labelText(about, u"description"_s), u"Kniha jízd s výpočtem cestovních náhrad"_s);
        const auto* versionLabel = about.findChild<QLabel*>(u"version"_s);
        QVERIFY(versionLabel);
        QCOMPARE(versionLabel->text(), line);
        // isVisibleTo checks the label's own visibility within the box, even though the box is
        // never shown.
        QCOMPARE(versionLabel->isVisibleTo(&about), !line.isEmpty());
        const auto* ok = about.findChild<QPushButton*>(u"OKButton"_s);
        QVERIFY(ok);
        QCOMPARE(ok->text(), u"OK"_s);
        QVERIFY(ok->isDefault());
    }

    void aboutBoxCloses_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << false << int(QDialog::Accepted);
        QTest::newRow("Escape") << true << int(QDialog::Rejected);
    }

    void aboutBoxCloses()
    {
        QFETCH(bool, escape);
        QFETCH(int, result);
        TAboutBoxIn about;
        bool wasModal = false;
        // The callback is called with the modal widget while exec runs, and it presses Escape or
        // clicks OK there.
        testsupport::ModalDrive drive([&](QWidget* modal) {
            wasModal = modal == &about;
            if (escape)
                QTest::keyClick(modal, Qt::Key_Escape);
            else
                QTest::mouseClick(modal->findChild<QPushButton*>(u"OKButton"_s), Qt::LeftButton);
        });
        // Escape is expected to reject and OK to accept, and exec returns that code.
        QCOMPARE(about.exec(), result);
        VERIFY_MODAL_DRIVEN(drive);
        QVERIFY(wasModal);
        // Closing by either path hides the box.
        QVERIFY(!about.isVisible());
    }
};

// QTEST_MAIN supplies main and the application object that the widgets need.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
