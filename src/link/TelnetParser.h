#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The telnet side of the TCP client, apart from any socket: it is fed the
// bytes of each arrival, keeps the application text, answers the host's
// option negotiation and queues the client's own echo requests. What it
// wants written on the socket and the errors it finds are collected for the
// caller to take after each call, in the order they arose.
class TelnetParser
{
public:
    static constexpr unsigned char IAC = 255;
    static constexpr unsigned char DONT = 254;
    static constexpr unsigned char DO = 253;
    static constexpr unsigned char WONT = 252;
    static constexpr unsigned char WILL = 251;
    static constexpr unsigned char SB = 250;
    static constexpr unsigned char SE = 240;
    static constexpr unsigned char ECHO = 1;
    static constexpr unsigned char TERMINAL_TYPE = 24;
    static constexpr unsigned char IS = 0;
    static constexpr unsigned char SEND = 1;

    // Error numbers of the negotiation (as signed 32-bit values).
    static constexpr int ErroreEchoInatteso = int(0x80040401u);
    static constexpr int ErroreDoEchoRifiutato = int(0x80040411u);
    static constexpr int ErroreDontEchoRifiutato = int(0x80040412u);

    struct Errore
    {
        int numero;
        QString descrizione;
    };

    // Scans one arrival. A command cut by the end of the arrival waits, with
    // the text before it, for the next one.
    void feed(const QByteArray& bytes);
    // Queues IAC DO ECHO (on) or IAC DONT ECHO (off) and sends it when no
    // earlier echo request is still unanswered.
    void echo(bool on);

    // The application text received so far, emptied by the call.
    QByteArray takeData();
    bool hasData() const { return !m_data.isEmpty(); }
    qint64 dataSize() const { return m_data.size(); }
    // The writes to make on the socket, in order, emptied by the call.
    QList<QByteArray> takeWrites();
    // The errors found, in order, emptied by the call.
    QList<Errore> takeErrors();

    // Terminal types separated by "|"; empty text clears the list.
    void setTermType(const QString& types);
    // The last type sent, else the list joined by "|", else empty.
    QString termType() const;

    // The connection ended: the last type sent and any half-received command
    // are forgotten.
    void connectionClosed();

    int echoState() const { return m_echoState; }

private:
    qsizetype handle(qsizetype p);
    qsizetype subnegotiation(qsizetype p);
    void sendTerminalType();
    void pump();
    void reply(unsigned char verb, unsigned char option);

    int m_echoState = 0; // 1: DO ECHO unanswered; 2: DONT ECHO unanswered
    QList<QByteArray> m_queue;
    QByteArray m_pending;
    QByteArray m_data;
    QList<QByteArray> m_writes;
    QList<Errore> m_errors;
    QStringList m_types;
    qint16 m_typeIndex = -1;
    QString m_lastType;
};
