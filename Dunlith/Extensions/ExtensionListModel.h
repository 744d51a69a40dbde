#pragma once

#include "Extensions/ExtensionItem.h"

#include <QAbstractListModel>

#include <optional>

Q_DECLARE_METATYPE(ExtensionItem)

// The items of the latest scan, in scan order, for the views. Replacing the list with an
// equal one changes nothing.
class ExtensionListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { ItemRole = Qt::UserRole + 1, IdRole, KindRole, ScopeKeyRole };

    explicit ExtensionListModel(QObject *parent = nullptr);

    const QList<ExtensionItem> &items() const { return m_items; }
    void setItems(const QList<ExtensionItem> &items);
    // The first item with this id, none when the list holds none.
    std::optional<ExtensionItem> item(const QString &id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    void itemsChanged();

private:
    QList<ExtensionItem> m_items;
};
