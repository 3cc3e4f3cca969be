// The question with "do not show again": one remembered flag per kind, for the run only.

#include "platform/QuestionCheck.h"
#include "platform/ScriptedPrompts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

using Kind = ScriptedPrompts::Kind;

// Each test builds its own ScriptedPrompts with answers queued as (answer, box ticked) and a
// QuestionCheck that takes them in order, then checks what QuestCheck returned, which prompts were
// shown and what notAgain reports.
class TestQuestionCheck : public QObject
{
    Q_OBJECT

private slots:
    // Every kind from 1 to KindCount must start with its flag clear.
    void flagsStartCleared();
    void answerWithoutBoxAsksAgain_data();
    void answerWithoutBoxAsksAgain();
    void tickedBoxSilencesTheKind_data();
    void tickedBoxSilencesTheKind();
    void otherKindsAreStillAsked();
    void boxIsShownUnticked();
    void kindsOutsideRangeAreAlwaysAsked_data();
    void kindsOutsideRangeAreAlwaysAsked();
    void newInstanceAsksAgain();
};

void TestQuestionCheck::flagsStartCleared()
{
    ScriptedPrompts prompts;
    QuestionCheck questions(prompts);
    for (int kind = 1; kind <= QuestionCheck::KindCount; ++kind)
        QVERIFY(!questions.notAgain(kind));
}

void TestQuestionCheck::answerWithoutBoxAsksAgain_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Ano") << true;
    QTest::newRow("Ne") << false;
}

void TestQuestionCheck::answerWithoutBoxAsksAgain()
{
    QFETCH(bool, yes);
    ScriptedPrompts prompts;
    // Two opposite answers with the box unticked: the second QuestCheck must show the prompt again
    // and return the opposite value, so an unticked box stores nothing.
    prompts.answerWithCheck(yes, false);
    prompts.answerWithCheck(!yes, false);
    QuestionCheck questions(prompts);

    QCOMPARE(questions.QuestCheck(u"Přepočítat tachometr?"_s, QuestionCheck::OdometerKind), yes);
    QVERIFY(!questions.notAgain(QuestionCheck::OdometerKind));
    QCOMPARE(questions.QuestCheck(u"Přepočítat tachometr?"_s, QuestionCheck::OdometerKind), !yes);
    QCOMPARE(prompts.texts(Kind::QuestionWithCheck).size(), 2);
    // Zero left over means each scripted answer was taken exactly once.
    QCOMPARE(prompts.unusedAnswers(), 0);
}

void TestQuestionCheck::tickedBoxSilencesTheKind_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Ano with the box") << true;
    // The box is stored whatever the answer, so even "Ne" with the box ticked makes every
    // later question of the kind answer "Ano" without being shown.
    QTest::newRow("Ne with the box") << false;
}

void TestQuestionCheck::tickedBoxSilencesTheKind()
{
    QFETCH(bool, yes);
    ScriptedPrompts prompts;
    // Only one answer is queued, with the box ticked, so any second prompt would find none.
    prompts.answerWithCheck(yes, true);
    QuestionCheck questions(prompts);

    const QString text = u"Čas příjezdu je dřívější než čas odjezdu. Pokračovat?"_s;
    QCOMPARE(questions.QuestCheck(text, QuestionCheck::TripTimesKind), yes);
    // The flag is set even in the "Ne" row, because the tick is stored whatever the answer.
    QVERIFY(questions.notAgain(QuestionCheck::TripTimesKind));
    QCOMPARE(prompts.texts(Kind::QuestionWithCheck), QStringList{text});

    // No answers are scripted any more: a question shown now would fail the test.
    for (int i = 0; i < 3; ++i)
        QVERIFY(questions.QuestCheck(text, QuestionCheck::TripTimesKind));
    // Four calls of QuestCheck but only the first reached the prompts.
    QCOMPARE(prompts.shown().size(), 1);
}

void TestQuestionCheck::otherKindsAreStillAsked()
{
    ScriptedPrompts prompts;
    prompts.answerWithCheck(true, true);   // kind 2, silenced
    prompts.answerWithCheck(false, false); // kind 1
    prompts.answerWithCheck(true, false);  // kind 3
    prompts.answerWithCheck(false, true);  // kind 1 again, now silenced
    QuestionCheck questions(prompts);

    QVERIFY(questions.QuestCheck(u"dva"_s, 2));
    QVERIFY(!questions.QuestCheck(u"jedna"_s, 1));
    QVERIFY(questions.QuestCheck(u"tři"_s, 3));
    // Kind 2 was ticked on its first showing, so this call returns "Ano" without taking an answer
    // from the queue.
    QVERIFY(questions.QuestCheck(u"dva"_s, 2));
    // Kind 1 is shown again; "Ne" is returned but the ticked box now sets its flag.
    QVERIFY(!questions.QuestCheck(u"jedna"_s, 1));
    // Kind 1 is now silenced, so "Ano" comes back without a prompt, although the last shown answer
    // for it was "Ne".
    QVERIFY(questions.QuestCheck(u"jedna"_s, 1));

    // Only four prompts appear: the repeat of "dva" and the last "jedna" were silenced.
    QCOMPARE(prompts.texts(Kind::QuestionWithCheck),
             (QStringList{u"dva"_s, u"jedna"_s, u"tři"_s, u"jedna"_s}));
    QVERIFY(questions.notAgain(1));
    QVERIFY(questions.notAgain(2));
    QVERIFY(!questions.notAgain(3));
    QCOMPARE(prompts.unusedAnswers(), 0);
}

void TestQuestionCheck::boxIsShownUnticked()
{
    // A question is only ever shown while its flag is clear, so the box starts unticked.
    ScriptedPrompts prompts;
    prompts.answerWithCheck(true, false);
    prompts.answerWithCheck(true, false);
    QuestionCheck questions(prompts);
    questions.QuestCheck(u"a"_s, 1);
    questions.QuestCheck(u"a"_s, 1);
    // Each recorded prompt must have been handed an unticked box.
    for (const ScriptedPrompts::Shown& shown : prompts.shown())
        QVERIFY(!shown.checked);
}

void TestQuestionCheck::kindsOutsideRangeAreAlwaysAsked_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("0") << 0;
    QTest::newRow("4") << 4;
    QTest::newRow("-1") << -1;
}

// For kinds outside 1..KindCount (the rows expect 0, 4 and -1 to be among them) a ticked box is
// ignored: both answers are shown, and neither this kind nor any valid kind gets a flag.
void TestQuestionCheck::kindsOutsideRangeAreAlwaysAsked()
{
    QFETCH(int, kind);
    ScriptedPrompts prompts;
    prompts.answerWithCheck(false, true);
    prompts.answerWithCheck(true, true);
    QuestionCheck questions(prompts);
    QVERIFY(!questions.QuestCheck(u"?"_s, kind));
    QVERIFY(questions.QuestCheck(u"?"_s, kind));
    QCOMPARE(prompts.shown().size(), 2);
    QVERIFY(!questions.notAgain(kind));
    for (int valid = 1; valid <= QuestionCheck::KindCount; ++valid)
        QVERIFY(!questions.notAgain(valid));
}

void TestQuestionCheck::newInstanceAsksAgain()
{
    // The flags live for the run only: a new start (a new instance) asks again.
    ScriptedPrompts prompts;
    prompts.answerWithCheck(true, true);
    // The second answer is left for the new instance; it is unticked, so no flag survives from it.
    prompts.answerWithCheck(false, false);
    {
        // This instance sets the flag for kind 2 and is destroyed at the end of the block.
        QuestionCheck questions(prompts);
        QVERIFY(questions.QuestCheck(u"x"_s, 2));
    }
    QuestionCheck questions(prompts);
    QVERIFY(!questions.notAgain(2));
    QVERIFY(!questions.QuestCheck(u"x"_s, 2));
    // One prompt from each instance.
    QCOMPARE(prompts.shown().size(), 2);
}

QTEST_GUILESS_MAIN(TestQuestionCheck)
#include "tst_questioncheck.moc"
