/*
 * Declares the Qt-backed Dialogs implementation. Every box and file dialog it shows is parented to
 * m_parent, which setParent can change after construction.
 */
#pragma once

#include "common/Dialogs.h"

class QWidget;

// The program's message boxes, save dialogs and beep.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget* parent) { m_parent = parent; }

    Answer message(const QString& title, const QString& text, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override;
    void notice(const QString& title, const QString& text) override;
    QString saveFile(const SaveRequest& request) override;
    QString openFile(const OpenRequest& request) override;
    void beep() override;

private:
    // Never deleted here; null gives dialogs with no parent window.
    QWidget* m_parent;
};
