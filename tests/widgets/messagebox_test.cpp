#include "core/version.h"
#include "widgets/messageboxprompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QAbstractButton>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

namespace {

// The room the style's title bar (icon, minimise, maximise and close buttons) leaves for the caption of a
// window `width` pixels wide.
int captionRoom(const QWidget &window, int width) {
    QStyleOptionTitleBar bar;
    bar.initFrom(&window);
    bar.text = window.windowTitle();
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    bar.rect = QRect(0, 0, width, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &window));
    return window.style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, &window).width();
}

int boldWidth(const QWidget &window) {
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle());
}

} // namespace

// Messages, questions and input boxes keep the application's caption whole in their title bar, however
// short their text; the keys still answer them.
TEST(MessageBoxes, TheCaptionIsNeverCutByAShortText) {
    MessageBoxPrompt prompt;
    const QString caption = QString::fromLatin1(kApplicationName);
    int checked = 0;
    auto inspect = [&](int key) {
        QTimer::singleShot(0, [&, key] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), caption);
            EXPECT_GE(captionRoom(*box, box->width()), boldWidth(*box)) << box->width();
            ++checked;
            QTest::keyClick(box, Qt::Key(key));
        });
    };
    for (const char *text : {"OK", "Hapus ?", "Tidak ada data!"}) {
        SCOPED_TRACE(text);
        inspect(Qt::Key_Return);
        prompt.message(QLatin1String(text));
        inspect(Qt::Key_Escape);
        EXPECT_EQ(prompt.ask(QLatin1String(text), Prompt::Buttons::YesNo), Prompt::Answer::No);
        inspect(Qt::Key_Escape);
        EXPECT_EQ(prompt.ask(QLatin1String(text), Prompt::Buttons::OkCancel), Prompt::Answer::Cancel);
    }
    inspect(Qt::Key_Escape);
    EXPECT_FALSE(prompt.input(caption, QStringLiteral("No :"), QString()).has_value());
    EXPECT_EQ(checked, 10);
}

// A message with the server's own words shows one sentence; the words wait under "Detail", which unfolds
// them when pressed and keeps its name; Return on OK closes the box. A message without any has no such button.
TEST(MessageBoxes, TheServersWordsWaitUnderDetail) {
    MessageBoxPrompt prompt;
    const QString sentence = QStringLiteral("Koneksi ke database terputus ...");
    const QString words = QStringLiteral("connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n"
                                         "\tIs the server running on that host and accepting TCP/IP connections?");
    struct Seen {
        QString text, detail;
        QStringList buttons;
        bool unfolded = false;
        QString afterPress;
    } seen;
    auto inspect = [&] {
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = Seen{box->text(), box->detailedText(), {}, false, {}};
            for (QAbstractButton *button : box->buttons())
                seen.buttons << button->text();
            if (auto *detail = box->findChild<QAbstractButton *>(QStringLiteral("BtnDetail"))) {
                QTest::mouseClick(detail, Qt::LeftButton);
                QApplication::processEvents();
                auto *unfolded = box->findChild<QTextEdit *>();
                seen.unfolded = unfolded && unfolded->isVisible() && unfolded->toPlainText() == words;
                seen.afterPress = detail->text();
                // Return answers the box's OK, not the button last pressed.
                box->button(QMessageBox::Ok)->setFocus();
            }
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
        });
    };
    inspect();
    prompt.detailedMessage(sentence, words, Prompt::Icon::Error);
    EXPECT_EQ(seen.text, sentence);
    EXPECT_EQ(seen.detail, words);
    EXPECT_EQ(seen.buttons.size(), 2);
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("&Detail"))) << seen.buttons.join('|').toStdString();
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("&OK")));
    EXPECT_TRUE(seen.unfolded);
    EXPECT_EQ(seen.afterPress, QStringLiteral("&Detail"));

    for (const QString &none : {QString(), QStringLiteral("  \n")}) {
        inspect();
        prompt.detailedMessage(sentence, none, Prompt::Icon::Error);
        EXPECT_EQ(seen.text, sentence);
        EXPECT_TRUE(seen.detail.isEmpty());
        EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("&OK")});
    }
}
