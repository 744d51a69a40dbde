#pragma once

#include <QString>

#include <functional>

// One entry of the result card's send menu.
struct PromptSendTarget
{
    QString id {};
    QString title {};
    QString systemImage {};
    std::function<void()> run {};
};
