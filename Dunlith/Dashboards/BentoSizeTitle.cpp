/*
 * Maps each size to a title translated at the time of the call; a value outside the four cases
 * gives an empty string.
 */
#include "Dashboards/BentoSizeTitle.h"

#include <QCoreApplication>

QString title(BentoSize size)
{
    switch (size) {
    case BentoSize::Small:
        return QCoreApplication::translate("BentoSize", "Small");
    case BentoSize::Medium:
        return QCoreApplication::translate("BentoSize", "Medium");
    case BentoSize::Large:
        return QCoreApplication::translate("BentoSize", "Large");
    case BentoSize::ExtraLarge:
        return QCoreApplication::translate("BentoSize", "Extra large");
    }
    return {};
}
