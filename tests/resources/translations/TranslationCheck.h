#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

// Whether the French of a library ships: its committed .ts file, exactly as it stands, holds a
// finished translation of every text its sources mark and nothing else, and the .qm the build
// compiles from that file holds every one of those translations.
namespace TranslationCheck {

struct Entry
{
    QString context;
    QString source;
    QString comment;
    // "unfinished", "vanished", "obsolete", or empty for a finished entry.
    QString type;
    bool plural = false;
    // The single translation, or each plural form.
    QStringList forms;
};

// The entries of a .ts file; nothing when it cannot be read or is not a well-formed file.
std::optional<QList<Entry>> readEntries(const QString &path);

// Why a committed entry is not a complete French translation, or empty when it is one.
QString fault(const Entry &entry);

struct Library
{
    QString folder;  // absolute
    QString name;    // kelvo_<path>, as the build names it
};

// How a case names its library in the test list.
inline void PrintTo(const Library &library, std::ostream *out)
{
    *out << library.name.toStdString();
}

// Every leaf folder under the include root, each one library.
QList<Library> libraries(const QString &includeRoot);
QString libraryName(const QString &relativeFolder);

struct Result
{
    QString error;        // a tool could not run or a file could not be read
    QStringList faults;   // one line per text: context, source, what is wrong
};

// Runs lupdate over the folder's sources (includes resolved from includeRoot) into an empty
// file, and holds every text found there against the committed file as it is (an absent file
// counts as one without entries).
Result check(const QString &folder, const QString &includeRoot, const QString &committedFile);

// Reads the compiled file back and compares the number of translations it holds with the
// number of finished entries of the committed file it was made from.
Result checkCompiled(const QString &committedFile, const QString &compiledFile);

} // namespace TranslationCheck
