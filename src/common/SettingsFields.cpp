/*
 * Reads and writes the program's comma-separated text files. Reading decodes bytes as Latin-1 and
 * splits them into lines of fields or into a flat list of numbers; each read* function chains
 * readText with one parser and passes its error text through. Writing goes the other way: field
 * quotes a text when needed, line joins with commas, encode ends each line with CR LF, and
 * writeFile replaces the file whole.
 */
#include "SettingsFields.h"

#include "TextForms.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Only space and tab count as blanks; CR and LF are line ends, handled by splitLines.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Splits at CR LF, LF or a lone CR; a final line end opens no further line.
QList<QStringView> splitLines(QStringView text)
{
    // E.g. "a\r\nb\rc\n" gives a, b, c; "\n\n" gives two empty lines, and empty text gives none.
    QList<QStringView> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.append(text.mid(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QStringList parseLine(QStringView line)
{
    QStringList fields;
    qsizetype pos = 0;
    for (;;) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        QString field;
        // A quoted field runs to the next quote, commas included, with no escape for a quote
        // inside it; an unclosed quote takes the rest of the line. E.g. ` "a,b" x, c` gives "a,b"
        // and "c": text between the closing quote and the comma is dropped.
        if (pos < line.size() && line[pos] == u'"') {
            const qsizetype close = line.indexOf(u'"', pos + 1);
            const qsizetype end = close < 0 ? line.size() : close;
            field = line.mid(pos + 1, end - pos - 1).toString();
            pos = close < 0 ? line.size() : close + 1;
            const qsizetype comma = line.indexOf(u',', pos);
            pos = comma < 0 ? line.size() : comma;
        } else {
            const qsizetype comma = line.indexOf(u',', pos);
            const qsizetype end = comma < 0 ? line.size() : comma;
            // Unquoted fields lose trailing blanks here and leading blanks in the skip above.
            qsizetype last = end;
            while (last > pos && isBlank(line[last - 1]))
                --last;
            field = line.mid(pos, last - pos).toString();
            pos = end;
        }
        fields.append(field);
        // An empty line still yields one empty field, and "a," yields "a" and an empty field.
        if (pos >= line.size())
            return fields;
        ++pos; // past the comma: another field follows, empty if the line ends
    }
}

QString fileError(const QFileDevice& file, const QString& action)
{
    return QStringLiteral("%1 %2: %3").arg(action, file.fileName(), file.errorString());
}

} // namespace

QList<QStringList> SettingsFields::parse(QStringView text)
{
    QList<QStringList> result;
    for (QStringView line : splitLines(text))
        result.append(parseLine(line));
    return result;
}

QStringList SettingsFields::parseFields(QStringView text)
{
    QStringList result;
    for (const QStringList& fields : parse(text))
        result += fields;
    return result;
}

QList<double> SettingsFields::parseNumbers(QStringView text)
{
    QList<double> numbers;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const auto isSeparator = [](QChar c) {
            return isBlank(c) || c == u',' || c == u'\r' || c == u'\n';
        };
        // Runs of separators are skipped as one, so empty entries yield no number: "1, ,2\r\n"
        // gives 1 and 2.
        while (pos < text.size() && isSeparator(text[pos]))
            ++pos;
        const qsizetype start = pos;
        while (pos < text.size() && !isSeparator(text[pos]))
            ++pos;
        if (pos > start)
            numbers.append(TextForms::value(text.mid(start, pos - start)));
    }
    return numbers;
}

std::optional<QString> SettingsFields::readText(const QString& path, QString* error)
{
    QFile file(path);
    // Checked before opening so a missing file gets its own message rather than the open error.
    if (!QFileInfo::exists(path)) {
        setError(error, QStringLiteral("File non trovato: %1").arg(path));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, fileError(file, QStringLiteral("Impossibile aprire")));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, fileError(file, QStringLiteral("Impossibile leggere")));
        return std::nullopt;
    }
    // Latin-1 maps each byte to one character, matching encode on the way out.
    return QString::fromLatin1(bytes);
}

std::optional<QList<QStringList>> SettingsFields::readFile(const QString& path, QString* error)
{
    const std::optional<QString> text = readText(path, error);
    if (!text)
        return std::nullopt;
    return parse(*text);
}

std::optional<QStringList> SettingsFields::readFields(const QString& path, QString* error)
{
    const std::optional<QString> text = readText(path, error);
    if (!text)
        return std::nullopt;
    return parseFields(*text);
}

std::optional<QList<double>> SettingsFields::readNumbers(const QString& path, QString* error)
{
    const std::optional<QString> text = readText(path, error);
    if (!text)
        return std::nullopt;
    return parseNumbers(*text);
}

QString SettingsFields::field(const QString& text, Quoting quoting)
{
    bool quote = quoting == Quoting::Always;
    if (quoting == Quoting::AsNeeded && !text.isEmpty()) {
        // Quote whatever the reader would change: a comma splits, outer blanks
        // are dropped, a leading quote would open a quoted field.
        quote = text.contains(u',') || isBlank(text.front()) || isBlank(text.back()) ||
                text.front() == u'"';
    }
    if (!quote)
        return text;
    // Double quotes become single quotes because parseLine has no escape for a quote inside a
    // quoted field. E.g. AsNeeded on " a" gives "\" a\""; an empty text is quoted only under
    // Always.
    QString inner = text;
    inner.replace(u'"', u'\'');
    return u'"' + inner + u'"';
}

QString SettingsFields::line(const QStringList& texts, Quoting quoting)
{
    QStringList fields;
    fields.reserve(texts.size());
    for (const QString& text : texts)
        fields.append(field(text, quoting));
    return fields.join(u',');
}

QString SettingsFields::printNumber(double number)
{
    // The trailing blank is one of parseNumbers' separators, so printed numbers read back one by
    // one.
    return TextForms::signedText(number) + u' ';
}

QByteArray SettingsFields::encode(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        // toLatin1 turns characters beyond Latin-1 into '?'. Every line, the last included, ends
        // in CR LF.
        bytes += line.toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

bool SettingsFields::writeFile(const QString& path, const QStringList& lines, QString* error)
{
    // Written aside and put in place whole: a failure half-way (disk full)
    // leaves the file as it was, never cut short.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, fileError(file, QStringLiteral("Impossibile scrivere")));
        return false;
    }
    const QByteArray bytes = encode(lines);
    // A short write or a failed commit leaves the temporary copy uncommitted; the error text names
    // the target path.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, fileError(file, QStringLiteral("Impossibile scrivere")));
        return false;
    }
    return true;
}

bool SettingsFields::createIfMissing(const QString& path, QString* error)
{
    // An existing file is left untouched, not truncated; a new one is created empty and closed
    // when `file` goes out of scope.
    if (QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, fileError(file, QStringLiteral("Impossibile creare")));
        return false;
    }
    return true;
}
