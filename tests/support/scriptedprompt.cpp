/*
 * Implements the test prompt: the constructor installs this object as the prompt and keeps the one
 * it replaced, and the destructor puts that one back and fails the test if queued answers remain.
 * Every box shown goes through record, which appends it to mShown and passes it to the observer.
 * ask and input then take the next reply from the front of mQueue and check that it fits the box.
 * The text accessors only filter mShown by kind.
 */
#include "scriptedprompt.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

ScriptedPrompt::ScriptedPrompt()
    : mPrevious(Prompt::install(this)) {}

ScriptedPrompt::~ScriptedPrompt() {
    Prompt::install(mPrevious);
    // The queue check runs after the previous prompt is back, and the failure lists every text
    // shown so the question that never came can be traced.
    if (!mAllowUnused && !mQueue.isEmpty())
        ADD_FAILURE() << mQueue.size()
                      << " prompt answer(s) left unused; texts shown: " << texts().join(" | ").toStdString();
}

ScriptedPrompt &ScriptedPrompt::answer(Answer answer) {
    // A reply with a button and no text; input reads it as Ok or Cancel.
    mQueue.append(Reply{answer, {}});
    return *this;
}

ScriptedPrompt &ScriptedPrompt::type(const QString &text) {
    // A reply without a button marks typed text for input; ask treats it as not fitting.
    mQueue.append(Reply{std::nullopt, text});
    return *this;
}

QStringList ScriptedPrompt::texts() const {
    QStringList out;
    for (const Shown &s : mShown)
        out << s.text;
    return out;
}

QStringList ScriptedPrompt::textsOf(Kind kind) const {
    QStringList out;
    for (const Shown &s : mShown) {
        if (s.kind == kind)
            out << s.text;
    }
    return out;
}

QStringList ScriptedPrompt::messages() const {
    return textsOf(Kind::Message);
}

QStringList ScriptedPrompt::questions() const {
    return textsOf(Kind::Question);
}

QString ScriptedPrompt::lastText() const {
    return mShown.isEmpty() ? QString() : mShown.last().text;
}

void ScriptedPrompt::message(const QString &text, Icon icon) {
    // Messages take nothing from the queue and are recorded with YesNo as their buttons.
    record(Shown{Kind::Message, text, {}, icon, Buttons::YesNo, {}});
}

void ScriptedPrompt::detailedMessage(const QString &text, const QString &detail, Icon icon) {
    record(Shown{Kind::Message, text, {}, icon, Buttons::YesNo, detail});
}

void ScriptedPrompt::record(Shown item) {
    mShown.append(item);
    if (mObserver)
        mObserver(mShown.last());
}

QStringList ScriptedPrompt::details() const {
    QStringList out;
    for (const Shown &s : mShown) {
        // A message without a detail adds an empty string, so details() lines up one to one with
        // messages().
        if (s.kind == Kind::Message)
            out << s.detail;
    }
    return out;
}

Prompt::Answer ScriptedPrompt::ask(const QString &text, Buttons buttons, Icon icon, Default preset) {
    // The question is recorded before the queue is checked, so even an unanswered one shows in
    // texts().
    record(Shown{Kind::Question, text, {}, icon, buttons, {}, preset});
    // The declining button depends on the box, No for Yes/No and Cancel otherwise, and is returned
    // on every failure below.
    const Answer decline = buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    if (mQueue.isEmpty()) {
        ADD_FAILURE() << "unexpected question with no answer queued: " << text.toStdString();
        return decline;
    }
    const Reply reply = mQueue.takeFirst();
    // A typed-text reply, or a button from the other pair such as Ok for a Yes/No question, does
    // not fit; the reply is consumed either way.
    const bool fits =
        reply.button &&
        (buttons == Buttons::YesNo ? (*reply.button == Answer::Yes || *reply.button == Answer::No)
                                   : (*reply.button == Answer::Ok || *reply.button == Answer::Cancel));
    if (!fits) {
        ADD_FAILURE() << "queued answer does not fit the question: " << text.toStdString();
        return decline;
    }
    return *reply.button;
}

std::optional<QString> ScriptedPrompt::input(const QString &caption, const QString &label,
                                             const QString &initial) {
    // An input box is recorded with its label as the text and its caption kept apart, always with
    // the Question icon and OK/Cancel buttons.
    record(Shown{Kind::Input, label, caption, Icon::Question, Buttons::OkCancel, {}});
    if (mQueue.isEmpty()) {
        ADD_FAILURE() << "unexpected input box with no answer queued: " << caption.toStdString() << ": "
                      << label.toStdString();
        return std::nullopt;
    }
    const Reply reply = mQueue.takeFirst();
    // Typed text is returned as entered, Ok returns the initial text unchanged, and Cancel or a
    // queued Yes/No gives no input.
    if (!reply.button)
        return reply.text;
    if (*reply.button == Answer::Ok)
        return initial;
    if (*reply.button != Answer::Cancel)
        ADD_FAILURE() << "queued Yes/No answer for an input box: " << label.toStdString();
    return std::nullopt;
}

void ScriptedPrompt::focusAfterInput(QWidget *window, QWidget *widget)
{
    // A QPointer turns null when its widget is deleted, so the deferred call below skips a window
    // or target that is gone before it runs.
    QPointer<QWidget> w(window), target(widget);
    setObserver([w, target](const Shown &shown) {
        if (shown.kind != Kind::Input || !target)
            return;
        // A zero-delay timer with target as context runs after input has returned and the event
        // loop turns, so focus moves only once the box would have closed; the call is dropped if
        // target is destroyed first.
        QTimer::singleShot(0, target, [w, target] {
            if (w)
                w->activateWindow();
            if (target)
                target->setFocus(Qt::ActiveWindowFocusReason);
        });
    });
}
