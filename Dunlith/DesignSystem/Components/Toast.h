#pragma once

#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <functional>
#include <optional>

class IconButton;

// An inline notice on an elevated card with a soft shadow: the tone's symbol, the title and
// the optional message (both wrap, never cut), and, only when onClose is given, a small
// "Dismiss" close button that runs it. It has no timer: its owner places it and removes it.
// Assistive technology hears it as a notification as soon as it shows.
class Toast : public KelvoSurface
{
    Q_OBJECT
public:
    Toast(const QString &title, std::optional<QString> message, KelvoTone tone,
          std::function<void()> onClose = {}, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    const std::optional<QString> &message() const { return m_message; }
    KelvoTone tone() const { return m_tone; }
    // Null without onClose.
    IconButton *closeButton() const { return m_close; }

    // Makes it an entry of a list the user reads at their own pace (the notifications panel)
    // rather than a notice that comes: Tab and the arrows of the list reach it, it shows the
    // ring while the keyboard is on it, and assistive technology reads it as a list item when
    // the keyboard comes, not as a notification announced as it shows.
    void makeListEntry();
    bool isListEntry() const { return m_listEntry; }

    static QString symbolFor(KelvoTone tone);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    std::optional<QString> m_message;
    KelvoTone m_tone;
    bool m_announced = false;
    bool m_listEntry = false;
    IconButton *m_close = nullptr;
};
