#pragma once

#include "Extensions/ExtensionKind.h"

#include <QList>
#include <QSortFilterProxyModel>

#include <optional>

// The items a page shows of an ExtensionListModel, in its order: those of the page's
// kinds, narrowed by one kind, one configuration (by scope key) and a search text found in
// the name or the description, in any letter case.
class ExtensionFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ExtensionFilterModel(QList<ExtensionKind> kinds, QObject *parent = nullptr);

    const QList<ExtensionKind> &kinds() const { return m_kinds; }
    std::optional<ExtensionKind> kind() const { return m_kind; }
    void setKind(std::optional<ExtensionKind> kind);
    std::optional<QString> scopeKey() const { return m_scopeKey; }
    void setScopeKey(const std::optional<QString> &key);
    QString query() const { return m_query; }
    void setQuery(const QString &query);

    // The query as matched: lower-cased, without spaces and tabs at either end.
    static QString searchText(const QString &query);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QList<ExtensionKind> m_kinds;
    std::optional<ExtensionKind> m_kind;
    std::optional<QString> m_scopeKey;
    QString m_query;
    QString m_searchText;
};
