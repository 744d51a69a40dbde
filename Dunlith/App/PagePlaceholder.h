#pragma once

#include "AppEnvironment.h"

#include <QWidget>

class QLabel;
class QStackedLayout;

// The main window's content until the window shell takes its place: the page registered
// for the shown destination, or the page's title on an empty page.
class PagePlaceholder : public QWidget
{
    Q_OBJECT

public:
    explicit PagePlaceholder(const AppEnvironment &environment, QWidget *parent = nullptr);

    // The page widget shown now (the empty page when none is registered).
    QWidget *currentPage() const;

private:
    void showDestination();
    void applyColours();

    const AppEnvironment m_environment;
    QStackedLayout *m_layout;
};
