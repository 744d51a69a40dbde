<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ExtensionCardDelegate</name>
    <message>
        <source>Kelvo AI</source>
        <translation>Kelvo AI</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>No description.</source>
        <translation>Aucune description.</translation>
    </message>
</context>
<context>
    <name>ExtensionCatalog</name>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
</context>
<context>
    <name>ExtensionDetail</name>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Installed by Kelvo AI</source>
        <translation>Installé par Kelvo AI</translation>
    </message>
    <message>
        <source>Close details</source>
        <translation>Fermer les détails</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Last updated</source>
        <translation>Dernière modification</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Disable plugin</source>
        <translation>Désactiver le plugin</translation>
    </message>
    <message>
        <source>Enable plugin</source>
        <translation>Activer le plugin</translation>
    </message>
    <message>
        <source>Turn hooks back on</source>
        <translation>Réactiver les hooks</translation>
    </message>
    <message>
        <source>Turn off all hooks for this account</source>
        <translation>Désactiver tous les hooks de ce compte</translation>
    </message>
    <message>
        <source>Claude Code has no per-hook switch: edit settings.json to change a single hook.</source>
        <translation>Claude Code n’a pas d’interrupteur par hook : modifiez settings.json pour changer un seul hook.</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation>Afficher dans Fichiers</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>ExtensionsLibraryTab</name>
    <message>
        <source>Extensions that ship with Kelvo AI. Install them per client in MCP Servers.</source>
        <translation>Les extensions fournies avec Kelvo AI. Installez-les client par client dans Serveurs MCP.</translation>
    </message>
    <message>
        <source>Kelvo AI memory server</source>
        <translation>Serveur de mémoire Kelvo AI</translation>
    </message>
    <message>
        <source>MCP server</source>
        <translation>Serveur MCP</translation>
    </message>
    <message>
        <source>Gives Claude Code and Claude Desktop the project memory: context, search, decisions, tasks and session logs. 7 tools, 2 prompts.</source>
        <translation>Donne à Claude Code et à Claude Desktop la mémoire du projet : contexte, recherche, décisions, tâches et journaux de session. 7 outils, 2 prompts.</translation>
    </message>
    <message>
        <source>/setup and /set</source>
        <translation>/setup et /set</translation>
    </message>
    <message>
        <source>Slash commands</source>
        <translation>Commandes slash</translation>
    </message>
    <message>
        <source>/setup analyses the current folder and creates its memory; /set loads it in a new conversation or another account.</source>
        <translation>/setup analyse le dossier courant et crée sa mémoire ; /set la charge dans une nouvelle conversation ou un autre compte.</translation>
    </message>
    <message>
        <source>Kelvo AI bundles no third-party catalogue. Other extensions are installed with your client&apos;s own tools (`claude plugin install`, `claude mcp add`, Claude Desktop&apos;s settings) and then show up under Installed.</source>
        <translation>Kelvo AI n’embarque aucun catalogue tiers. Les autres extensions s’installent avec les outils de votre client (`claude plugin install`, `claude mcp add`, les réglages de Claude Desktop) puis apparaissent sous Installées.</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>Connected to 1 client</source>
        <translation>Connecté à 1 client</translation>
    </message>
    <message>
        <source>Connected to %1 clients</source>
        <translation>Connecté à %1 clients</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Non installé</translation>
    </message>
    <message>
        <source>1 command file installed</source>
        <translation>1 fichier de commande installé</translation>
    </message>
    <message>
        <source>%1 command files installed</source>
        <translation>%1 fichiers de commande installés</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothèque</translation>
    </message>
</context>
<context>
    <name>ExtensionsPage</name>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation>Extensions</translation>
    </message>
    <message>
        <source>Skills</source>
        <translation>Compétences</translation>
    </message>
    <message>
        <source>New Skill</source>
        <translation>Nouvelle compétence</translation>
    </message>
    <message>
        <source>Reload from disk</source>
        <translation>Relire depuis le disque</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installées</translation>
    </message>
    <message>
        <source>Kelvo AI</source>
        <translation>Kelvo AI</translation>
    </message>
    <message>
        <source>Search skills</source>
        <translation>Rechercher des compétences</translation>
    </message>
    <message>
        <source>Search extensions</source>
        <translation>Rechercher des extensions</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>All accounts</source>
        <translation>Tous les comptes</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>Reading your AI clients&apos; configuration…</source>
        <translation>Lecture de la configuration de vos clients IA…</translation>
    </message>
    <message>
        <source>Nothing installed</source>
        <translation>Rien d’installé</translation>
    </message>
    <message>
        <source>No matching extensions</source>
        <translation>Aucune extension correspondante</translation>
    </message>
    <message>
        <source>Extensions appear here as soon as they&apos;re in a client&apos;s configuration (skills, commands, agents, hooks, plugins, MCP servers).</source>
        <translation>Les extensions apparaissent ici dès qu’elles figurent dans la configuration d’un client (compétences, commandes, agents, hooks, plugins, serveurs MCP).</translation>
    </message>
    <message>
        <source>Skills are folders with a SKILL.md in ~/.claude/skills. Create one here, or install a plugin that brings some.</source>
        <translation>Les compétences sont des dossiers avec un SKILL.md dans ~/.claude/skills. Créez-en une ici, ou installez un plugin qui en apporte.</translation>
    </message>
    <message>
        <source>Skill created</source>
        <translation>Compétence créée</translation>
    </message>
    <message>
        <source>Claude Code picks it up in new sessions: %1</source>
        <translation>Claude Code la prendra en compte dans les nouvelles sessions : %1</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>Supprimer %1 ?</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>%1 removed</source>
        <translation>%1 supprimé</translation>
    </message>
    <message>
        <source>Could not remove %1</source>
        <translation>Impossible de supprimer %1</translation>
    </message>
</context>
<context>
    <name>LibraryCard</name>
    <message>
        <source>Manage</source>
        <translation>Gérer</translation>
    </message>
</context>
<context>
    <name>MCPServersPage</name>
    <message>
        <source>MCP Servers</source>
        <translation>Serveurs MCP</translation>
    </message>
    <message>
        <source>Kelvo AI shares project memory with your AI clients through a local MCP server. The server runs only on this computer.</source>
        <translation>Kelvo AI partage la mémoire des projets avec vos clients IA par un serveur MCP local. Le serveur ne tourne que sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Clients without MCP</source>
        <translation>Clients sans MCP</translation>
    </message>
    <message>
        <source>ChatGPT and other chat apps can&apos;t reach a local MCP server. Use “Copy context” on a project to paste the same memory into them.</source>
        <translation>ChatGPT et les autres applications de discussion ne peuvent pas joindre un serveur MCP local. Utilisez « Copier le contexte » sur un projet pour y coller la même mémoire.</translation>
    </message>
    <message>
        <source>Kelvo AI memory server</source>
        <translation>Serveur de mémoire Kelvo AI</translation>
    </message>
    <message>
        <source>7 tools (setup, context, remember, search, tasks, sessions) · prompts /setup and /set · stdio, local only</source>
        <translation>7 outils (configuration, contexte, mémorisation, recherche, tâches, sessions) · prompts /setup et /set · stdio, local uniquement</translation>
    </message>
    <message>
        <source>Connect your AI clients</source>
        <translation>Connectez vos clients IA</translation>
    </message>
    <message>
        <source>Connecting edits that client&apos;s own configuration (Claude Code: `claude mcp add --scope user`, plus the /setup and /set commands; Claude Desktop: its claude_desktop_config.json). Claude Desktop&apos;s Code tab always uses the Claude Code configuration (~/.claude), shared by every account: connecting a Desktop account connects it too. Restart Claude Desktop windows and start a new Code session afterwards so they load the server.</source>
        <translation>La connexion modifie la configuration propre au client (Claude Code : `claude mcp add --scope user`, plus les commandes /setup et /set ; Claude Desktop : son claude_desktop_config.json). L’onglet Code de Claude Desktop utilise toujours la configuration de Claude Code (~/.claude), commune à tous les comptes : connecter un compte Desktop le connecte aussi. Redémarrez ensuite les fenêtres de Claude Desktop et ouvrez une nouvelle session Code pour qu’elles chargent le serveur.</translation>
    </message>
    <message>
        <source>Manage in Extensions</source>
        <translation>Gérer dans Extensions</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Indisponible</translation>
    </message>
    <message>
        <source>Other servers · %1</source>
        <translation>Autres serveurs · %1</translation>
    </message>
    <message>
        <source>No other MCP server is configured in Claude Code or Claude Desktop.</source>
        <translation>Aucun autre serveur MCP n’est configuré dans Claude Code ou Claude Desktop.</translation>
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
        <source>%1 session</source>
        <translation>%1 session</translation>
    </message>
    <message>
        <source>%1 sessions</source>
        <translation>%1 sessions</translation>
    </message>
</context>
<context>
    <name>NewSkillSheet</name>
    <message>
        <source>New Skill</source>
        <translation>Nouvelle compétence</translation>
    </message>
    <message>
        <source>A skill is a SKILL.md file Claude Code loads when its description matches the task.</source>
        <translation>Une compétence est un fichier SKILL.md que Claude Code charge quand sa description correspond à la tâche.</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Name, e.g. roblox-review</source>
        <translation>Nom, p. ex. roblox-review</translation>
    </message>
    <message>
        <source>When should Claude use it? e.g. Review Luau code for Roblox best practices</source>
        <translation>Quand Claude doit-il l’utiliser ? p. ex. Relire du code Luau selon les bonnes pratiques Roblox</translation>
    </message>
    <message>
        <source>Instructions…</source>
        <translation>Instructions…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
</context>
<context>
    <name>TargetRow</name>
    <message>
        <source>Checking…</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Réparer</translation>
    </message>
    <message>
        <source>Disconnect %1</source>
        <translation>Déconnecter %1</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Connecter %1</translation>
    </message>
    <message>
        <source>Repair %1</source>
        <translation>Réparer %1</translation>
    </message>
</context>
</TS>
