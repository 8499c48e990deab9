#pragma once

#include <QString>

#include <optional>

// The one way the program talks to the user in message boxes, questions and input boxes. The application
// installs a message-box implementation (widgets/messageboxprompt.h); tests install a scripted one that
// answers in turn and records every text shown (tests/support/scriptedprompt.h).
class Prompt
{
public:
    enum class Icon { Information, Warning, Error, Question };
    enum class Buttons { YesNo, OkCancel };
    enum class Answer { Ok, Cancel, Yes, No };
    // The button that Return presses when the user has moved nowhere. A question whose Yes or OK destroys
    // something (deletes a document or a row, drops typed input, unposts, rebuilds) keeps the declining
    // button (No, Cancel) as its default, so a hasty Return loses nothing; only a question whose Yes harms
    // nothing ("Lihat Hasil ?") offers Yes first.
    enum class Default { Decline, Accept };

    virtual ~Prompt() = default;

    // A plain message with an OK button.
    virtual void message(const QString &text, Icon icon = Icon::Information) = 0;
    // A plain message with an OK button and, folded away under the box's "Detail", `detail`: what the
    // server or the system said in its own words, for whoever maintains the program. An empty detail is a
    // plain message. This default shows the text alone.
    virtual void detailedMessage(const QString &text, const QString &detail, Icon icon = Icon::Error);
    // A question; returns the button pressed (closing the box counts as No or Cancel). Unless `preset` says
    // otherwise the declining button is the default one.
    virtual Answer ask(const QString &text, Buttons buttons, Icon icon = Icon::Question,
                       Default preset = Default::Decline) = 0;
    // An input box; returns nothing when cancelled.
    virtual std::optional<QString> input(const QString &caption, const QString &label, const QString &initial) = 0;

    // The installed prompt. Before anything is installed, a prompt that writes messages to stderr and answers
    // every question with No / Cancel.
    static Prompt &instance();
    // Installs `prompt` (not owned; nullptr restores the default) and returns the previous one.
    static Prompt *install(Prompt *prompt);
};

class DbError;

// Shorthands for the installed prompt.
inline void showMessage(const QString &text, Prompt::Icon icon = Prompt::Icon::Information)
{
    Prompt::instance().message(text, icon);
}
inline bool askYesNo(const QString &text, Prompt::Icon icon = Prompt::Icon::Question,
                     Prompt::Default preset = Prompt::Default::Decline)
{
    return Prompt::instance().ask(text, Prompt::Buttons::YesNo, icon, preset) == Prompt::Answer::Yes;
}
// A question whose Yes harms nothing (viewing a file just written): Yes is its default button.
inline bool askHarmless(const QString &text)
{
    return askYesNo(text, Prompt::Icon::Question, Prompt::Default::Accept);
}
inline bool askOkCancel(const QString &text, Prompt::Icon icon = Prompt::Icon::Question)
{
    return Prompt::instance().ask(text, Prompt::Buttons::OkCancel, icon) == Prompt::Answer::Ok;
}
// A database error as the user reads it: its Indonesian text, with the server's own words (if any) under
// "Detail" (DbError::userText, DbError::technicalText).
void showDatabaseError(const DbError &error, Prompt::Icon icon = Prompt::Icon::Error);
