<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AppCommands</name>
    <message>
        <source>Command Palette…</source>
        <translation>Palette de commandes…</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Afficher/masquer la barre latérale</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Réglages…</translation>
    </message>
</context>
<context>
    <name>AppSidebar</name>
    <message>
        <source>Memory unavailable</source>
        <translation>Mémoire indisponible</translation>
    </message>
    <message>
        <source>Memory empty — run /setup</source>
        <translation>Mémoire vide — lancez /setup</translation>
    </message>
    <message>
        <source>Kelvo Core memory — details in MCP Servers.</source>
        <translation>Mémoire Kelvo Core — détails dans Serveurs MCP.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>%1 project</source>
        <translation>%1 projet</translation>
    </message>
    <message>
        <source>%1 projects</source>
        <translation>%1 projets</translation>
    </message>
    <message>
        <source>%1 memory</source>
        <translation>%1 mémoire</translation>
    </message>
    <message>
        <source>%1 memories</source>
        <translation>%1 mémoires</translation>
    </message>
    <message>
        <source>Opening the memory…</source>
        <translation>Ouverture de la mémoire…</translation>
    </message>
</context>
<context>
    <name>CommandPalette</name>
    <message>
        <source>Search projects, memory, accounts, pages and settings…</source>
        <translation>Rechercher projets, mémoire, comptes, pages et réglages…</translation>
    </message>
    <message>
        <source>esc</source>
        <translation>échap</translation>
    </message>
    <message>
        <source>No results for “%1”</source>
        <translation>Aucun résultat pour « %1 »</translation>
    </message>
    <message>
        <source>The memory search failed: %1</source>
        <translation>La recherche dans la mémoire a échoué : %1</translation>
    </message>
</context>
<context>
    <name>Kelvo</name>
    <message>
        <source>Management</source>
        <translation>Gestion</translation>
    </message>
    <message>
        <source>Expand sidebar (Ctrl+Alt+S)</source>
        <translation>Déplier la barre latérale (Ctrl+Alt+S)</translation>
    </message>
    <message>
        <source>Collapse sidebar (Ctrl+Alt+S)</source>
        <translation>Replier la barre latérale (Ctrl+Alt+S)</translation>
    </message>
    <message>
        <source>Settings (Ctrl+,)</source>
        <translation>Réglages (Ctrl+,)</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
</context>
<context>
    <name>NotificationsPanel</name>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>You&apos;re all caught up.</source>
        <translation>Vous êtes à jour.</translation>
    </message>
</context>
<context>
    <name>PaletteCommands</name>
    <message>
        <source>Open %1</source>
        <translation>Ouvrir %1</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projets</translation>
    </message>
    <message>
        <source>Copy context of %1</source>
        <translation>Copier le contexte de %1</translation>
    </message>
    <message>
        <source>Markdown for AIs without MCP</source>
        <translation>Markdown pour les IA sans MCP</translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation>Afficher %1</translation>
    </message>
    <message>
        <source>Running — bring its Claude window forward</source>
        <translation>En cours — afficher sa fenêtre Claude</translation>
    </message>
    <message>
        <source>Launch Claude with this account</source>
        <translation>Lancer Claude avec ce compte</translation>
    </message>
    <message>
        <source>AI Accounts</source>
        <translation>Comptes IA</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>Arrêter %1</translation>
    </message>
    <message>
        <source>%1 details</source>
        <translation>Détails de %1</translation>
    </message>
    <message>
        <source>Go to %1</source>
        <translation>Aller à %1</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>New AI account</source>
        <translation>Nouveau compte IA</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Ouvrir les réglages</translation>
    </message>
    <message>
        <source>Settings: %1</source>
        <translation>Réglages : %1</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Expand sidebar</source>
        <translation>Déplier la barre latérale</translation>
    </message>
    <message>
        <source>Collapse sidebar</source>
        <translation>Replier la barre latérale</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>Couldn&apos;t open %1</source>
        <translation>Impossible d’ouvrir %1</translation>
    </message>
    <message>
        <source>The context of %1 is on the clipboard, but its copy is not in the activity.</source>
        <translation>Le contexte de %1 est dans le presse-papiers, mais sa copie ne figure pas dans l’activité.</translation>
    </message>
</context>
<context>
    <name>SearchPill</name>
    <message>
        <source>Search or run a command</source>
        <translation>Recherche et commandes</translation>
    </message>
    <message>
        <source>Command Palette (Ctrl+K)</source>
        <translation>Palette de commandes (Ctrl+K)</translation>
    </message>
</context>
</TS>
