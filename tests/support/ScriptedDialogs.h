#pragma once

#include "common/Dialogs.h"

#include <QList>

// Dialogs for tests: records every box and answers from a queue (a box with
// no queued answer gets its default).
class ScriptedDialogs : public Dialogs
{
public:
    struct Box
    {
        QString title;
        QString text;
        Icon icon;
        Buttons buttons;
        Answer defaultAnswer;
    };

    void answerNext(Answer answer) { m_answers.append(answer); }
    void saveNext(const QString& path) { m_savePaths.append(path); }
    void openNext(const QString& path) { m_openPaths.append(path); }

    const QList<Box>& boxes() const { return m_boxes; }
    const QList<SaveRequest>& saveRequests() const { return m_saveRequests; }
    const QList<OpenRequest>& openRequests() const { return m_openRequests; }
    int beeps() const { return m_beeps; }
    void clear();

    Answer message(const QString& title, const QString& text, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override;
    // Recorded as a box with an OK button and the information icon.
    void notice(const QString& title, const QString& text) override;
    QString saveFile(const SaveRequest& request) override;
    QString openFile(const OpenRequest& request) override;
    void beep() override { ++m_beeps; }

private:
    QList<Box> m_boxes;
    QList<Answer> m_answers;
    QList<SaveRequest> m_saveRequests;
    QList<QString> m_savePaths;
    QList<OpenRequest> m_openRequests;
    QList<QString> m_openPaths;
    int m_beeps = 0;
};
