#include "messageboxprompt.h"

#include "core/version.h"

#include <QAbstractButton>
#include <QLayout>
#include <QGridLayout>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>

namespace {

QMessageBox::Icon boxIcon(Prompt::Icon icon) {
    switch (icon) {
    case Prompt::Icon::Information:
        return QMessageBox::Information;
    case Prompt::Icon::Warning:
        return QMessageBox::Warning;
    case Prompt::Icon::Error:
        return QMessageBox::Critical;
    case Prompt::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString boxCaption() {
    return QString::fromLatin1(kApplicationName);
}

// The department's words on the buttons, whatever language Qt's own translations would give.
void nameButtons(QMessageBox &box) {
    const struct {
        QMessageBox::StandardButton button;
        const char *text;
    } names[] = {{QMessageBox::Ok, "&OK"},
                 {QMessageBox::Cancel, "&Batal"},
                 {QMessageBox::Yes, "&Ya"},
                 {QMessageBox::No, "&Tidak"}};
    for (const auto &name : names) {
        if (QAbstractButton *button = box.button(name.button))
            button->setText(QString::fromLatin1(name.text));
    }
}

// The button that unfolds the detail reads "Detail" whichever way it was last turned; Qt names it again
// with its own (translated) words on every press.
void nameDetailsButton(QMessageBox &box) {
    for (QAbstractButton *button : box.buttons()) {
        if (box.buttonRole(button) != QMessageBox::ActionRole)
            continue;
        button->setObjectName(QStringLiteral("BtnDetail"));
        button->setText(QStringLiteral("&Detail"));
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [button] { button->setText(QStringLiteral("&Detail")); }, Qt::QueuedConnection);
    }
}

} // namespace

// The caption in the title's bold face plus what the style's title bar keeps for its icon and its minimise,
// maximise and close buttons. The window manager draws the real title bar: its face is often larger than
// the program's and its buttons wider than the style's (openbox cut "Input Required" in a box sized by the
// style alone), so the caption gets half its width again and the buttons at least five bar heights.
int captionWidth(const QWidget &window, const QString &caption) {
    QFont bold = window.font();
    bold.setBold(true);
    QStyleOptionTitleBar bar;
    bar.initFrom(&window);
    bar.text = caption;
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    const int probe = 1000;
    bar.rect = QRect(0, 0, probe, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &window));
    const int label =
        window.style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, &window).width();
    const int text = QFontMetrics(bold).horizontalAdvance(caption);
    return text + text / 2 + std::max(probe - label, 5 * bar.rect.height()) + 8;
}

void keepCaptionWhole(QWidget &window) {
    if (QLayout *layout = window.layout())
        layout->addItem(new QSpacerItem(captionWidth(window, window.windowTitle()), 0, QSizePolicy::Minimum,
                                        QSizePolicy::Fixed));
    else
        window.setMinimumWidth(captionWidth(window, window.windowTitle()));
}

namespace {

// A message box sizes itself to its text; a short text would leave the caption cut in the title bar, so the
// box keeps at least the caption's width.
void fitCaption(QMessageBox &box) {
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(captionWidth(box, box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

void MessageBoxPrompt::message(const QString &text, Icon icon) {
    detailedMessage(text, QString(), icon);
}

void MessageBoxPrompt::detailedMessage(const QString &text, const QString &detail, Icon icon) {
    QMessageBox box(boxIcon(icon), boxCaption(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (!detail.trimmed().isEmpty()) {
        box.setDetailedText(detail.trimmed());
        nameDetailsButton(box);
    }
    nameButtons(box);
    fitCaption(box);
    box.exec();
}

Prompt::Answer MessageBoxPrompt::ask(const QString &text, Buttons buttons, Icon icon, Default preset) {
    const bool yesNo = buttons == Buttons::YesNo;
    QMessageBox box(boxIcon(icon), boxCaption(), text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    nameButtons(box);
    fitCaption(box);
    box.setEscapeButton(yesNo ? QMessageBox::No : QMessageBox::Cancel);
    const bool accept = preset == Default::Accept;
    box.setDefaultButton(yesNo ? (accept ? QMessageBox::Yes : QMessageBox::No)
                               : (accept ? QMessageBox::Ok : QMessageBox::Cancel));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return yesNo ? Answer::No : Answer::Cancel;
    }
}

std::optional<QString> MessageBoxPrompt::input(const QString &caption, const QString &label,
                                               const QString &initial) {
    return askText(caption, label, initial, QLineEdit::Normal);
}

std::optional<QString> MessageBoxPrompt::secretInput(const QString &caption, const QString &label) {
    return askText(caption, label, QString(), QLineEdit::Password);
}

std::optional<QString> MessageBoxPrompt::askText(const QString &caption, const QString &label,
                                                 const QString &initial, int echoMode) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setTextEchoMode(QLineEdit::EchoMode(echoMode));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("&OK"));
    dialog.setCancelButtonText(QStringLiteral("&Batal"));
    // The box lays itself out (minimum and maximum size from its layout) only as it is shown, so its line
    // is what keeps it wide enough for its caption.
    if (auto *line = dialog.findChild<QLineEdit *>()) {
        const int margins = dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &dialog) +
                            dialog.style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &dialog);
        line->setMinimumWidth(captionWidth(dialog, caption) - margins);
    } else {
        dialog.setMinimumWidth(captionWidth(dialog, caption));
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> askSecret(const QString &caption, const QString &label) {
    if (auto *boxes = dynamic_cast<MessageBoxPrompt *>(&Prompt::instance()))
        return boxes->secretInput(caption, label);
    return Prompt::instance().input(caption, label, QString());
}
