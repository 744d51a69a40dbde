#pragma once

#include <QString>
#include <QWidget>

// The About section: the application's icon, name, tagline, version and credits.
class AboutSettings : public QWidget
{
    Q_OBJECT

public:
    explicit AboutSettings(QWidget *parent = nullptr);

    // "<version> (<build>)", each part "?" when the build does not say it.
    static QString versionText(const QString &version, const QString &build);
    // The text of this build.
    static QString versionText();
};
