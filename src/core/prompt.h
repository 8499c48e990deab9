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

    virtual ~Prompt() = default;

    // A plain message with an OK button.
    virtual void message(const QString &text, Icon icon = Icon::Information) = 0;
    // A plain message with an OK button and, folded away under the box's "Detail", `detail`: what the
    // server or the system said in its own words, for whoever maintains the program. An empty detail is a
    // plain message. This default shows the text alone.
    virtual void detailedMessage(const QString &text, const QString &detail, Icon icon = Icon::Error);
    // A question; returns the button pressed (closing the box counts as No or Cancel).
    virtual Answer ask(const QString &text, Buttons buttons, Icon icon = Icon::Question) = 0;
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
inline bool askYesNo(const QString &text, Prompt::Icon icon = Prompt::Icon::Question)
{
    return Prompt::instance().ask(text, Prompt::Buttons::YesNo, icon) == Prompt::Answer::Yes;
}
inline bool askOkCancel(const QString &text, Prompt::Icon icon = Prompt::Icon::Question)
{
    return Prompt::instance().ask(text, Prompt::Buttons::OkCancel, icon) == Prompt::Answer::Ok;
}
// A database error as the user reads it: its Indonesian text, with the server's own words (if any) under
// "Detail" (DbError::userText, DbError::technicalText).
void showDatabaseError(const DbError &error, Prompt::Icon icon = Prompt::Icon::Error);
