#pragma once

#include <QList>

#include <functional>

class QWidget;

// The lock of a window's device controls, as the operation guard is handed
// it: disables them all when an operation starts and enables them again when
// it ends. Controls destroyed meanwhile are skipped.
namespace BloccoComandi {

std::function<void(bool bloccato)> di(const QList<QWidget*>& comandi);

} // namespace BloccoComandi
