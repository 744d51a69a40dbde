// Projects and settings.
#include "KelvoCore/KelvoStoreSql.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

const char *contextBudgetKey = "context_budget";

// Expects decomposed text: a composed é is a single letter and would stay, while e followed by its
// accent loses the accent. It goes by whole code points, so that a mark stored as a surrogate pair
// is also recognised.
QString withoutNonSpacingMarks(const QString &text)
{
    QList<char32_t> kept;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            kept.append(c);
    }
    return QString::fromUcs4(kept.constData(), kept.size());
}

} // namespace

QList<KelvoProject> KelvoStore::projects(Archived archived) const
{
    QByteArray sql = "SELECT * FROM projects ";
    if (archived == Archived::excluded)
        sql += "WHERE status != 'archived'";
    // A project without any activity time is placed by its last update instead.
    sql += " ORDER BY COALESCE(last_activity_at, updated_at) DESC";
    return query(sql, {}, readProject);
}

QString KelvoStore::slug(const QString &text)
{
    // Diacritics go with the decomposition; recomposing keeps other scripts whole.
    const QString folded = withoutNonSpacingMarks(text.normalized(QString::NormalizationForm_D))
                               .normalized(QString::NormalizationForm_C)
                               .toCaseFolded()
                               .toLower();
    const QStringList runs = letterOrNumberRuns(folded);
    // The runs "cafe" and "menu" become "cafe-menu". Text without a single run still needs a slug
    // and gets "project".
    return runs.isEmpty() ? QStringLiteral("project") : runs.join(QLatin1Char('-'));
}

std::optional<KelvoProject> KelvoStore::findProject(const QString &reference) const
{
    const QString trimmed = reference.trimmed();
    // ?1 is the trimmed reference, used three times, and ?2 its slug. SQLite's own lower() folds
    // only ASCII letters, but the slug still matches names that differ in the case of others:
    // "ÉCOLE" and "école" both give "ecole".
    const QList<KelvoProject> found = query(
        "SELECT * FROM projects WHERE id = ?1 OR slug = ?2 OR lower(name) = lower(?1) "
        "OR root_path = ?1 LIMIT 1",
        {trimmed, slug(trimmed)}, readProject);
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

KelvoProject KelvoStore::requireProject(const QString &reference) const
{
    if (auto project = findProject(reference))
        return *project;
    throw KelvoStoreError::notFound(QCoreApplication::translate("KelvoStore", "Project “%1”").arg(reference));
}

KelvoStore::ProjectSetup KelvoStore::setupProject(const QString &name,
                                                  const std::optional<QString> &rootPath,
                                                  const QString &summary)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw KelvoStoreError::invalid(QCoreApplication::translate("KelvoStore", "A project needs a name."));

    // Find or create under the write lock: two setups of one folder at once find one project.
    return transaction([&]() -> ProjectSetup {
        // The folder decides before the name: a known folder returns its project under whatever
        // name was given, and the given name and summary are not used. Paths are compared as exact
        // text.
        if (rootPath) {
            const QList<KelvoProject> atPath = query(
                "SELECT * FROM projects WHERE root_path = ? LIMIT 1", {*rootPath}, readProject);
            if (!atPath.isEmpty())
                return {.project = atPath.first(), .created = false};
        }
        if (const auto found = findProject(trimmed)) {
            // Without a folder, or with the same one, the name is enough and the project is
            // returned unchanged.
            if (!rootPath || found->rootPath == rootPath)
                return {.project = *found, .created = false};
            // A project that has no folder yet takes the given one instead of getting a namesake.
            if (!found->rootPath) {
                write("UPDATE projects SET root_path = ?, updated_at = ? WHERE id = ?",
                      {*rootPath, nowSeconds(), found->id});
                return {.project = requireProject(found->id), .created = false};
            }
            // Same name, another folder: a second project of that name.
        }

        const QString base = slug(trimmed);
        QString uniqueSlug = base;
        // Numbering starts at 2: when "shop" is taken, "shop-2" is tried, then "shop-3". The
        // transaction also covers the insert, so the free slug can't be taken in between.
        for (int n = 2; scalarInt("SELECT COUNT(*) FROM projects WHERE slug = ?", {uniqueSlug}) > 0; ++n)
            uniqueSlug = base + QLatin1Char('-') + QString::number(n);

        const double created = nowSeconds();
        const QString id = newRecordId();
        write("INSERT INTO projects (id, name, slug, root_path, summary, status, created_at, updated_at) "
              "VALUES (?, ?, ?, ?, ?, 'active', ?, ?)",
              {id, trimmed, uniqueSlug, rootPath, summary, created, created});
        logActivity(id, std::nullopt, QStringLiteral("project_created"),
                    QStringLiteral("Project “%1” created").arg(trimmed));
        return {.project = requireProject(id), .created = true};
    });
}

void KelvoStore::updateProject(const QString &id, const std::optional<QString> &name,
                               const std::optional<QString> &summary,
                               const std::optional<QString> &status)
{
    // An absent value arrives as NULL and keeps the column, whereas an empty text replaces it. The
    // slug doesn't follow a new name, so findProject() still finds the project by its old slug.
    write("UPDATE projects SET name = COALESCE(?, name), summary = COALESCE(?, summary), "
          "status = COALESCE(?, status), updated_at = ? WHERE id = ?",
          {name, summary, status, nowSeconds(), id});
}

void KelvoStore::touchProject(const QString &id)
{
    const double now = nowSeconds();
    // The activity time is what projects() sorts by first, so the touched project moves to the
    // front of that list.
    write("UPDATE projects SET last_activity_at = ?, updated_at = ? WHERE id = ?", {now, now, id});
}

void KelvoStore::deleteProject(const QString &id)
{
    transaction([&] {
        // Search rows and edges are found through the project's memories, so both must go before
        // the project, whose deletion takes those memories along.
        write("DELETE FROM nodes_fts WHERE node_id IN (SELECT id FROM nodes WHERE project_id = ?)", {id});
        write("DELETE FROM edges WHERE from_id IN (SELECT id FROM nodes WHERE project_id = ?) "
              "OR to_id IN (SELECT id FROM nodes WHERE project_id = ?) OR from_id = ? OR to_id = ?",
              {id, id, id, id});
        write("DELETE FROM activity WHERE project_id = ?", {id});
        // The foreign keys take the memories (and their versions), sessions and prompts.
        write("DELETE FROM projects WHERE id = ?", {id});
    });
}

std::optional<QString> KelvoStore::setting(const QString &key) const
{
    const QList<QString> values = query(
        "SELECT value FROM settings WHERE key = ?", {key},
        +[](const SqlStatement &row) { return row.text(0); });
    // Absent means that there is no such key; a stored empty text is returned as a value.
    return values.isEmpty() ? std::nullopt : std::optional(values.first());
}

void KelvoStore::setSetting(const QString &key, const QString &value)
{
    write("INSERT INTO settings (key, value) VALUES (?, ?) "
          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
          {key, value});
}

qint64 KelvoStore::contextBudget() const noexcept
{
    std::optional<QString> stored;
    // Nothing may leave a noexcept function, as that would end the program. A failed read
    // therefore counts as no setting.
    try {
        stored = setting(QString::fromLatin1(contextBudgetKey));
    } catch (...) {
        return defaultContextBudget;
    }
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    // Accepts digits with an optional sign only: "2k" or an empty text gives the default.
    if (!stored || !wholeNumber.match(*stored).hasMatch())
        return defaultContextBudget;
    bool ok = false;
    const qint64 value = stored->toLongLong(&ok);
    // Digits alone can still be too many for 64 bits; such a number gives the default and isn't
    // cut to the maximum.
    if (!ok)
        return defaultContextBudget;
    // A stored number out of range moves to the nearer limit, while setContextBudget() refuses
    // one.
    return std::clamp(value, minimumContextBudget, maximumContextBudget);
}

void KelvoStore::setContextBudget(qint64 tokens)
{
    // Both limits are themselves allowed. The check comes before the write, so a refused value
    // leaves the stored budget as it was.
    if (tokens < minimumContextBudget || tokens > maximumContextBudget) {
        throw KelvoStoreError::invalid(QCoreApplication::translate(
            "KelvoStore", "The context budget must be between 1,000 and 32,000 tokens."));
    }
    setSetting(QString::fromLatin1(contextBudgetKey), QString::number(tokens));
}
