#include "widgets/buttonkeys.h"
#include "widgets/buttonpictures.h"
#include "widgets/messageboxprompt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

class ButtonKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installButtonKeys(); }
    // The other suites of this program test the widgets as Qt makes them.
    static void TearDownTestSuite() { removeButtonKeys(); }
};

// Runs `act` on the modal box that `open` shows, once it is up and has the keyboard, and returns what
// `open` returned. `seen` gets the box's focused button's caption before `act`.
template <typename Result>
Result answerBox(const std::function<Result()> &open, const std::function<void(QWidget *)> &act,
                 QString *focused = nullptr) {
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isActiveWindow()) {
            if (++*tries < 300)
                QTimer::singleShot(10, *poll);
            else if (box)
                box->close();
            return;
        }
        if (focused) {
            auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            *focused = button ? button->text() : QString();
        }
        act(box);
    };
    QTimer::singleShot(0, *poll);
    const Result result = open();
    *poll = nullptr;
    return result;
}

QWidget *focusTarget() {
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeModalWidget();
}

} // namespace

// A question that destroys (the default kind) waits on "Tidak" or "Batal": Return there keeps everything;
// a harmless question waits on "Ya". Every button answers to its underlined letter with Alt, and Escape
// declines.
TEST_F(ButtonKeysTest, QuestionsDefaultToTheirDecliningButtonAndEveryButtonHasItsKey) {
    MessageBoxPrompt prompt;
    using A = Prompt::Answer;
    const struct {
        Prompt::Buttons buttons;
        Prompt::Default preset;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *focusedFirst;
        A answer;
    } cases[] = {
        {Prompt::Buttons::YesNo, Prompt::Default::Decline, Qt::Key_Return, Qt::NoModifier, "&Tidak", A::No},
        {Prompt::Buttons::YesNo, Prompt::Default::Decline, Qt::Key_Enter, Qt::KeypadModifier, "&Tidak", A::No},
        {Prompt::Buttons::YesNo, Prompt::Default::Accept, Qt::Key_Return, Qt::NoModifier, "&Ya", A::Yes},
        {Prompt::Buttons::YesNo, Prompt::Default::Decline, Qt::Key_Y, Qt::AltModifier, "&Tidak", A::Yes},
        {Prompt::Buttons::YesNo, Prompt::Default::Accept, Qt::Key_T, Qt::AltModifier, "&Ya", A::No},
        {Prompt::Buttons::YesNo, Prompt::Default::Accept, Qt::Key_Escape, Qt::NoModifier, "&Ya", A::No},
        {Prompt::Buttons::OkCancel, Prompt::Default::Decline, Qt::Key_Return, Qt::NoModifier, "&Batal", A::Cancel},
        {Prompt::Buttons::OkCancel, Prompt::Default::Accept, Qt::Key_Return, Qt::NoModifier, "&OK", A::Ok},
        {Prompt::Buttons::OkCancel, Prompt::Default::Decline, Qt::Key_O, Qt::AltModifier, "&Batal", A::Ok},
        {Prompt::Buttons::OkCancel, Prompt::Default::Accept, Qt::Key_B, Qt::AltModifier, "&OK", A::Cancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        SCOPED_TRACE(c.focusedFirst);
        QString focused;
        const A answer = answerBox<A>(
            [&] { return prompt.ask(QStringLiteral("Hapus dokumen 682-0001 ?"), c.buttons, Prompt::Icon::Question, c.preset); },
            [&](QWidget *) { QTest::keyClick(focusTarget(), c.key, c.modifiers); }, &focused);
        EXPECT_EQ(focused, QString::fromLatin1(c.focusedFirst));
        EXPECT_EQ(answer, c.answer);
    }
}

// A message's "OK" and its "Detail" answer to their keys; an input box's "OK" and "Batal" too, and Return
// in its line takes the typed text.
TEST_F(ButtonKeysTest, MessagesAndInputBoxesAnswerToTheirKeys) {
    MessageBoxPrompt prompt;
    QString unfolded;
    answerBox<int>(
        [&] {
            prompt.detailedMessage(QStringLiteral("Koneksi ke database terputus ..."), QStringLiteral("server closed"));
            return 0;
        },
        [&](QWidget *box) {
            QTest::keyClick(focusTarget(), Qt::Key_D, Qt::AltModifier);
            QTimer::singleShot(300, [box, &unfolded] { // a key's press is an animated click
                for (auto *text : box->findChildren<QWidget *>()) {
                    if (text->inherits("QTextEdit") && text->isVisible())
                        unfolded = QStringLiteral("shown");
                }
                QTest::keyClick(focusTarget(), Qt::Key_O, Qt::AltModifier);
            });
        });
    EXPECT_EQ(unfolded, QStringLiteral("shown"));

    using Typed = std::optional<QString>;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Typed typed;
    } cases[] = {{Qt::Key_O, Qt::AltModifier, QStringLiteral("792-0007")},
                 {Qt::Key_Return, Qt::NoModifier, QStringLiteral("792-0007")},
                 {Qt::Key_B, Qt::AltModifier, std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        const Typed typed = answerBox<Typed>(
            [&] { return prompt.input(QStringLiteral("Cari"), QStringLiteral("No. Nota"), QString()); },
            [&](QWidget *box) {
                QTest::keyClicks(box->findChild<QLineEdit *>(), QStringLiteral("792-0007"));
                QTest::keyClick(focusTarget(), c.key, c.modifiers);
            });
        EXPECT_EQ(typed, c.typed);
    }
}

// Return on a focused button presses it once, on a screen as in a dialog; a disabled button and a button
// without the keyboard are not pressed.
TEST_F(ButtonKeysTest, ReturnPressesTheFocusedButtonOnce) {
    for (const bool inDialog : {false, true}) {
        SCOPED_TRACE(inDialog ? "dialog" : "screen");
        std::unique_ptr<QWidget> window(inDialog ? new QDialog : new QWidget);
        auto *layout = new QHBoxLayout(window.get());
        auto *oke = new QPushButton(QStringLiteral("Oke"), window.get());
        auto *tool = new QToolButton(window.get());
        tool->setText(QStringLiteral("Filter"));
        auto *off = new QPushButton(QStringLiteral("Simpan"), window.get());
        off->setEnabled(false);
        auto *edit = new QLineEdit(window.get());
        for (QWidget *w : {static_cast<QWidget *>(oke), static_cast<QWidget *>(tool), static_cast<QWidget *>(off),
                           static_cast<QWidget *>(edit)})
            layout->addWidget(w);
        tool->setFocusPolicy(Qt::StrongFocus);
        int okePressed = 0, toolPressed = 0, offPressed = 0;
        QObject::connect(oke, &QPushButton::clicked, [&] { ++okePressed; });
        QObject::connect(tool, &QToolButton::clicked, [&] { ++toolPressed; });
        QObject::connect(off, &QPushButton::clicked, [&] { ++offPressed; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        oke->setFocus();
        QTest::keyClick(oke, Qt::Key_Return);
        EXPECT_EQ(okePressed, 1);
        tool->setFocus();
        QTest::keyClick(tool, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(toolPressed, 1);
        QTest::keyClick(off, Qt::Key_Return);
        EXPECT_EQ(offPressed, 0);
        if (!inDialog) {
            // (a dialog presses its default button on Return wherever it comes from: Qt's own rule)
            EXPECT_EQ(okePressed, 1);
            oke->setFocus();
            QTest::keyClick(oke, Qt::Key_Return, Qt::ShiftModifier);
            EXPECT_EQ(okePressed, 1) << "Shift+Return is not a press";
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(okePressed, 1) << "Return in a line presses no button of a screen";
        }
    }
}

// A dialog's buttons without a marked letter get the first free letter of their words, then of any letter;
// the marked letters of the other buttons and of the labels stay theirs, and Alt with the letter presses.
TEST_F(ButtonKeysTest, EveryButtonOfADialogGetsAFreeKey) {
    QDialog dialog;
    auto *layout = new QHBoxLayout(&dialog);
    auto *line = new QLineEdit(&dialog);
    auto *label = new QLabel(QStringLiteral("&Tanggal"), &dialog);
    label->setBuddy(line);
    layout->addWidget(label);
    layout->addWidget(line);
    const QStringList captions{"&Baru", "Batal", "Simpan", "Tutup", "Hapus Semua", "&&", "Bab"};
    QList<QPushButton *> buttons;
    QMap<QString, int> pressed;
    for (const QString &caption : captions) {
        auto *button = new QPushButton(caption, &dialog);
        layout->addWidget(button);
        buttons << button;
        QObject::connect(button, &QPushButton::clicked, [&pressed, caption] { ++pressed[caption]; });
    }
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QStringList texts;
    for (QPushButton *button : buttons)
        texts << button->text();
    // "Batal": B is "&Baru"'s, so its A. "Tutup": T is the label's, so U. "Bab": every letter is taken.
    EXPECT_EQ(texts, (QStringList{"&Baru", "B&atal", "&Simpan", "T&utup", "&Hapus Semua", "&&", "Bab"}));

    QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(&dialog, Qt::Key_H, Qt::AltModifier);
    QTest::keyClick(&dialog, Qt::Key_U, Qt::AltModifier);
    QTest::qWait(300); // a mnemonic press is an animated click
    EXPECT_EQ(pressed.value("Batal"), 1);
    EXPECT_EQ(pressed.value("Hapus Semua"), 1);
    EXPECT_EQ(pressed.value("Tutup"), 1);
    EXPECT_EQ(pressed.value("Simpan"), 0);
}

// The actions' captions name their pictures; other captions none.
TEST(ButtonPictures, CaptionsNameTheirPictures) {
    const struct {
        const char *caption;
        const char *picture;
    } cases[] = {{"&Print", "document-print"},   {"&Print Mitra", "document-print"}, {"Preview", "document-print-preview"},
                 {"&Close", "window-close"},     {"Oke", "emblem-default"},        {"&Oke", "emblem-default"},
                 {"&Ok", "emblem-default"},      {"Mode &Cari", "edit-find"},      {"Design", "document-properties"},
                 {"&Export", "document-save-as"}, {"&Buat Menu", "edit-copy"},      {"&Refresh (F5)", "view-refresh"},
                 {"&Refresh", "view-refresh"},   {"&Simpan", ""},                  {"Oke Sekali", ""},
                 {"&Baru", ""},                  {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(pictureNameFor(QString::fromLatin1(c.caption)), QString::fromLatin1(c.picture)) << c.caption;
}

// Offscreen, with no desktop to name a theme, the pictures still come from the installed icon theme: a
// screen's buttons show theirs beside their caption; the buttons of a dialog's button row keep the desktop's
// dialog look.
TEST_F(ButtonKeysTest, ButtonsShowTheThemesPictures) {
    EXPECT_FALSE(QIcon::themeName().isEmpty());
    QWidget screen;
    auto *layout = new QHBoxLayout(&screen);
    QMap<QString, QPushButton *> buttons;
    for (const char *caption : {"&Print", "&Close", "Oke", "Mode &Cari", "Design", "&Export", "&Buat Menu", "&Simpan"}) {
        auto *button = new QPushButton(QString::fromLatin1(caption), &screen);
        layout->addWidget(button);
        buttons.insert(QString::fromLatin1(caption), button);
    }
    auto *preview = new QCheckBox(QStringLiteral("Preview"), &screen); // a choice, not an action
    layout->addWidget(preview);
    auto *row = new QDialogButtonBox(QDialogButtonBox::Ok, &screen);
    row->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Oke"));
    layout->addWidget(row);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QString expected = pictureNameFor(it.key());
        if (expected.isEmpty()) {
            EXPECT_TRUE(it.value()->icon().isNull());
            continue;
        }
        EXPECT_EQ(it.value()->icon().name(), expected);
        const QPixmap picture = it.value()->icon().pixmap(16, 16);
        EXPECT_FALSE(picture.isNull()) << "no picture in theme " << QIcon::themeName().toStdString();
        // The caption stands beside the picture: the button is wider than its caption alone.
        EXPECT_GT(it.value()->sizeHint().width(),
                  it.value()->fontMetrics().horizontalAdvance(QString(it.key()).remove('&')) + 16);
    }
    EXPECT_TRUE(row->button(QDialogButtonBox::Ok)->icon().isNull());
    EXPECT_TRUE(preview->icon().isNull());
}
