/*
 * Hands a transport's written or read bytes to the recorder, tagged with direction and the
 * transport's name.
 */
#include "link/LinkTransport.h"

#include "link/RegistroTraffico.h"

void LinkTransport::registra(bool inviati, const QByteArray& dati)
{
    if (m_registro->attivo())
        m_registro->registra(inviati ? RegistroTraffico::Direzione::Inviati
                                     : RegistroTraffico::Direzione::Ricevuti,
                             nomeTrasporto(), dati);
}
