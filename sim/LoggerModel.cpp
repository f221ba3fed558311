/*
 * Holds the simulated logger's settings and memory contents and produces repeatable synthetic
 * readings for them. Stamp converts to and from QDateTime, and an impossible date yields an
 * invalid QDateTime instead of an adjusted one. factoryReset restores the defaults and ends in
 * eraseMemory, which sizes memoryChannels from the multiplexer channel counts just set. fillMemory
 * and acquire append paired data and temperature records whose texts depend only on model code,
 * record number and channel. The clock is either frozen in clock or, when running, computed from
 * host time plus clockOffsetSecs, which setClock recomputes.
 */
#include "LoggerModel.h"

LoggerModel::Stamp LoggerModel::Stamp::fromDateTime(const QDateTime& dt)
{
    Stamp s;
    s.day = dt.date().day();
    s.month = dt.date().month();
    s.year = dt.date().year();
    s.hour = dt.time().hour();
    s.minute = dt.time().minute();
    s.second = dt.time().second();
    return s;
}

QDateTime LoggerModel::Stamp::toDateTime() const
{
    // QDate and QTime built from out-of-range numbers are invalid, so a stored day 45 yields an
    // empty QDateTime.
    const QDate d(year, month, day);
    const QTime t(hour, minute, second);
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

LoggerModel::LoggerModel()
{
    // Set before factoryReset, which leaves the clock untouched.
    clock = Stamp{15, 1, 2025, 10, 30, 0};
    factoryReset();
}

void LoggerModel::factoryReset()
{
    identifier = "VKLOG01";
    startDate = Stamp{1, 1, 2025, 0, 0, 0};
    nextAcquisition = Stamp{15, 1, 2025, 11, 0, 0};
    intervalHours = 1;
    intervalMinutes = 0;
    intervalSecs = 0;
    preheatMs = 1500;
    // Only multiplexer 0 has channels, so totalChannels() gives 8, which eraseMemory below copies
    // into memoryChannels.
    muxChannels = {8, 0, 0, 0};
    acquisitionEnabled = true;
    eventCounterEnabled = false;
    pulseValue = "0.2";
    for (auto& n : smsNumbers)
        n.clear();
    smsCount = "1";
    smsSwitch = "0";
    phoneNumber.clear();
    phoneSwitch = "0";
    gprs = {"internet", "", "", "ftp.example.org", "21", "logger", "secret", "/upload", "60", "0"};
    personalSms = {"ALLARME", "", "", "", ""};
    for (int c = 0; c < kChannels; ++c) {
        // Names run CH00 to CH63; channel 5 becomes "CH05".
        sensors[c] =
            SensorProperties{QByteArray("CH") + QByteArray::number(c).rightJustified(2, '0'),
                             "0.000", "2.500", "0.0", "100.0"};
        alarms[c] = AlarmSettings{"0", "100.0", "0.0"};
    }
    memoryCapacity = 5000;
    firstRecordTime = QDateTime(QDate(2025, 1, 15), QTime(8, 0, 0));
    // Must come after muxChannels is set, because it takes memoryChannels from totalChannels().
    eraseMemory();
}

void LoggerModel::eraseMemory()
{
    data.clear();
    temperatures.clear();
    memoryChannels = totalChannels();
    delivered = 0;
}

int LoggerModel::totalChannels() const
{
    int n = 0;
    for (int c : muxChannels)
        n += c;
    return n;
}

int LoggerModel::availableAcquisitions() const
{
    // acquire() never checks the capacity, so data can outgrow it; qMax keeps the answer at 0
    // then.
    return qMax(0, memoryCapacity - int(data.size()));
}

LoggerModel::Stamp LoggerModel::recordTime(int record) const
{
    // A zero or negative interval falls back to one hour. Example: interval 0:15:00 gives 900 s,
    // so record 4 starts 3600 s after firstRecordTime.
    const int step = intervalTotalSeconds() > 0 ? intervalTotalSeconds() : 3600;
    return Stamp::fromDateTime(firstRecordTime.addSecs(qint64(step) * record));
}

QByteArray LoggerModel::syntheticReading(int modelCode, int record, int channel)
{
    if (modelCode == 0) {
        // Example: channel 3, record 2 gives 0.5 + 0.75 + ((26 + 21) % 100) / 1000 = 1.297.
        const double v = 0.5 + (channel % 16) * 0.25 + ((record * 13 + channel * 7) % 100) / 1000.0;
        return QByteArray::number(v, 'f', 3);
    }
    // Vibrating-wire sensors sit roughly between 800 and 3100 Hz.
    const double f = 800.0 + (channel % 16) * 150.0 + (channel / 16) * 20.0 +
                     ((record * 37 + channel * 11) % 200) / 10.0;
    // Example: channel 1, record 0 gives 800 + 150 + 0 + 11 / 10 = "951.1".
    return QByteArray::number(f, 'f', 1);
}

QByteArray LoggerModel::syntheticTemperature(int record, int channel)
{
    // Example: record 1, channel 2 gives 18 + 1.0 + 5 / 10 = "19.5".
    const double t = 18.0 + (channel % 8) * 0.5 + ((record * 3 + channel) % 20) / 10.0;
    return QByteArray::number(t, 'f', 1);
}

QByteArray LoggerModel::syntheticEventCount(int record)
{
    // Cycles through 0..6 for non-negative records; record 3 gives 9 % 7 = "2".
    return QByteArray::number((record * 3) % 7);
}

void LoggerModel::fillMemory(int records, int channels)
{
    data.clear();
    temperatures.clear();
    // Taken from the argument, not from muxChannels, so a test can fill a width the multiplexers
    // do not report.
    memoryChannels = channels;
    delivered = 0;
    data.reserve(records);
    temperatures.reserve(records);
    for (int r = 0; r < records; ++r) {
        Record rec;
        Record temp;
        // A data record and its temperature record always share one stamp.
        rec.time = temp.time = recordTime(r);
        rec.values.reserve(channels);
        temp.values.reserve(channels);
        for (int c = 0; c < channels; ++c) {
            rec.values.append(syntheticReading(modelCode, r, c));
            temp.values.append(syntheticTemperature(r, c));
        }
        rec.eventCount = syntheticEventCount(r);
        data.append(rec);
        temperatures.append(temp);
    }
}

void LoggerModel::acquire(const Stamp& at)
{
    // The record number is the current size, so readings continue the sequence fillMemory()
    // started; the width is memoryChannels.
    const int r = int(data.size());
    Record rec;
    Record temp;
    rec.time = temp.time = at;
    for (int c = 0; c < memoryChannels; ++c) {
        rec.values.append(syntheticReading(modelCode, r, c));
        temp.values.append(syntheticTemperature(r, c));
    }
    rec.eventCount = syntheticEventCount(r);
    data.append(rec);
    temperatures.append(temp);
}

LoggerModel::Stamp LoggerModel::clockNow() const
{
    if (!clockRunning)
        return clock;
    // A running clock advances with the host clock, shifted by the stored offset.
    return Stamp::fromDateTime(QDateTime::currentDateTime().addSecs(clockOffsetSecs));
}

void LoggerModel::setClock(const Stamp& s)
{
    // Stored even when running, so it is what clockNow() returns after the clock stops.
    clock = s;
    if (!clockRunning)
        return;
    const QDateTime dt = s.toDateTime();
    // The offset is the seconds from host now to the written time, so clockNow() returns s now and
    // ticks onward from it.
    if (dt.isValid())
        clockOffsetSecs = QDateTime::currentDateTime().secsTo(dt);
    else
        clockRunning = false; // an impossible date cannot tick; keep it as written
}
