#pragma once

#include <QStringView>

#include <optional>

// The token estimate written into the message of a "context_served" activity row. The
// memory server writes "Context sent to <client> (~<N> tokens, estimate)" and the copy
// actions "Context copied to the clipboard (~<N> tokens, estimate)"; the client's name
// comes from the client, so only the last "(~<N> tokens" of the message is the figure the
// application wrote. Nothing when the message has no such part or the figure does not fit
// in 64 bits.
std::optional<qint64> contextTokenEstimate(QStringView message);
