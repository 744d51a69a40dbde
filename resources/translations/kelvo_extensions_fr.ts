<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>ExtensionActions</name>
    <message>
        <source>Could not change %1</source>
        <translation>Impossible de modifier %1</translation>
    </message>
    <message>
        <source>This account&apos;s configuration is no longer listed. Reload and try again.</source>
        <translation>La configuration de ce compte ne figure plus dans la liste. Relisez-la, puis réessayez.</translation>
    </message>
    <message>
        <source>%1 enabled</source>
        <translation>%1 activé</translation>
    </message>
    <message>
        <source>%1 disabled</source>
        <translation>%1 désactivé</translation>
    </message>
    <message>
        <source>Takes effect in new Claude Code sessions.</source>
        <translation>S’applique aux nouvelles sessions Claude Code.</translation>
    </message>
    <message>
        <source>Hooks on</source>
        <translation>Hooks activés</translation>
    </message>
    <message>
        <source>Hooks off</source>
        <translation>Hooks désactivés</translation>
    </message>
    <message>
        <source>Sets disableAllHooks in %1. Takes effect in new sessions.</source>
        <translation>Définit disableAllHooks dans %1. S’applique aux nouvelles sessions.</translation>
    </message>
    <message>
        <source>Removes it from %1&apos;s claude_desktop_config.json (a backup is kept next to it). Restart that Claude window.</source>
        <translation>Le retire du claude_desktop_config.json de %1 (une sauvegarde est gardée à côté). Redémarrez cette fenêtre Claude.</translation>
    </message>
    <message>
        <source>Moves %1 to the Trash: you can put it back from there.</source>
        <translation>Place %1 dans la corbeille : vous pourrez l’y récupérer.</translation>
    </message>
    <message>
        <source>Moves it to the Trash: you can put it back from there.</source>
        <translation>Le place dans la corbeille : vous pourrez l’y récupérer.</translation>
    </message>
    <message>
        <source>Runs “claude mcp remove --scope user %1” for %2.</source>
        <translation>Exécute « claude mcp remove --scope user %1 » pour %2.</translation>
    </message>
    <message>
        <source>Removes disableAllHooks from %1. Takes effect in new sessions.</source>
        <translation>Retire disableAllHooks de %1. S’applique aux nouvelles sessions.</translation>
    </message>
    <message>
        <source>The claude tool can&apos;t be given the name of this server: it isn&apos;t valid Unicode. Rename or remove it in %1 yourself.</source>
        <translation>L’outil claude ne peut pas recevoir le nom de ce serveur : ce n’est pas de l’Unicode valide. Renommez-le ou retirez-le vous-même dans %1.</translation>
    </message>
</context>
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
        <source>A skill named “%1” already exists.</source>
        <translation>Une compétence nommée « %1 » existe déjà.</translation>
    </message>
    <message>
        <source>Use lowercase letters, digits and hyphens for the skill name.</source>
        <translation>Utilisez des minuscules, des chiffres et des tirets pour le nom de la compétence.</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Couldn&apos;t write %1: %2</source>
        <translation>Impossible d’écrire %1 : %2</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read: %2</source>
        <translation>%1 ne peut pas être lu : %2</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read: it nests its values more than %2 levels deep.</source>
        <translation>%1 ne peut pas être lu : ses valeurs sont imbriquées sur plus de %2 niveaux.</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read: it isn&apos;t valid JSON.</source>
        <translation>%1 ne peut pas être lu : ce n’est pas un JSON valide.</translation>
    </message>
    <message>
        <source>%1: its list of MCP servers is larger than %2, more than Kelvo AI reads, so its servers aren&apos;t shown.</source>
        <translation>%1 : sa liste de serveurs MCP dépasse %2, plus que ce que lit Kelvo AI ; ses serveurs ne sont donc pas affichés.</translation>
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
    <name>ExtensionOverview</name>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Nothing installed yet.</source>
        <translation>Rien d’installé pour l’instant.</translation>
    </message>
    <message>
        <source>%1 · read from each client&apos;s own files</source>
        <translation>%1 · lu dans les fichiers de chaque client</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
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
