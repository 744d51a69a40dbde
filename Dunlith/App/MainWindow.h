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

    const AppEnvironment &environment() const { return m_environment; }

    // Stores the window's size and place in the preferences.
    void saveFrame() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void restoreFrame();
    void prepareForOpenGL();

    const AppEnvironment m_environment;
};
