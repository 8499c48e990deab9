#pragma once

#include "core/prompt.h"

// The application's prompt service: plain message boxes, Yes/No and OK/Cancel questions and input boxes,
// over the active window, captioned with the application's name. The buttons read "Ya" / "Tidak" on
// questions, "OK" / "Batal" on OK/Cancel questions and input boxes, "OK" on messages; Escape answers No or
// Cancel.
class MessageBoxPrompt : public Prompt {
public:
    void message(const QString &text, Icon icon = Icon::Information) override;
    Answer ask(const QString &text, Buttons buttons, Icon icon = Icon::Question) override;
    std::optional<QString> input(const QString &caption, const QString &label,
                                 const QString &initial) override;
};
