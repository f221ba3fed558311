#pragma once

#include <QList>
#include <QString>

#include <functional>

class FotoConfigurazione;

// A snapshot file's settings beside the logger's, setting by setting.
namespace Differenze {

struct Riga
{
    QString nome;
    int gruppo = -1;
    bool nelFile = false;
    bool nelDatalogger = false;
    QString file;
    QString datalogger;

    // A setting held on one side only differs too (a channel in use on one
    // side only).
    bool diversa() const { return nelFile != nelDatalogger || file != datalogger; }
};

// Every setting of either side, in the order of the file; `gruppoDi` names
// each setting's group.
QList<Riga> confronta(const FotoConfigurazione& file, const FotoConfigurazione& datalogger,
                      const std::function<int(const QString&)>& gruppoDi);

} // namespace Differenze
