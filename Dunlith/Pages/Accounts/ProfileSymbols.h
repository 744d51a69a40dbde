#pragma once

#include <QCoreApplication>
#include <QString>

// How an account icon is named for a person who cannot see it: the words a screen reader
// says for one of the editor's icons, whose identifiers are symbol names ("briefcase.fill").
class ProfileSymbols
{
    Q_DECLARE_TR_FUNCTIONS(ProfileSymbols)

public:
    ProfileSymbols() = delete;

    // The words for one of Profile::symbols(); "Icon" for any other symbol.
    static QString label(const QString &symbol);
};
