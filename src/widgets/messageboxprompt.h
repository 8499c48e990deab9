#pragma once

#include "core/prompt.h"

class QWidget;

// The application's prompt service: plain message boxes, Yes/No and OK/Cancel questions and input boxes,
// over the active window, captioned with the application's name. The buttons read "Ya" / "Tidak" on
// questions, "OK" / "Batal" on OK/Cancel questions and input boxes, "OK" on messages, "Detail" on the button
// that unfolds a message's detail, each with its key underlined (Alt+Y or Y alone presses "Ya", T "Tidak",
// O "OK", B "Batal", D "Detail"); Escape answers No or Cancel. Return presses the focused button, which is
// at first the question's default (Prompt::Default): the declining one unless the caller says otherwise.
class MessageBoxPrompt : public Prompt {
public:
    void message(const QString &text, Icon icon = Icon::Information) override;
    // The message box with `detail` behind its details button ("Detail"), shown only when pressed.
    void detailedMessage(const QString &text, const QString &detail, Icon icon = Icon::Error) override;
    Answer ask(const QString &text, Buttons buttons, Icon icon = Icon::Question,
               Default preset = Default::Decline) override;
    std::optional<QString> input(const QString &caption, const QString &label,
                                 const QString &initial) override;
    // An input box for a secret (a pass phrase): empty at first, what is typed shows as dots.
    std::optional<QString> secretInput(const QString &caption, const QString &label);

private:
    static std::optional<QString> askText(const QString &caption, const QString &label, const QString &initial,
                                          int echoMode);
};

// The width a window needs for its title bar to show `caption` whole. Message and input boxes keep at least
// this width, however short their text; so do the program's own dialogs (keepCaptionWhole).
int captionWidth(const QWidget &window, const QString &caption);
// Keeps `window` at least as wide as its title bar needs for its caption (windowTitle(), set before).
void keepCaptionWhole(QWidget &window);

// Asks for a secret through the installed prompt: masked in the application's message boxes, an ordinary
// input box of any other prompt (the scripted one of the tests answers it like any other). Nothing when
// cancelled.
std::optional<QString> askSecret(const QString &caption, const QString &label);
