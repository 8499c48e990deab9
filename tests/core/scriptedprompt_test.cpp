// The scripted prompt that the other test areas rely on.
#include "support/qtprinters.h"
#include "support/scriptedprompt.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(ScriptedPromptTest, AnswersInOrderAndRecordsEveryText) {
    // This is the prompt in place before the scripted one; it must be back once the scripted one
    // is destroyed.
    Prompt *before = &Prompt::instance();
    {
        // While a ScriptedPrompt lives, Prompt::instance() returns it.
        ScriptedPrompt prompt;
        EXPECT_EQ(&Prompt::instance(), &prompt);
        // Answers are used up in call order. showMessage takes none, so Yes goes to askYesNo, the
        // typed text to the first input, Cancel to askOkCancel, and cancelInput to the second
        // input.
        prompt.answer(Prompt::Answer::Yes).type("792-0001").answer(Prompt::Answer::Cancel).cancelInput();
        showMessage("Data sudah diposting !");
        EXPECT_TRUE(askYesNo("Hapus data ?"));
        EXPECT_EQ(Prompt::instance().input("Cari", "No. Nota", ""), std::optional<QString>("792-0001"));
        EXPECT_FALSE(askOkCancel("Lanjut ?"));
        // A cancelled input gives nullopt, not the default "x".
        EXPECT_EQ(Prompt::instance().input("Cari", "No. Bukti", "x"), std::nullopt);
        EXPECT_EQ(prompt.texts(), QStringList({"Data sudah diposting !", "Hapus data ?", "No. Nota",
                                               "Lanjut ?", "No. Bukti"}));
        EXPECT_EQ(prompt.messages(), QStringList{"Data sudah diposting !"});
        EXPECT_EQ(prompt.questions(), QStringList({"Hapus data ?", "Lanjut ?"}));
        EXPECT_EQ(prompt.lastText(), "No. Bukti");
        EXPECT_EQ(prompt.pendingAnswers(), 0);
    }
    EXPECT_EQ(&Prompt::instance(), before);
}

// EXPECT_NONFATAL_FAILURE passes only when the block records exactly one nonfatal failure whose
// message contains the given text.
TEST(ScriptedPromptTest, UnexpectedOrMismatchedQuestionsFailTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompt prompt;
            EXPECT_FALSE(askYesNo("Simpan ?"));
        },
        "no answer queued: Simpan ?");
    // A Yes answer queued for an OK/Cancel question does not fit the question, so askOkCancel
    // returns false.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompt prompt;
            prompt.answer(Prompt::Answer::Yes);
            EXPECT_FALSE(askOkCancel("Lanjut ?"));
        },
        "does not fit");
    // An answer still queued when the prompt is destroyed fails the test.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompt prompt;
            prompt.answer(Prompt::Answer::Yes);
        },
        "left unused");
}

} // namespace
