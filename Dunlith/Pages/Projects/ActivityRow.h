#pragma once

#include "KelvoCore/KelvoActivity.h"

#include <QWidget>

class KelvoLabel;
class SymbolView;

// One activity row: the kind's symbol, the message on one line and how long ago.
class ActivityRow : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityRow(const KelvoActivity &activity, QWidget *parent = nullptr);

    SymbolView *symbol() const { return m_symbol; }
    KelvoLabel *messageLabel() const { return m_message; }

private:
    SymbolView *m_symbol;
    KelvoLabel *m_message;
};
