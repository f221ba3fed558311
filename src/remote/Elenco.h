#pragma once

#include <QString>

#include <array>

// The directory of remote loggers the remote windows keep: 70 entries of four
// texts each, in the order of the window's columns (modem window: name,
// telephone, end date, last contact; internet window: directory, FTP site,
// user name, password).
namespace ElencoRemoto {
constexpr int Voci = 70;
constexpr int Colonne = 4;
constexpr int VociPerPagina = 10;
constexpr int Pagine = Voci / VociPerPagina;
} // namespace ElencoRemoto

using VoceElenco = std::array<QString, ElencoRemoto::Colonne>;
using Elenco = std::array<VoceElenco, ElencoRemoto::Voci>;
