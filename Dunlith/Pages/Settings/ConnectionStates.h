#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <functional>

class QWidget;

// Shows the memory server's connection states at once and again whenever they change, and
// has the memory hub compute them afresh for the accounts of the moment.
void followConnectionStates(const AppEnvironment &environment, QWidget *view, const std::function<void()> &show);
