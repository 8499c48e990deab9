#include "prompt.h"

#include "dberror.h"

#include <cstdio>

namespace {

// Used until the application or a test installs its own: writes to stderr and declines every question, so a
// program without a user interface never blocks and never agrees to anything by accident.
class StderrPrompt : public Prompt {
public:
    void message(const QString &text, Icon) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void detailedMessage(const QString &text, const QString &detail, Icon) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        if (!detail.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(detail));
    }
    Answer ask(const QString &text, Buttons buttons, Icon, Default) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    std::optional<QString> input(const QString &caption, const QString &label, const QString &) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(label));
        return std::nullopt;
    }
};

StderrPrompt gDefaultPrompt;
Prompt *gInstalled = nullptr;

} // namespace

Prompt &Prompt::instance() {
    return gInstalled ? *gInstalled : gDefaultPrompt;
}

Prompt *Prompt::install(Prompt *prompt) {
    Prompt *previous = gInstalled;
    gInstalled = prompt;
    return previous;
}

void Prompt::detailedMessage(const QString &text, const QString &, Icon icon) {
    message(text, icon);
}

void showDatabaseError(const DbError &error, Prompt::Icon icon) {
    Prompt::instance().detailedMessage(error.userText(), error.technicalText(), icon);
}
