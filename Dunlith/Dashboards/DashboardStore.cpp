/*
 * Loads the dashboard layouts once, changes them in memory and writes them back after each
 * operation. Editing methods work on a copy of the list or of the active layout and pass it on to
 * apply, which takes over the new state, emits the signals for what differs and then saves. A
 * failed save does not roll back: memory keeps the change, the error is published, and the next
 * save writes everything again. If the starting file was unreadable or held no layout, the first
 * save moves it aside before writing.
 */
#include "Dashboards/DashboardStore.h"

#include "Base/KelvoError.h"
#include "KelvoCore/KelvoStoreError.h"
#include "Platform/AppPaths.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/AtomicFile.h"
#include "Platform/Folders.h"
#include "Platform/RegularFile.h"
#include "Platform/UnreadableFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcDashboard, "ai.kelvo.dashboard")

// The file's content; throws FileError when it cannot be read, KelvoError when it cannot
// be decoded.
DashboardFile readFile(const QString &path)
{
    const auto bytes = RegularFile::read(path, {.maxBytes = DashboardStore::maxFileBytes});
    if (!bytes)
        throw bytes.error();
    return DashboardFile::decode(*bytes);
}

// The id that becomes active: the stored one when a layout has it, else the first's.
QUuid activeOf(const QList<DashboardLayout> &layouts, const QUuid &stored)
{
    for (const DashboardLayout &layout : layouts) {
        if (layout.id == stored)
            return stored;
    }
    // Both callers rule out an empty list first, since first() requires an element.
    return layouts.first().id;
}

} // namespace

DashboardStore::DashboardStore(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    try {
        const DashboardFile file = readFile(path);
        // An empty list is no read error but would break the rule of at least one layout, so
        // control falls through to the standard layout with m_readError unset.
        if (!file.layouts.isEmpty()) {
            m_layouts = file.layouts;
            m_activeID = activeOf(m_layouts, file.activeID);
            return;
        }
        qCInfo(lcDashboard) << "the layouts file holds no layout; starting with the standard one";
    } catch (const FileError &error) {
        // A missing file is an ordinary first start and leaves no error to show.
        if (error.reason() != FileError::Reason::missing)
            m_readError = error.description();
    } catch (const KelvoError &error) {
        m_readError = error.description();
    }
    if (m_readError)
        qCWarning(lcDashboard).noquote() << "the layouts file is unreadable:" << *m_readError;
    // exists() follows links, so a dangling link is noticed only through isSymLink(). The test
    // also covers a readable file without layouts, which is kept aside too; with nothing at the
    // path there is nothing to keep.
    m_keepUnreadableFile = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    m_layouts = {DashboardLayout::standard()};
    m_activeID = m_layouts.first().id;
}

QString DashboardStore::defaultPath()
{
    return AppPaths::kelvoDataFolder() + QStringLiteral("/layouts.json");
}

const DashboardLayout &DashboardStore::active() const
{
    const qsizetype index = indexOf(m_activeID);
    return m_layouts.at(index < 0 ? 0 : index);
}

qsizetype DashboardStore::indexOf(const QUuid &layoutId) const
{
    for (qsizetype i = 0; i < m_layouts.size(); ++i) {
        if (m_layouts.at(i).id == layoutId)
            return i;
    }
    return -1;
}

void DashboardStore::apply(const QList<DashboardLayout> &layouts, const QUuid &activeID)
{
    // While layoutsChanged is emitted the active id is still the old one, so after a deletion or a
    // restore it may name no layout; active() then answers with the first.
    if (assignIfChanged(m_layouts, layouts))
        emit layoutsChanged();
    if (assignIfChanged(m_activeID, activeID))
        emit activeIDChanged();
    // Runs even when nothing differs, which also retries a write that failed before.
    save();
}

void DashboardStore::setActive(const DashboardLayout &layout)
{
    const qsizetype index = indexOf(layout.id);
    if (index < 0)
        return;
    QList<DashboardLayout> layouts = m_layouts;
    layouts[index] = layout;
    apply(layouts, m_activeID);
}

void DashboardStore::select(const QUuid &layoutId)
{
    if (indexOf(layoutId) >= 0)
        apply(m_layouts, layoutId);
}

void DashboardStore::move(const QUuid &widgetId, const QUuid &target)
{
    if (widgetId == target)
        return;
    DashboardLayout layout = active();
    const auto found = std::find_if(layout.widgets.cbegin(), layout.widgets.cend(),
                                    [&](const WidgetInstance &w) { return w.id == widgetId; });
    if (found == layout.widgets.cend())
        return;
    // The copy has to come before erase, which removes the element found points to.
    const WidgetInstance moved = *found;
    layout.widgets.erase(found);
    // The target's place is looked up after the removal, so the widget lands right before it.
    const auto before = std::find_if(layout.widgets.cbegin(), layout.widgets.cend(),
                                     [&](const WidgetInstance &w) { return w.id == target; });
    // With widgets A, B, C, moving A before C inserts at index 1 and gives B, A, C. When the
    // target is not found, before is the end and the insert appends.
    layout.widgets.insert(before, moved);
    setActive(layout);
}

void DashboardStore::resize(const QUuid &widgetId, BentoSize size)
{
    DashboardLayout layout = active();
    for (WidgetInstance &widget : layout.widgets) {
        if (widget.id == widgetId) {
            widget.size = size;
            // Stops at the first match; an unknown id ends the loop without a save.
            setActive(layout);
            return;
        }
    }
}

void DashboardStore::remove(const QUuid &widgetId)
{
    DashboardLayout layout = active();
    layout.widgets.removeIf([&](const WidgetInstance &w) { return w.id == widgetId; });
    setActive(layout);
}

void DashboardStore::add(WidgetKind kind)
{
    DashboardLayout layout = active();
    layout.widgets.append({QUuid::createUuid(), kind, sizeWhenAdded(kind)});
    setActive(layout);
}

void DashboardStore::newLayout(const QString &name, const std::optional<DashboardLayout> &source)
{
    // Starting from standard() provides a fresh layout id, also when the widgets are then replaced
    // by copies of the source's.
    DashboardLayout layout = DashboardLayout::standard();
    layout.name = name;
    if (source) {
        layout.widgets.clear();
        for (const WidgetInstance &widget : source->widgets)
            layout.widgets.append({QUuid::createUuid(), widget.kind, widget.size});
    }
    apply(m_layouts + QList<DashboardLayout> {layout}, layout.id);
}

void DashboardStore::rename(const QUuid &layoutId, const QString &name)
{
    const QString trimmed = name.trimmed();
    const qsizetype index = indexOf(layoutId);
    if (trimmed.isEmpty() || index < 0)
        return;
    QList<DashboardLayout> layouts = m_layouts;
    layouts[index].name = trimmed;
    apply(layouts, m_activeID);
}

void DashboardStore::deleteLayout(const QUuid &layoutId)
{
    if (m_layouts.size() < 2)
        return;
    QList<DashboardLayout> layouts = m_layouts;
    layouts.removeIf([&](const DashboardLayout &layout) { return layout.id == layoutId; });
    // Ids are unique once read, so this only guards the rule that one layout always stays.
    if (layouts.isEmpty())
        return;
    // With A, B, C and B active, deleting B activates A, while deleting C leaves B active.
    apply(layouts, m_activeID == layoutId ? layouts.first().id : m_activeID);
}

void DashboardStore::restore(const QString &path)
{
    DashboardFile file;
    try {
        file = readFile(path);
    } catch (const KelvoError &error) {
        throw KelvoStoreError::invalid(error.description());
    }
    if (file.layouts.isEmpty()) {
        throw KelvoStoreError::invalid(
            QCoreApplication::translate("DashboardStore", "The backup has no dashboard layout."));
    }
    // This also saves, so the store's own file is replaced; an unreadable one still waiting there
    // is set aside first.
    apply(file.layouts, activeOf(file.layouts, file.activeID));
}

void DashboardStore::save()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // A failure here is only logged; if it prevents the write below, that step reports it through
    // the save error.
    if (const auto made = Folders::create(folder, FolderAccess::ownerOnly); !made)
        qCWarning(lcDashboard).noquote() << made.error().description();
    try {
        if (m_keepUnreadableFile) {
            if (const auto aside = UnreadableFile::setAside(m_path))
                qCInfo(lcDashboard).noquote() << "the unreadable layouts file was kept as" << *aside;
            // Reached only when setAside did not throw. After a failure the flag stays set, so the
            // next save tries again and the file is not overwritten before that succeeds.
            m_keepUnreadableFile = false;
        }
    } catch (const KelvoError &error) {
        // Writing now would destroy what the unreadable file holds.
        const QString message = QCoreApplication::translate(
            "DashboardStore", "The unreadable layouts file couldn't be set aside: %1").arg(error.description());
        qCWarning(lcDashboard).noquote() << message;
        setSaveError(message);
        return;
    }
    if (auto written = AtomicFile::write(m_path, DashboardFile {m_layouts, m_activeID}.encode(),
                                         {.newFileMode = AtomicFile::ownerOnly});
        !written) {
        const QString error = written.error().description();
        qCWarning(lcDashboard).noquote() << "the layouts could not be saved:" << error;
        setSaveError(error);
        return;
    }
    setSaveError(std::nullopt);
}

void DashboardStore::dismissReadError()
{
    // Only the message goes. m_keepUnreadableFile is left as it is, so dismissing the error does
    // not stop the file from being set aside.
    if (assignIfChanged(m_readError, std::optional<QString>()))
        emit readErrorChanged();
}

void DashboardStore::setSaveError(const std::optional<QString> &error)
{
    if (assignIfChanged(m_saveError, error))
        emit saveErrorChanged();
}
