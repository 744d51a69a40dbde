#pragma once

#include "Accounts/Profile.h"
#include "Shell/Model/EditorTarget.h"

#include <QDialog>

#include <functional>

class ColorSwatch;
class KelvoButton;
class KelvoLabel;
class ProfileIcon;
class ProfileManager;
class ProviderPicker;
class IconChoiceTile;
class TextInput;

// The dialog that adds an account or edits one: name, client (new accounts only), colour and
// icon. Saving writes through the manager, starts a sign-in check of a new account, hands
// the saved account to onSave once and closes. Nothing is written before that.
class ProfileEditor : public QDialog
{
    Q_OBJECT
public:
    static constexpr int dialogWidth = 540;

    ProfileEditor(ProfileManager *manager, EditorTarget target, std::function<void(const Profile &)> onSave,
                  QWidget *parent = nullptr);

    const EditorTarget &target() const { return m_target; }
    QString name() const;
    AIProvider provider() const { return m_provider; }
    ProfileColor color() const { return m_color; }
    QString symbol() const { return m_symbol; }

    // Whether the primary button (and Return) would save now.
    bool canSave() const;
    // The header's second line: the trimmed name and the client, or the client alone.
    static QString subtitle(const QString &name, AIProvider provider);
    // The client a new account starts with: Claude Desktop, unless it is not installed and
    // Claude Code is.
    static AIProvider initialProvider();

    TextInput *nameField() const { return m_nameField; }
    ProviderPicker *providerPicker() const { return m_providers; }
    KelvoButton *primaryButton() const { return m_primary; }
    KelvoButton *cancelButton() const { return m_cancel; }
    KelvoLabel *subtitleLabel() const { return m_subtitle; }
    KelvoLabel *hintLabel() const { return m_hint; }
    QList<ColorSwatch *> swatches() const { return m_swatches; }
    QList<IconChoiceTile *> symbolTiles() const { return m_tiles; }

    void save();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *section(const QString &title, QWidget *content);
    QWidget *buildColors();
    QWidget *buildSymbols();
    QWidget *buildFooter();
    void refresh();

    ProfileManager *m_manager;
    EditorTarget m_target;
    std::function<void(const Profile &)> m_onSave;
    AIProvider m_provider;
    ProfileColor m_color;
    QString m_symbol;
    // A save happens once; the dialog closes right after it.
    bool m_saved = false;

    ProfileIcon *m_icon = nullptr;
    KelvoLabel *m_subtitle = nullptr;
    ProviderPicker *m_providers = nullptr;
    TextInput *m_nameField = nullptr;
    QList<ColorSwatch *> m_swatches;
    QList<IconChoiceTile *> m_tiles;
    KelvoLabel *m_hint = nullptr;
    KelvoButton *m_cancel = nullptr;
    KelvoButton *m_primary = nullptr;
};
