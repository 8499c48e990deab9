#include "messageboxprompt.h"

#include "core/version.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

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
    } names[] = {{QMessageBox::Ok, "OK"},
                 {QMessageBox::Cancel, "Batal"},
                 {QMessageBox::Yes, "Ya"},
                 {QMessageBox::No, "Tidak"}};
    for (const auto &name : names) {
        if (QAbstractButton *button = box.button(name.button))
            button->setText(QString::fromLatin1(name.text));
    }
}

} // namespace

void MessageBoxPrompt::message(const QString &text, Icon icon) {
    QMessageBox box(boxIcon(icon), boxCaption(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    nameButtons(box);
    box.exec();
}

Prompt::Answer MessageBoxPrompt::ask(const QString &text, Buttons buttons, Icon icon) {
    const bool yesNo = buttons == Buttons::YesNo;
    QMessageBox box(boxIcon(icon), boxCaption(), text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    nameButtons(box);
    box.setEscapeButton(yesNo ? QMessageBox::No : QMessageBox::Cancel);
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
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Batal"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> askSecret(const QString &caption, const QString &label) {
    if (auto *boxes = dynamic_cast<MessageBoxPrompt *>(&Prompt::instance()))
        return boxes->secretInput(caption, label);
    return Prompt::instance().input(caption, label, QString());
}
