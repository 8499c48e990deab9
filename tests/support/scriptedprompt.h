#pragma once

#include "core/prompt.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

#include <functional>
#include <optional>

// The prompt service for tests: answers questions and input boxes from a queue filled beforehand, in order,
// and records every text shown (messages, questions, input labels) in the order shown. It installs itself
// when created and puts the previous prompt back when it goes, so one object per test is enough:
//
//     ScriptedPrompt prompt;
//     prompt.answer(Prompt::Answer::Yes).type("792-0001");
//     screen.BtnHapusClick();
//     EXPECT_EQ(prompt.texts(), QStringList{"Hapus data ?", ...});
//
// A question or input box with no answer queued, or an answer of the wrong kind (Yes to an OK/Cancel box,
// a button to an input box other than Ok/Cancel) fails the running test and is declined (No, Cancel, no
// input). Answers still queued when the object goes fail the test too, unless allowUnusedAnswers() was
// called: a question the test expected did not come.
class ScriptedPrompt : public Prompt {
public:
    enum class Kind { Message, Question, Input };
    struct Shown {
        Kind kind;
        QString text;    // the message, the question, or the input box's label
        QString caption; // input boxes only
        Icon icon = Icon::Information;
        Buttons buttons = Buttons::YesNo; // questions only
        QString detail;                   // messages only: what lies under the box's "Detail"
        Default preset = Default::Decline; // questions only: the button Return presses at first
    };

    ScriptedPrompt();
    ~ScriptedPrompt() override;
    ScriptedPrompt(const ScriptedPrompt &) = delete;
    ScriptedPrompt &operator=(const ScriptedPrompt &) = delete;

    // Queues the button for the next question (or Ok / Cancel for the next input box: Ok keeps the initial
    // text, Cancel cancels it).
    ScriptedPrompt &answer(Answer answer);
    // Queues the text typed into the next input box, confirmed with OK.
    ScriptedPrompt &type(const QString &text);
    // Queues a cancelled input box.
    ScriptedPrompt &cancelInput() { return answer(Answer::Cancel); }
    // Does not fail the test for answers left in the queue.
    void allowUnusedAnswers() { mAllowUnused = true; }
    int pendingAnswers() const { return mQueue.size(); }

    // Everything shown, in order.
    const QVector<Shown> &shown() const { return mShown; }
    // The texts of everything shown, in order (messages, questions, input labels).
    QStringList texts() const;
    QStringList messages() const;
    QStringList questions() const;
    // The details of the messages shown, in order ("" for a message without one).
    QStringList details() const;
    // The last text shown, "" when nothing was.
    QString lastText() const;
    // Calls `observer` with everything shown at the moment it is shown, while the box would be up: a test
    // reads the windows behind a message as the user sees them then. An empty function stops it.
    void setObserver(std::function<void(const Shown &)> observer) { mObserver = std::move(observer); }
    // After every input box, gives `window` and its `widget` the keyboard as the box closes, as a window
    // manager does (openbox hands it to the window under the box): a list that asked for a filter must take
    // it back. Replaces the observer.
    void focusAfterInput(QWidget *window, QWidget *widget);
    // Forgets the texts shown so far (the queue stays).
    void clearShown() { mShown.clear(); }

    void message(const QString &text, Icon icon = Icon::Information) override;
    void detailedMessage(const QString &text, const QString &detail, Icon icon = Icon::Error) override;
    Answer ask(const QString &text, Buttons buttons, Icon icon = Icon::Question,
               Default preset = Default::Decline) override;
    std::optional<QString> input(const QString &caption, const QString &label,
                                 const QString &initial) override;

private:
    struct Reply {
        std::optional<Answer> button;
        QString text;
    };
    QStringList textsOf(Kind kind) const;

    Prompt *mPrevious = nullptr;
    QVector<Reply> mQueue;
    QVector<Shown> mShown;
    bool mAllowUnused = false;
    std::function<void(const Shown &)> mObserver;
    void record(Shown item);
};
