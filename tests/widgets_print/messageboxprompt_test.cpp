/*
 * Checks the button texts and answers of MessageBoxPrompt's modal boxes. Each prompt call blocks
 * in its own modal loop, so buttonsOf schedules a poll on a timer before calling it. The poll
 * waits for the active modal widget, records the texts of its visible buttons and then runs an
 * action that answers the box, which lets the blocked call return. The sorted texts make the
 * comparison independent of the order in which the style lays the buttons out.
 */
#include "support/qtprinters.h"

#include "widgets/messageboxprompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Only visible buttons count, so a hidden button with the same text is never clicked; on no match,
// the failure is recorded and nullptr returned.
QAbstractButton *buttonNamed(QWidget *box, const QString &text) {
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->text() == text)
            return button;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// The texts of the buttons of the box that `open` shows (sorted), after `act` answered it.
template <typename Open> QStringList buttonsOf(Open open, std::function<void(QWidget *)> act) {
    // State shared by buttonsOf and every scheduled copy of the poll, held in a shared_ptr because
    // the timer keeps copies of the poll after they are scheduled.
    struct Watch {
        QStringList texts;
        int attempts = 0;
        bool done = false;
    };
    auto watch = std::make_shared<Watch>();
    // The poll refers to itself only through a weak_ptr: a strong capture would make the function
    // own itself and never be freed. Once buttonsOf returns and drops poll, lock fails and no
    // further retry is scheduled.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [watch, act, weak = std::weak_ptr<std::function<void()>>(poll)] {
        if (watch->done)
            return;
        QWidget *box = QApplication::activeModalWidget();
        if (!box) {
            // Gives up after 200 tries about 10 ms apart, roughly two seconds, if no modal box has
            // appeared.
            if (++watch->attempts < 200)
                if (auto again = weak.lock())
                    QTimer::singleShot(10, *again);
            return;
        }
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            if (button->isVisible())
                watch->texts << button->text();
        }
        // Sorting by text puts "&Tidak" before "&Ya" and "&Batal" before "&OK", as the expected
        // lists are written.
        watch->texts.sort();
        // done is set before act answers the box, so a retry already queued finds it set and does
        // nothing.
        watch->done = true;
        act(box);
    };
    QTimer::singleShot(0, *poll);
    open();
    // Set again after open returns, so a retry still queued from a box that never appeared stops
    // too.
    watch->done = true;
    return watch->texts;
}

} // namespace

// Questions, messages and input boxes speak the department's language on their buttons; the button
// pressed (or Escape) gives the answer.
TEST(MessageBoxPrompt, ButtonsAreIndonesianAndGiveTheirAnswer) {
    MessageBoxPrompt prompt;
    const struct {
        Prompt::Buttons buttons;
        QStringList texts;
        const char *press; // nullptr: Escape
        Prompt::Answer answer;
    } cases[] = {
        {Prompt::Buttons::YesNo, {"&Tidak", "&Ya"}, "&Ya", Prompt::Answer::Yes},
        {Prompt::Buttons::YesNo, {"&Tidak", "&Ya"}, "&Tidak", Prompt::Answer::No},
        {Prompt::Buttons::YesNo, {"&Tidak", "&Ya"}, nullptr, Prompt::Answer::No},
        {Prompt::Buttons::OkCancel, {"&Batal", "&OK"}, "&OK", Prompt::Answer::Ok},
        {Prompt::Buttons::OkCancel, {"&Batal", "&OK"}, "&Batal", Prompt::Answer::Cancel},
        {Prompt::Buttons::OkCancel, {"&Batal", "&OK"}, nullptr, Prompt::Answer::Cancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.press ? c.press : "Escape");
        Prompt::Answer answer{};
        const QStringList texts = buttonsOf(
            [&] { answer = prompt.ask(QStringLiteral("Data belum di-POSTING, batalkan ?"), c.buttons); },
            [&](QWidget *box) {
                // Escape must give the negative answer: No for YesNo and Cancel for OkCancel, as
                // the last case of each group expects.
                if (c.press)
                    QTest::mouseClick(buttonNamed(box, QString::fromLatin1(c.press)), Qt::LeftButton);
                else
                    QTest::keyClick(box, Qt::Key_Escape);
            });
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(answer, c.answer);
    }

    EXPECT_EQ(buttonsOf([&] { prompt.message(QStringLiteral("Simpan Sukses !")); },
                        [](QWidget *box) { QTest::mouseClick(buttonNamed(box, "&OK"), Qt::LeftButton); }),
              QStringList{"&OK"});

    std::optional<QString> typed;
    EXPECT_EQ(buttonsOf([&] { typed = prompt.input("Cari", "No. Nota", "792"); },
                        [](QWidget *box) {
                            QLineEdit *edit = box->findChild<QLineEdit *>();
                            QTest::keyClick(edit, Qt::Key_End); // after the initial text, not over it
                            // keyClicks appends after the cursor, so "792" plus "-2403" becomes
                            // "792-2403".
                            QTest::keyClicks(edit, "-2403");
                            QTest::mouseClick(buttonNamed(box, "&OK"), Qt::LeftButton);
                        }),
              (QStringList{"&Batal", "&OK"}));
    EXPECT_EQ(typed, std::optional<QString>(QStringLiteral("792-2403")));
    // The same call with "&Batal" must overwrite the earlier value of typed with an empty
    // optional.
    EXPECT_EQ(buttonsOf([&] { typed = prompt.input("Cari", "No. Nota", "792"); },
                        [](QWidget *box) { QTest::mouseClick(buttonNamed(box, "&Batal"), Qt::LeftButton); }),
              (QStringList{"&Batal", "&OK"}));
    EXPECT_FALSE(typed.has_value());
}
