#pragma once

#include <QString>

class Dialogs;
class FotoConfigurazione;

// Asks for a snapshot file and reads it for the logger now connected. A file
// that cannot be read or is refused is told, with every faulty setting, and
// nothing more happens: nothing from it reaches the logger.
namespace ApriConfigurazione {

// False when the user cancelled or the file was refused (told already).
bool apri(Dialogs& dialogs, const QString& titolo, int modello, FotoConfigurazione* foto,
          QString* percorso);

} // namespace ApriConfigurazione
