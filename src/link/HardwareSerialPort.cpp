/*
 * Drives a QSerialPort behind the link's transport: readyRead becomes inputChanged, an error the
 * code did not cause itself closes the port and marks the line failed, and m_kept holds bytes
 * beyond the input length for the next read. DTR and RTS are stored and applied whenever the port
 * is open; bytes read by input() and discardInput() and bytes written are passed to the recording
 * calls.
 */
#include "link/HardwareSerialPort.h"

#include <QStringList>

HardwareSerialPort::HardwareSerialPort(const ComPortNames& names, QObject* parent)
    : SerialPort(parent), m_names(names)
{
    connect(&m_port, &QSerialPort::readyRead, this, &LinkTransport::inputChanged);
    connect(&m_port, &QSerialPort::errorOccurred, this, &HardwareSerialPort::onError);
    // Starts on port number 1 until the caller picks another.
    setCommPort(1);
}

void HardwareSerialPort::setCommPort(int number)
{
    m_number = number;
    m_device = m_names.deviceFor(number);
    m_port.setPortName(m_device);
}

bool HardwareSerialPort::setSettings(const QString& settings)
{
    // The settings are baud, parity, data bits and stop bits, as in "9600,N,8,1"; any other shape
    // leaves the port unchanged and returns false.
    const QStringList parts = settings.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return false;

    QSerialPort::Parity parity;
    // Only the first letter of the parity field counts, in either case: "even" reads as E.
    switch (parts[1].trimmed().toUpper().at(0).toLatin1()) {
    case 'N':
        parity = QSerialPort::NoParity;
        break;
    case 'E':
        parity = QSerialPort::EvenParity;
        break;
    case 'O':
        parity = QSerialPort::OddParity;
        break;
    case 'M':
        parity = QSerialPort::MarkParity;
        break;
    case 'S':
        parity = QSerialPort::SpaceParity;
        break;
    default:
        return false;
    }
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return false;
    const QString stop = parts[3].trimmed();
    QSerialPort::StopBits stopBits;
    if (stop == QLatin1String("1"))
        stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        stopBits = QSerialPort::TwoStop;
    else
        return false;

    // The port changes only after all four fields parse; flow control is always off.
    m_port.setBaudRate(baud);
    m_port.setParity(parity);
    m_port.setDataBits(static_cast<QSerialPort::DataBits>(bits));
    m_port.setStopBits(stopBits);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_settings = settings;
    return true;
}

void HardwareSerialPort::setDTREnable(bool on)
{
    m_dtr = on;
    applyLines();
}

void HardwareSerialPort::setRTSEnable(bool on)
{
    m_rts = on;
    applyLines();
}

void HardwareSerialPort::applyLines()
{
    if (!m_port.isOpen())
        return;
    // A pseudo-terminal has no modem lines: the ioctl fails with
    // "Inappropriate ioctl", which is no fault of the link.
    m_richiestaPropria = true;
    m_port.setDataTerminalReady(m_dtr);
    m_port.setRequestToSend(m_rts);
    m_richiestaPropria = false;
    if (m_port.error() != QSerialPort::NoError)
        m_port.clearError();
}

bool HardwareSerialPort::open()
{
    // Bytes kept from before are dropped on every open.
    m_kept.clear();
    // A failed line stays failed until it really opens again, so the next
    // command tries once more (the cable may be back by then).
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = m_port.errorString();
        m_port.clearError();
        return false;
    }
    m_failed = false;
    m_error.clear();
    applyLines();
    return true;
}

void HardwareSerialPort::close()
{
    if (m_port.isOpen())
        m_port.close();
}

qint64 HardwareSerialPort::bytesPending() const
{
    // Pending counts the kept bytes plus what the open port holds.
    return m_kept.size() + (m_port.isOpen() ? m_port.bytesAvailable() : 0);
}

QByteArray HardwareSerialPort::input()
{
    QByteArray bytes = m_kept;
    m_kept.clear();
    if (m_port.isOpen()) {
        const QByteArray arrivati = m_port.readAll();
        registraRicevuti(arrivati);
        bytes += arrivati;
    }
    // With m_inputLen set, a read returns at most that many bytes and keeps the rest: 10 bytes
    // with length 4 give 4 now and keep 6.
    if (m_inputLen > 0 && bytes.size() > m_inputLen) {
        m_kept = bytes.mid(m_inputLen);
        bytes.truncate(m_inputLen);
    }
    return bytes;
}

void HardwareSerialPort::discardInput()
{
    m_kept.clear();
    if (m_port.isOpen()) {
        // Discarded, but they did come over the wire.
        registraRicevuti(m_port.readAll());
        m_richiestaPropria = true;
        // The driver's input buffer is flushed under the same flag as applyLines, so its error is
        // not taken as a line failure.
        m_port.clear(QSerialPort::Input);
        m_richiestaPropria = false;
        if (m_port.error() != QSerialPort::NoError)
            m_port.clearError();
    }
}

bool HardwareSerialPort::output(const QByteArray& bytes)
{
    if (!m_port.isOpen()) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Porta non aperta");
        return false;
    }
    registraInviati(bytes);
    // A short write fails at once; a port error raised during the write or flush also makes the
    // result false.
    if (m_port.write(bytes) != bytes.size())
        return false;
    // Hand the bytes to the system now, so a paced character leaves when it
    // is written and not at the next turn of the event loop.
    m_port.flush();
    return !m_failed;
}

void HardwareSerialPort::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || !m_port.isOpen() || m_richiestaPropria)
        return;
    // Bytes the driver already holds are kept for the next input() before the port closes, and
    // inputChanged wakes a waiting read to see the failure.
    m_kept += m_port.readAll();
    m_failed = true;
    m_error = m_port.errorString();
    m_port.clearError();
    m_port.close();
    emit inputChanged();
}
