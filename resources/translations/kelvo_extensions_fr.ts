<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>ExtensionCatalog</name>
    <message>
        <source>Arguments</source>
        <translation>Arguments</translation>
    </message>
    <message>
        <source>Allowed tools</source>
        <translation>Outils autorisés</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Événement</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Matcher</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Délai</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Defined in</source>
        <translation>Défini dans</translation>
    </message>
    <message>
        <source>Marketplace</source>
        <translation>Catalogue</translation>
    </message>
    <message>
        <source>Install scope</source>
        <translation>Portée d’installation</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Plugin from %1.</source>
        <translation>Plugin de %1.</translation>
    </message>
    <message>
        <source>Plugin from a marketplace.</source>
        <translation>Plugin d’un catalogue.</translation>
    </message>
    <message>
        <source> (values hidden)</source>
        <translation> (valeurs masquées)</translation>
    </message>
    <message>
        <source>Kelvo AI project memory.</source>
        <translation>Mémoire de projet de Kelvo AI.</translation>
    </message>
    <message>
        <source>%1 MCP server, available in every project.</source>
        <translation>Serveur MCP %1, disponible dans tous les projets.</translation>
    </message>
    <message>
        <source>%1 MCP server.</source>
        <translation>Serveur MCP %1.</translation>
    </message>
    <message>
        <source>Transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>Environment</source>
        <translation>Environnement</translation>
    </message>
    <message>
        <source>Headers</source>
        <translation>En-têtes</translation>
    </message>
    <message>
        <source>Couldn&apos;t replace the backup copy %1.</source>
        <translation>Impossible de remplacer la copie de sauvegarde %1.</translation>
    </message>
    <message>
        <source>%1 isn&apos;t valid JSON, so Kelvo AI left it untouched. Fix it, then try again.</source>
        <translation>%1 n’est pas un JSON valide : Kelvo AI ne l’a pas modifié. Corrigez-le, puis réessayez.</translation>
    </message>
    <message>
        <source>A skill named “%1” already exists.</source>
        <translation>Une compétence nommée « %1 » existe déjà.</translation>
    </message>
    <message>
        <source>Use lowercase letters, digits and hyphens for the skill name.</source>
        <translation>Utilisez des minuscules, des chiffres et des tirets pour le nom de la compétence.</translation>
    </message>
</context>
<context>
    <name>ExtensionKind</name>
    <message>
        <source>Skills</source>
        <translation>Compétences</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Agents</source>
        <translation>Agents</translation>
    </message>
    <message>
        <source>Hooks</source>
        <translation>Hooks</translation>
    </message>
    <message>
        <source>Plugins</source>
        <translation>Plugins</translation>
    </message>
    <message>
        <source>MCP Servers</source>
        <translation>Serveurs MCP</translation>
    </message>
    <message>
        <source>Skill</source>
        <translation>Compétence</translation>
    </message>
    <message>
        <source>Slash command</source>
        <translation>Commande slash</translation>
    </message>
    <message>
        <source>Subagent</source>
        <translation>Sous-agent</translation>
    </message>
    <message>
        <source>Hook</source>
        <translation>Hook</translation>
    </message>
    <message>
        <source>Plugin</source>
        <translation>Plugin</translation>
    </message>
    <message>
        <source>MCP server</source>
        <translation>Serveur MCP</translation>
    </message>
</context>
<context>
    <name>ExtensionScopes</name>
    <message>
        <source>Claude Desktop (main)</source>
        <translation>Claude Desktop (principal)</translation>
    </message>
    <message>
        <source>Claude Code (default)</source>
        <translation>Claude Code (par défaut)</translation>
    </message>
</context>
</TS>
