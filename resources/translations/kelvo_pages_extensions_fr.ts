<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ExtensionCardDelegate</name>
    <message>
        <source>Kelvo AI</source>
        <translation type="vanished">Kelvo AI</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="vanished">Activé</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="vanished">Désactivé</translation>
    </message>
    <message>
        <source>No description.</source>
        <translation type="vanished">Aucune description.</translation>
    </message>
</context>
<context>
    <name>ExtensionCatalog</name>
    <message>
        <source>Command</source>
        <translation type="vanished">Commande</translation>
    </message>
</context>
<context>
    <name>ExtensionDetail</name>
    <message>
        <source>Enabled</source>
        <translation type="vanished">Activé</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="vanished">Désactivé</translation>
    </message>
    <message>
        <source>Installed by Kelvo AI</source>
        <translation type="vanished">Installé par Kelvo AI</translation>
    </message>
    <message>
        <source>Close details</source>
        <translation type="vanished">Fermer les détails</translation>
    </message>
    <message>
        <source>Client</source>
        <translation type="vanished">Client</translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="vanished">Compte</translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="vanished">Version</translation>
    </message>
    <message>
        <source>Last updated</source>
        <translation type="vanished">Dernière modification</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="vanished">Configuration</translation>
    </message>
    <message>
        <source>Disable plugin</source>
        <translation type="vanished">Désactiver le plugin</translation>
    </message>
    <message>
        <source>Enable plugin</source>
        <translation type="vanished">Activer le plugin</translation>
    </message>
    <message>
        <source>Turn hooks back on</source>
        <translation type="vanished">Réactiver les hooks</translation>
    </message>
    <message>
        <source>Turn off all hooks for this account</source>
        <translation type="vanished">Désactiver tous les hooks de ce compte</translation>
    </message>
    <message>
        <source>Claude Code has no per-hook switch: edit settings.json to change a single hook.</source>
        <translation type="vanished">Claude Code n’a pas d’interrupteur par hook : modifiez settings.json pour changer un seul hook.</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation type="vanished">Afficher dans Fichiers</translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="vanished">Ouvrir</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="vanished">Supprimer</translation>
    </message>
</context>
<context>
    <name>ExtensionsLibraryTab</name>
    <message>
        <source>Extensions that ship with Kelvo AI. Install them per client in MCP Servers.</source>
        <translation type="vanished">Les extensions fournies avec Kelvo AI. Installez-les client par client dans Serveurs MCP.</translation>
    </message>
    <message>
        <source>Kelvo AI memory server</source>
        <translation type="vanished">Serveur de mémoire Kelvo AI</translation>
    </message>
    <message>
        <source>MCP server</source>
        <translation type="vanished">Serveur MCP</translation>
    </message>
    <message>
        <source>Gives Claude Code and Claude Desktop the project memory: context, search, decisions, tasks and session logs. 7 tools, 2 prompts.</source>
        <translation type="vanished">Donne à Claude Code et à Claude Desktop la mémoire du projet : contexte, recherche, décisions, tâches et journaux de session. 7 outils, 2 prompts.</translation>
    </message>
    <message>
        <source>/setup and /set</source>
        <translation type="vanished">/setup et /set</translation>
    </message>
    <message>
        <source>Slash commands</source>
        <translation type="vanished">Commandes slash</translation>
    </message>
    <message>
        <source>/setup analyses the current folder and creates its memory; /set loads it in a new conversation or another account.</source>
        <translation type="vanished">/setup analyse le dossier courant et crée sa mémoire ; /set la charge dans une nouvelle conversation ou un autre compte.</translation>
    </message>
    <message>
        <source>Kelvo AI bundles no third-party catalogue. Other extensions are installed with your client&apos;s own tools (`claude plugin install`, `claude mcp add`, Claude Desktop&apos;s settings) and then show up under Installed.</source>
        <translation type="vanished">Kelvo AI n’embarque aucun catalogue tiers. Les autres extensions s’installent avec les outils de votre client (`claude plugin install`, `claude mcp add`, les réglages de Claude Desktop) puis apparaissent sous Installées.</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation type="vanished">Non connecté</translation>
    </message>
    <message>
        <source>Connected to 1 client</source>
        <translation type="vanished">Connecté à 1 client</translation>
    </message>
    <message>
        <source>Connected to %1 clients</source>
        <translation type="vanished">Connecté à %1 clients</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation type="vanished">Non installé</translation>
    </message>
    <message>
        <source>1 command file installed</source>
        <translation type="vanished">1 fichier de commande installé</translation>
    </message>
    <message>
        <source>%1 command files installed</source>
        <translation type="vanished">%1 fichiers de commande installés</translation>
    </message>
</context>
<context>
    <name>ExtensionsPage</name>
    <message>
        <source>Extensions</source>
        <translation type="vanished">Extensions</translation>
    </message>
    <message>
        <source>Skills</source>
        <translation type="vanished">Compétences</translation>
    </message>
    <message>
        <source>New Skill</source>
        <translation type="vanished">Nouvelle compétence</translation>
    </message>
    <message>
        <source>Reload from disk</source>
        <translation type="vanished">Relire depuis le disque</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation type="vanished">Installées</translation>
    </message>
    <message>
        <source>Kelvo AI</source>
        <translation type="vanished">Kelvo AI</translation>
    </message>
    <message>
        <source>Search skills</source>
        <translation type="vanished">Rechercher des compétences</translation>
    </message>
    <message>
        <source>Search extensions</source>
        <translation type="vanished">Rechercher des extensions</translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="vanished">Compte</translation>
    </message>
    <message>
        <source>All accounts</source>
        <translation type="vanished">Tous les comptes</translation>
    </message>
    <message>
        <source>All</source>
        <translation type="vanished">Tout</translation>
    </message>
    <message>
        <source>Reading your AI clients&apos; configuration…</source>
        <translation type="vanished">Lecture de la configuration de vos clients IA…</translation>
    </message>
    <message>
        <source>Nothing installed</source>
        <translation type="vanished">Rien d’installé</translation>
    </message>
    <message>
        <source>No matching extensions</source>
        <translation type="vanished">Aucune extension correspondante</translation>
    </message>
    <message>
        <source>Extensions appear here as soon as they&apos;re in a client&apos;s configuration (skills, commands, agents, hooks, plugins, MCP servers).</source>
        <translation type="vanished">Les extensions apparaissent ici dès qu’elles figurent dans la configuration d’un client (compétences, commandes, agents, hooks, plugins, serveurs MCP).</translation>
    </message>
    <message>
        <source>Skills are folders with a SKILL.md in ~/.claude/skills. Create one here, or install a plugin that brings some.</source>
        <translation type="vanished">Les compétences sont des dossiers avec un SKILL.md dans ~/.claude/skills. Créez-en une ici, ou installez un plugin qui en apporte.</translation>
    </message>
    <message>
        <source>Skill created</source>
        <translation type="vanished">Compétence créée</translation>
    </message>
    <message>
        <source>Claude Code picks it up in new sessions: %1</source>
        <translation type="vanished">Claude Code la prendra en compte dans les nouvelles sessions : %1</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation type="vanished">Supprimer %1 ?</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="vanished">Supprimer</translation>
    </message>
    <message>
        <source>%1 removed</source>
        <translation type="vanished">%1 supprimé</translation>
    </message>
    <message>
        <source>Could not remove %1</source>
        <translation type="vanished">Impossible de supprimer %1</translation>
    </message>
</context>
<context>
    <name>LibraryCard</name>
    <message>
        <source>Manage</source>
        <translation type="vanished">Gérer</translation>
    </message>
</context>
<context>
    <name>MCPServersPage</name>
    <message>
        <source>MCP Servers</source>
        <translation type="vanished">Serveurs MCP</translation>
    </message>
    <message>
        <source>Kelvo AI shares project memory with your AI clients through a local MCP server. The server runs only on this computer.</source>
        <translation type="vanished">Kelvo AI partage la mémoire des projets avec vos clients IA par un serveur MCP local. Le serveur ne tourne que sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Clients without MCP</source>
        <translation type="vanished">Clients sans MCP</translation>
    </message>
    <message>
        <source>ChatGPT and other chat apps can&apos;t reach a local MCP server. Use “Copy context” on a project to paste the same memory into them.</source>
        <translation type="vanished">ChatGPT et les autres applications de discussion ne peuvent pas joindre un serveur MCP local. Utilisez « Copier le contexte » sur un projet pour y coller la même mémoire.</translation>
    </message>
    <message>
        <source>Kelvo AI memory server</source>
        <translation type="vanished">Serveur de mémoire Kelvo AI</translation>
    </message>
    <message>
        <source>7 tools (setup, context, remember, search, tasks, sessions) · prompts /setup and /set · stdio, local only</source>
        <translation type="vanished">7 outils (configuration, contexte, mémorisation, recherche, tâches, sessions) · prompts /setup et /set · stdio, local uniquement</translation>
    </message>
    <message>
        <source>Connect your AI clients</source>
        <translation type="vanished">Connectez vos clients IA</translation>
    </message>
    <message>
        <source>Connecting edits that client&apos;s own configuration (Claude Code: `claude mcp add --scope user`, plus the /setup and /set commands; Claude Desktop: its claude_desktop_config.json). Claude Desktop&apos;s Code tab always uses the Claude Code configuration (~/.claude), shared by every account: connecting a Desktop account connects it too. Restart Claude Desktop windows and start a new Code session afterwards so they load the server.</source>
        <translation type="vanished">La connexion modifie la configuration propre au client (Claude Code : `claude mcp add --scope user`, plus les commandes /setup et /set ; Claude Desktop : son claude_desktop_config.json). L’onglet Code de Claude Desktop utilise toujours la configuration de Claude Code (~/.claude), commune à tous les comptes : connecter un compte Desktop le connecte aussi. Redémarrez ensuite les fenêtres de Claude Desktop et ouvrez une nouvelle session Code pour qu’elles chargent le serveur.</translation>
    </message>
    <message>
        <source>Manage in Extensions</source>
        <translation type="vanished">Gérer dans Extensions</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="vanished">Prêt</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation type="vanished">Indisponible</translation>
    </message>
    <message>
        <source>project</source>
        <translation type="vanished">projet</translation>
    </message>
    <message>
        <source>projects</source>
        <translation type="vanished">projets</translation>
    </message>
    <message>
        <source>memory</source>
        <translation type="vanished">mémoire</translation>
    </message>
    <message>
        <source>memories</source>
        <translation type="vanished">mémoires</translation>
    </message>
    <message>
        <source>session</source>
        <translation type="vanished">session</translation>
    </message>
    <message>
        <source>sessions</source>
        <translation type="vanished">sessions</translation>
    </message>
    <message>
        <source>Other servers · %1</source>
        <translation type="vanished">Autres serveurs · %1</translation>
    </message>
    <message>
        <source>No other MCP server is configured in Claude Code or Claude Desktop.</source>
        <translation type="vanished">Aucun autre serveur MCP n’est configuré dans Claude Code ou Claude Desktop.</translation>
    </message>
</context>
<context>
    <name>NewSkillSheet</name>
    <message>
        <source>New Skill</source>
        <translation type="vanished">Nouvelle compétence</translation>
    </message>
    <message>
        <source>A skill is a SKILL.md file Claude Code loads when its description matches the task.</source>
        <translation type="vanished">Une compétence est un fichier SKILL.md que Claude Code charge quand sa description correspond à la tâche.</translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="vanished">Compte</translation>
    </message>
    <message>
        <source>Name, e.g. roblox-review</source>
        <translation type="vanished">Nom, p. ex. roblox-review</translation>
    </message>
    <message>
        <source>When should Claude use it? e.g. Review Luau code for Roblox best practices</source>
        <translation type="vanished">Quand Claude doit-il l’utiliser ? p. ex. Relire du code Luau selon les bonnes pratiques Roblox</translation>
    </message>
    <message>
        <source>Instructions…</source>
        <translation type="vanished">Instructions…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="vanished">Annuler</translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="vanished">Créer</translation>
    </message>
</context>
<context>
    <name>TargetRow</name>
    <message>
        <source>Checking…</source>
        <translation type="vanished">Vérification…</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="vanished">Déconnecter</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="vanished">Connecter</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation type="vanished">Réparer</translation>
    </message>
</context>
</TS>
