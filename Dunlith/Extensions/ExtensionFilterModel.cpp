/*
 * Decides which source rows stay visible from three stored criteria: kind, scope key and search
 * text. Each setter compares before it stores, and asks for a new filter run only when its
 * criterion changed. That run calls filterAcceptsRow, which reads the criteria and lets a row
 * through when it meets all of them.
 */
#include "Extensions/ExtensionFilterModel.h"

#include "Base/SpacesAndTabs.h"
#include "Extensions/ExtensionListModel.h"

ExtensionFilterModel::ExtensionFilterModel(QList<ExtensionKind> kinds, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_kinds(std::move(kinds))
{
}

void ExtensionFilterModel::setKind(std::optional<ExtensionKind> kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    invalidateRowsFilter();
}

void ExtensionFilterModel::setScopeKey(const std::optional<QString> &key)
{
    if (key == m_scopeKey)
        return;
    m_scopeKey = key;
    invalidateRowsFilter();
}

void ExtensionFilterModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    const QString text = searchText(query);
    // Typing a space after "pdf" changes the query but not the text matched, so the rows need no
    // new run.
    if (text == m_searchText)
        return;
    m_searchText = text;
    invalidateRowsFilter();
}

QString ExtensionFilterModel::searchText(const QString &query)
{
    return trimmedOfSpacesAndTabs(query.toLower());
}

bool ExtensionFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const ExtensionItem item = index.data(ExtensionListModel::ItemRole).value<ExtensionItem>();
    // The page's kinds bind even when one kind is chosen: a chosen kind outside m_kinds leaves no
    // rows.
    if (!m_kinds.contains(item.kind) || (m_kind && *m_kind != item.kind))
        return false;
    if (m_scopeKey && *m_scopeKey != item.scopeKey)
        return false;
    return m_searchText.isEmpty() || item.name.toLower().contains(m_searchText)
           || item.description.toLower().contains(m_searchText);
}
