/*
 * Builds .desktop entries as text, looks keys up in them and moves them to and from disk. On the
 * building path in application(), execLine() quotes the arguments first and escapeValue() then
 * escapes each value; a reader has to undo the two in the opposite order. value() works on bytes
 * such as read() returns and leaves the escapes in place. No state is kept between calls.
 */
#include "Platform/DesktopEntry.h"

#include "Platform/AtomicFile.h"
#include "Platform/RegularFile.h"

#include <QFileInfo>

namespace {

// The largest desktop entry read.
constexpr qint64 maxFileBytes = 1024 * 1024;

constexpr QFileDevice::Permissions othersWrite = QFileDevice::WriteGroup | QFileDevice::WriteOther;

} // namespace

std::optional<QString> DesktopEntry::escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        // Readers drop blanks right after "=", so only a space at index 0 needs its escape: " a b"
        // becomes "\sa b".
        case ' ': out += i == 0 ? QStringLiteral("\\s") : QStringLiteral(" "); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return std::nullopt;
            out += c;
        }
    }
    return out;
}

QString DesktopEntry::execLine(const QStringList &arguments)
{
    QStringList quoted;
    for (const QString &argument : arguments) {
        QString text;
        for (const QChar c : argument) {
            // The argument a$5% becomes "a\$5%%" here; escapeValue() later doubles that backslash,
            // so the file says "a\\$5%%".
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                text += u'\\';
            else if (c == u'%')
                text += u'%';
            text += c;
        }
        // An empty argument still becomes "", so the ones after it keep their places.
        quoted.append(u'"' + text + u'"');
    }
    return quoted.join(u' ');
}

std::optional<QByteArray> DesktopEntry::application(const QString &name, const QStringList &exec,
                                                    const QString &tryExec, const QString &icon)
{
    const QList<QPair<QString, QString>> keys {
        {QStringLiteral("Type"), QStringLiteral("Application")},
        {QStringLiteral("Version"), QStringLiteral("1.4")},
        {QStringLiteral("Name"), name},
        {QStringLiteral("Exec"), execLine(exec)},
        {QStringLiteral("TryExec"), tryExec},
        {QStringLiteral("Icon"), icon},
        {QStringLiteral("Terminal"), QStringLiteral("false")},
    };
    QString text = QStringLiteral("[Desktop Entry]\n");
    for (const auto &[key, value] : keys) {
        const auto escaped = escapeValue(value);
        if (!escaped)
            return std::nullopt;
        text += key + u'=' + *escaped + u'\n';
    }
    return text.toUtf8();
}

bool DesktopEntry::othersMayChange(const QString &path)
{
    // QFileInfo follows links, so the mode judged is the target's, and a dangling link counts as
    // no file.
    const QFileInfo entry(path);
    return entry.exists() && (entry.permissions() & othersWrite);
}

tl::expected<void, KelvoError> DesktopEntry::write(const QString &path, const QByteArray &entry)
{
    return AtomicFile::write(path, entry, {.existingMode = AtomicFile::ExistingMode::withoutOthersWrite});
}

std::optional<QByteArray> DesktopEntry::read(const QString &path)
{
    auto entry = RegularFile::read(path, {.maxBytes = maxFileBytes, .links = FileLinks::followAnywhere});
    if (!entry)
        return std::nullopt;
    return std::move(*entry);
}

std::optional<QString> DesktopEntry::value(const QByteArray &entry, QStringView key)
{
    bool inMainGroup = false;
    for (const QByteArray &raw : entry.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            // Another header ends the group, so an Exec under "[Desktop Action new]" is not taken
            // for the main one.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // An index of -1 (no "=") or 0 (no key) is passed over, and the first match wins. Just the
        // first "=" splits the line: "Exec = a=b" gives "a=b".
        if (inMainGroup && equals > 0 && QStringView(line).left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}
