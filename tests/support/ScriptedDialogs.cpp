/*
 * Test double for the program's dialogs: each call is recorded, then answered from a queue that
 * the test fills beforehand, first in first out, with a fallback once that queue is empty.
 */
#include "ScriptedDialogs.h"

void ScriptedDialogs::clear()
{
    // Queued answers and paths are dropped too, not just the records, so a test starting over must
    // queue its answers again.
    m_boxes.clear();
    m_answers.clear();
    m_saveRequests.clear();
    m_savePaths.clear();
    m_openRequests.clear();
    m_openPaths.clear();
    m_beeps = 0;
}

Dialogs::Answer ScriptedDialogs::message(const QString& title, const QString& text, Icon icon,
                                         Buttons buttons, Answer defaultAnswer)
{
    m_boxes.append(
        Box{title.isEmpty() ? programTitle() : title, text, icon, buttons, defaultAnswer});
    // With Yes then No queued, the first box gets Yes, the second No, and a third its own default.
    return m_answers.isEmpty() ? defaultAnswer : m_answers.takeFirst();
}

void ScriptedDialogs::notice(const QString& title, const QString& text)
{
    m_boxes.append(Box{title.isEmpty() ? programTitle() : title, text, Icon::Information,
                       Buttons::Ok, Answer::Ok});
}

QString ScriptedDialogs::saveFile(const SaveRequest& request)
{
    m_saveRequests.append(request);
    return m_savePaths.isEmpty() ? QString() : m_savePaths.takeFirst();
}

QString ScriptedDialogs::openFile(const OpenRequest& request)
{
    m_openRequests.append(request);
    return m_openPaths.isEmpty() ? QString() : m_openPaths.takeFirst();
}
