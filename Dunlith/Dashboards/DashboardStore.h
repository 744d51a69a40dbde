#pragma once

#include "Dashboards/DashboardFile.h"
#include "Dashboards/DashboardLayout.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// Owns every dashboard layout and which one is active, kept in one layouts.json. Every
// operation that changes something writes the file at once. There is always at least one
// layout and layout ids are unique. A file that cannot be read at start gives one standard
// layout, and before the first write replaces it, it is renamed aside so that nothing it
// held is lost. Main thread only; each change signal is emitted only on a real change.
class DashboardStore : public QObject
{
    Q_OBJECT

public:
    using Saved = DashboardFile;

    // A larger layouts file is unreadable: hundreds of layouts take a few hundred kilobytes.
    static constexpr qint64 maxFileBytes = 16LL * 1024 * 1024;

    // Reads the file at `path`; writes nothing.
    explicit DashboardStore(const QString &path, QObject *parent = nullptr);

    // <data home>/KelvoAI/layouts.json
    static QString defaultPath();

    // The file the store keeps (the backups copy it).
    const QString &url() const { return m_path; }
    const QList<DashboardLayout> &layouts() const { return m_layouts; }
    const QUuid &activeID() const { return m_activeID; }
    // The layout named by activeID(), else the first.
    const DashboardLayout &active() const;
    // Why the file at start could not be read (it is kept, and set aside before the first
    // write); none when it was read or there was none, and once dismissed.
    const std::optional<QString> &readError() const { return m_readError; }
    void dismissReadError();
    // Why the last write failed; none once a write succeeds.
    const std::optional<QString> &saveError() const { return m_saveError; }

    // Replaces the first layout with the same id and saves; an unknown id changes nothing.
    void setActive(const DashboardLayout &layout);
    void select(const QUuid &layoutId);
    // Moves a widget of the active layout to stand right before `target` (to the end when
    // no widget has that id). The same id, or an unknown widget, changes nothing.
    void move(const QUuid &widgetId, const QUuid &target);
    void resize(const QUuid &widgetId, BentoSize size);
    // Removes every widget with that id from the active layout; saves even when none did.
    void remove(const QUuid &widgetId);
    // Appends a widget of the kind at its size when added; a kind already there is added again.
    void add(WidgetKind kind);
    // Appends a layout named exactly `name` and makes it active: the standard widgets, or
    // a copy of `source`'s kinds and sizes under fresh ids.
    void newLayout(const QString &name, const std::optional<DashboardLayout> &source = std::nullopt);
    // Sets the trimmed name; a blank one changes nothing.
    void rename(const QUuid &layoutId, const QString &name);
    // Removes the layout; the first remaining one becomes active when it was. Never
    // removes the last layout. Saves even when no layout had that id.
    void deleteLayout(const QUuid &layoutId);
    // Replaces every layout with those of another layouts file (a backup's copy). Throws
    // KelvoStoreError (invalid) carrying why the file could not be read or decoded, or
    // "The backup has no dashboard layout."; the store is then unchanged.
    void restore(const QString &path);

signals:
    void layoutsChanged();
    void activeIDChanged();
    void saveErrorChanged();
    void readErrorChanged();

private:
    void apply(const QList<DashboardLayout> &layouts, const QUuid &activeID);
    void save();
    void setSaveError(const std::optional<QString> &error);
    qsizetype indexOf(const QUuid &layoutId) const;

    QString m_path;
    QList<DashboardLayout> m_layouts;
    QUuid m_activeID;
    std::optional<QString> m_saveError;
    std::optional<QString> m_readError;
    // The file at start could not be read: it is set aside before the first write.
    bool m_keepUnreadableFile = false;
};
