#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

// The logger on the network: a TCP server on 127.0.0.1 that, for one client
// at a time, opens the logger's pseudo-terminal as the program would open its
// serial port and carries the bytes both ways. On each connection it can open
// telnet negotiation as a logger's network module does; the client's telnet
// answers are taken out of the stream and kept for inspection.
class TelnetFrontEnd : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        bool enabled = false;
        quint16 port = 0;             // 0: any free port
        bool askTerminalType = false; // IAC DO TERMINAL-TYPE, then the SEND request
        bool willEcho = false;        // IAC WILL ECHO, unasked
        bool otherOptions = false;    // IAC DO 31 and IAC WILL 3
        bool splitCommand = false;    // IAC DO 31 sent in two segments
    };

    TelnetFrontEnd(const Options& options, const QString& ptyPath, QObject* parent = nullptr);
    ~TelnetFrontEnd() override;

    bool listen(QString* error = nullptr);
    quint16 port() const;
    // The telnet commands the client sent, in order, each whole.
    QList<QByteArray> clientCommands() const { return m_commands; }

private:
    void onNewConnection();
    void onClientData();
    void onPtyReadable();
    void dropClient();
    void negotiate();
    QByteArray strip(const QByteArray& bytes);

    Options m_options;
    QString m_ptyPath;
    QTcpServer* m_server;
    QTcpSocket* m_client = nullptr;
    int m_pty = -1;
    QSocketNotifier* m_ptyNotifier = nullptr;
    QByteArray m_pending; // a telnet command cut by the end of an arrival
    QList<QByteArray> m_commands;
    bool m_holding = false; // a command is cut between two segments
    QByteArray m_held;      // what the logger said meanwhile
};
