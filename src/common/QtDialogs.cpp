/*
 * Implements Dialogs with Qt. message builds a modal QMessageBox from the enum choices and maps
 * the clicked button back to an Answer. notice shows a non-blocking box that frees itself, and the
 * file methods run QFileDialog and give an empty string on cancel. Every window is parented to
 * m_parent.
 */
#include "common/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QMessageBox::StandardButton toButton(Dialogs::Answer answer)
{
    switch (answer) {
    case Dialogs::Answer::Ok:
        return QMessageBox::Ok;
    case Dialogs::Answer::Yes:
        return QMessageBox::Yes;
    case Dialogs::Answer::No:
        return QMessageBox::No;
    case Dialogs::Answer::Retry:
        return QMessageBox::Retry;
    case Dialogs::Answer::Cancel:
        return QMessageBox::Cancel;
    }
    // Reached only for a value outside the enum's listed members.
    return QMessageBox::Ok;
}

Dialogs::Answer fromButton(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return Dialogs::Answer::Yes;
    case QMessageBox::No:
        return Dialogs::Answer::No;
    case QMessageBox::Retry:
        return Dialogs::Answer::Retry;
    case QMessageBox::Cancel:
        return Dialogs::Answer::Cancel;
    // Any other result of exec, including a button outside the three sets used here, reads as Ok.
    default:
        return Dialogs::Answer::Ok;
    }
}

} // namespace

Dialogs::Answer QtDialogs::message(const QString& title, const QString& text, Icon icon,
                                   Buttons buttons, Answer defaultAnswer)
{
    // On the stack: exec blocks until the user answers, and the box is destroyed on return.
    QMessageBox box(m_parent);
    box.setWindowTitle(title.isEmpty() ? programTitle() : title);
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    // E.g. YesNo with defaultAnswer No makes No the button that Enter presses.
    box.setDefaultButton(toButton(defaultAnswer));
    return fromButton(box.exec());
}

void QtDialogs::notice(const QString& title, const QString& text)
{
    // On the heap because the function returns while the box is still open. WA_DeleteOnClose frees
    // it when the user closes it, and NonModal with show lets the waiting operation go on.
    auto* box = new QMessageBox(QMessageBox::Information, title.isEmpty() ? programTitle() : title,
                                text, QMessageBox::Ok, m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

QString QtDialogs::saveFile(const SaveRequest& request)
{
    QFileDialog dialog(m_parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Proposes folder/proposedName; the default suffix is appended when the user types a name
    // without one.
    dialog.selectFile(QDir(request.folder).filePath(request.proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::openFile(const OpenRequest& request)
{
    return QFileDialog::getOpenFileName(m_parent, request.title, request.folder, request.filter);
}

void QtDialogs::beep()
{
    QApplication::beep();
}
