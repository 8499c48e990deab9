#include "core/version.h"
#include "widgets/messageboxprompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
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
