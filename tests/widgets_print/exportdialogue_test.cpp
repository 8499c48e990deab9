/*
 * Checks what ExportDialogue::run does after a successful export, using the hooks the dialogue
 * exposes. The run takes its target path from an injected save chooser and, when the user says Yes
 * to the view question, hands the file to an injected opener. setSaveChooser and setFileOpener
 * each return the hook they replace, and the test puts each one back so later tests get the
 * earlier behaviour. ScriptedPrompt supplies the scripted answer and records every question and
 * message shown.
 */
#include "support/qtprinters.h"
#include "support/scriptedprompt.h"

#include "widgets/exportdialogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An opener that counts its tries and opens the file or not.
ExportDialogue::FileOpener openerFor(bool opens, int &tries) {
    // tries is captured by reference, so the caller's counter must outlive the opener; each case
    // restores the previous opener before its counter goes out of scope.
    return [opens, &tries](const QString &) {
        ++tries;
        return opens;
    };
}

} // namespace

// "Lihat Hasil": Yes opens the exported file with its program; when no program can open it, the user is
// told so and where the file is, instead of nothing happening.
TEST(ExportDialogue, ViewingTheResultSaysWhenNoProgramCanOpenIt) {
    QTemporaryDir dir;
    // The expected message repeats the bare file name and then the whole native path, so a name
    // with spaces and dashes is used.
    const QString path = dir.filePath(QStringLiteral("792 01-03-2024 sd 31-03-2024.html"));
    const auto previousChooser = ExportDialogue::setSaveChooser(
        [&](const QString &, const QString &, const QString &) { return path; });

    ExportDialogue::Request request;
    request.variant = ExportDialogue::Variant::Html;
    request.headerText = QStringLiteral("792. Hasil Celup");
    request.startText = QStringLiteral("01/03/2024");
    request.endText = QStringLiteral("31/03/2024");
    // The writer creates a real file at the chosen path and throws if it cannot.
    request.write = [](const QString &file, ExportDialogue::FileFormat, const QString &) {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write("<html></html>") < 0)
            throw std::runtime_error("cannot write");
    };

    const QString cannotOpen = QStringLiteral("Maaf, tidak ada program untuk membuka file "
                                              "792 01-03-2024 sd 31-03-2024.html !\nFile tersimpan di ") +
                               QDir::toNativeSeparators(path);
    EXPECT_EQ(ExportDialogue::cannotOpenMessage(path), cannotOpen);
    const struct {
        const char *name;
        bool opens;
        Prompt::Answer answer;
        QStringList messages;
        int tries;
    } cases[] = {
        {"no program", false, Prompt::Answer::Yes, {cannotOpen}, 1},
        {"a program", true, Prompt::Answer::Yes, {}, 1},
        {"not wanted", false, Prompt::Answer::No, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int tries = 0;
        const auto previousOpener = ExportDialogue::setFileOpener(openerFor(c.opens, tries));
        ScriptedPrompt prompt;
        prompt.answer(c.answer);
        // run returns the saved path in every case, whatever the answer to the view question.
        EXPECT_EQ(ExportDialogue::run(request), path);
        EXPECT_EQ(prompt.questions(), QStringList{"Ekspor Data Sukses, Lihat Hasil ?"});
        EXPECT_EQ(prompt.messages(), c.messages);
        EXPECT_EQ(tries, c.tries);
        ExportDialogue::setFileOpener(previousOpener);
    }

    // An opener that tells nothing counts as having opened the file.
    int opened = 0;
    const auto previousOpener = ExportDialogue::setFileOpener([&](const QString &) { ++opened; });
    {
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Answer::Yes);
        ExportDialogue::run(request);
        EXPECT_TRUE(prompt.messages().isEmpty());
    }
    EXPECT_EQ(opened, 1);
    // Hooks are restored in reverse order of installation.
    ExportDialogue::setFileOpener(previousOpener);
    ExportDialogue::setSaveChooser(previousChooser);
}
