/*
 * Copies the widgets into QPointer guards captured by value in the returned callback, which sets
 * each live one to the opposite of `bloccato`.
 */
#include "common/BloccoComandi.h"

#include <QPointer>
#include <QWidget>

std::function<void(bool)> BloccoComandi::di(const QList<QWidget*>& comandi)
{
    QList<QPointer<QWidget>> controlli;
    for (QWidget* w : comandi)
        controlli.append(w);
    return [controlli](bool bloccato) {
        for (const QPointer<QWidget>& w : controlli)
            if (w)
                w->setEnabled(!bloccato);
    };
}
