<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AppDestination</name>
    <message>
        <source>Dashboard</source>
        <translation>Tableau de bord</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projets</translation>
    </message>
    <message>
        <source>Knowledge Graph</source>
        <translation>Graphe de connaissances</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>Prompt Engineer</source>
        <translation>Ingénieur de prompts</translation>
    </message>
    <message>
        <source>Motion Studio</source>
        <translation>Studio vidéo</translation>
    </message>
    <message>
        <source>AI Activity</source>
        <translation>Activité IA</translation>
    </message>
    <message>
        <source>Analytics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>AI Accounts</source>
        <translation>Comptes IA</translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation>Extensions</translation>
    </message>
    <message>
        <source>MCP Servers</source>
        <translation>Serveurs MCP</translation>
    </message>
    <message>
        <source>Skills</source>
        <translation>Compétences</translation>
    </message>
</context>
<context>
    <name>SettingsSection</name>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>AI Providers</source>
        <translation>Fournisseurs d’IA</translation>
    </message>
    <message>
        <source>AI Accounts</source>
        <translation>Comptes IA</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>Synchronization</source>
        <translation>Synchronisation</translation>
    </message>
    <message>
        <source>Context Optimization</source>
        <translation>Optimisation du contexte</translation>
    </message>
    <message>
        <source>Prompt Engineer</source>
        <translation>Ingénieur de prompts</translation>
    </message>
    <message>
        <source>MCP Servers</source>
        <translation>Serveurs MCP</translation>
    </message>
    <message>
        <source>Skills</source>
        <translation>Compétences</translation>
    </message>
    <message>
        <source>Hooks</source>
        <translation>Hooks</translation>
    </message>
    <message>
        <source>Backup &amp; Restore</source>
        <translation>Sauvegarde et restauration</translation>
    </message>
    <message>
        <source>Privacy &amp; Security</source>
        <translation>Confidentialité et sécurité</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
</context>
<context>
    <name>ShellModel</name>
    <message>
        <source>Claude Desktop not found</source>
        <translation>Claude Desktop introuvable</translation>
    </message>
    <message>
        <source>Claude Desktop updated</source>
        <translation>Claude Desktop a été mis à jour</translation>
    </message>
    <message>
        <source>Something needs attention</source>
        <translation>Un point demande votre attention</translation>
    </message>
</context>
</TS>
