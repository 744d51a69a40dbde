/*
 * Asks the store for the newest memory time at each call and catches its std::exception here, so a
 * caller can fill a row without handling errors.
 */
#include "Pages/Settings/LastMemoryChange.h"

#include "DesignSystem/Tokens/KelvoFormat.h"
#include "MemoryHub/KelvoHub.h"

QString lastMemoryChangeText(const KelvoHub *kelvo)
{
    const QString none = QStringLiteral("—");
    KelvoStore *store = kelvo ? kelvo->store() : nullptr;
    if (!store)
        return none;
    try {
        const std::optional<QDateTime> last = store->lastMemoryUpdate();
        return last ? KelvoFormat::dayTime(*last) : none;
    } catch (const std::exception &) {
        return none;
    }
}
