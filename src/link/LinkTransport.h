#pragma once

#include <QObject>

class RegistroTraffico;

// What a receive wait listens to: a transport (serial port or TCP client)
// that tells when input has arrived or the line has failed. Every transport
// hands the bytes it writes and reads to the traffic recorder, if any.
class LinkTransport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Bytes received and not yet read.
    virtual qint64 bytesPending() const = 0;

    // Where the bytes this transport moves are recorded; null: nowhere.
    void impostaRegistro(RegistroTraffico* registro) { m_registro = registro; }

    // How the traffic monitor names this transport ("COM 1", "TCP").
    virtual QString nomeTrasporto() const = 0;

signals:
    // New input arrived, or the transport failed or closed: a wait ends.
    void inputChanged();

protected:
    // Called by the implementations with the bytes as they go on or come off
    // the wire; free when nobody records.
    void registraInviati(const QByteArray& dati)
    {
        if (m_registro)
            registra(true, dati);
    }
    void registraRicevuti(const QByteArray& dati)
    {
        if (m_registro)
            registra(false, dati);
    }

private:
    void registra(bool inviati, const QByteArray& dati);

    RegistroTraffico* m_registro = nullptr;
};
