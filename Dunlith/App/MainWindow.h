#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QMainWindow>

// The main window, "main": one per run, hidden rather than destroyed when closed, so the
// application can bring it back. Its size and place are remembered between runs.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr QSize minimumSize {760, 500};
    static constexpr QSize defaultSize {1280, 800};

    explicit MainWindow(const AppEnvironment &environment, QWidget *parent = nullptr);

    // Where a first launch puts the window within the screen's available area, its frame
    // included: the default size, or as much as the area holds but never below the minimum,
    // centred; at the area's top left when even the minimum is larger.
    static QRect firstLaunchGeometry(const QRect &available, const QMargins &frame);

    const AppEnvironment &environment() const { return m_environment; }

    // Stores the window's size and place in the preferences.
    void saveFrame() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restoreFrame();
    void keepFirstLaunchOnScreen();

    const AppEnvironment m_environment;
    // Set from a first launch until the window first shows on screen, framed.
    bool m_fittingFirstLaunch = false;
};
