#pragma once

#include "Base/KelvoError.h"

// A launcher application that could not be built.
class AppGeneratorError : public KelvoError
{
public:
    enum class Kind { nameTaken, launcherMissing, iconFailed, entryFailed };

    // `bundleName` is the folder name that is taken, "Claude Work.app" for example.
    static AppGeneratorError nameTaken(const QString &bundleName);
    static AppGeneratorError launcherMissing();
    static AppGeneratorError iconFailed();
    // The account's name holds a character that a desktop entry cannot carry.
    static AppGeneratorError entryFailed();

    Kind kind() const { return m_kind; }

    void raise() const override { throw *this; }
    AppGeneratorError *clone() const override { return new AppGeneratorError(*this); }

private:
    AppGeneratorError(Kind kind, QString description);

    Kind m_kind;
};
