<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>MemoryTab</name>
    <message>
        <source>All kinds</source>
        <translation>Tous les types</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Full memory editing is on the Memory page.</source>
        <translation>La modification complète des mémoires se fait sur la page Mémoire.</translation>
    </message>
    <message>
        <source>No memories of this kind.</source>
        <translation>Aucune mémoire de ce type.</translation>
    </message>
</context>
<context>
    <name>NewProjectSheet</name>
    <message>
        <source>The project “%1” was not created.</source>
        <translation>Le projet « %1 » n’a pas été créé.</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Website Redesign, Mobile App…</source>
        <translation>Refonte du site, application mobile…</translation>
    </message>
    <message>
        <source>What the project is, in a sentence or two.</source>
        <translation>Ce qu’est le projet, en une phrase ou deux.</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Choosing a folder runs a first scan of its folder and manifest names. Everything it finds is marked Inferred until an AI confirms it.</source>
        <translation>Choisir un dossier lance une première analyse des noms de ses dossiers et de ses manifestes. Tout ce qu’elle trouve est marqué Déduit jusqu’à ce qu’une IA le confirme.</translation>
    </message>
    <message>
        <source>No folder — Kelvo AI can&apos;t scan it or match it to /set</source>
        <translation>Aucun dossier — Kelvo AI ne peut ni l’analyser ni le relier à /set</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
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
    <name>NodeCard</name>
    <message>
        <source>%1 · updated %2</source>
        <translation>%1 · mis à jour %2</translation>
    </message>
</context>
<context>
    <name>NodeListView</name>
    <message>
        <source>Memories</source>
        <translation>Mémoires</translation>
    </message>
</context>
<context>
    <name>ProjectCard</name>
    <message>
        <source>Updated %1</source>
        <translation>Mis à jour %1</translation>
    </message>
    <message>
        <source>No tasks yet</source>
        <translation>Aucune tâche pour l’instant</translation>
    </message>
    <message>
        <source>%1 memories</source>
        <translation>%1 mémoires</translation>
    </message>
    <message>
        <source>No sessions yet</source>
        <translation>Aucune session</translation>
    </message>
    <message>
        <source>No description yet.</source>
        <translation>Pas encore de description.</translation>
    </message>
    <message>
        <source>%2 of %1 task done</source>
        <translation>%2 tâche sur %1 terminée</translation>
    </message>
    <message>
        <source>%2 of %1 tasks done</source>
        <translation>%2 sur %1 tâches terminées</translation>
    </message>
    <message>
        <source>%1 memory</source>
        <translation>%1 mémoire</translation>
    </message>
</context>
<context>
    <name>ProjectRow</name>
    <message>
        <source>No description yet.</source>
        <translation>Pas encore de description.</translation>
    </message>
</context>
<context>
    <name>ProjectWorkspace</name>
    <message>
        <source>Show in Files</source>
        <translation>Afficher dans Fichiers</translation>
    </message>
    <message>
        <source>Copy context</source>
        <translation>Copier le contexte</translation>
    </message>
    <message>
        <source>Copies this project&apos;s memory as Markdown, for AIs without MCP (ChatGPT…)</source>
        <translation>Copie la mémoire de ce projet en Markdown, pour les IA sans MCP (ChatGPT…)</translation>
    </message>
    <message>
        <source>Prompt Engineer</source>
        <translation>Ingénieur de prompts</translation>
    </message>
    <message>
        <source>Context copied</source>
        <translation>Contexte copié</translation>
    </message>
    <message>
        <source>%1 memories, ~%2 tokens (estimate). Paste it into any AI.</source>
        <translation>%1 mémoires, ~%2 jetons (estimation). Collez-le dans n’importe quelle IA.</translation>
    </message>
    <message>
        <source>Delete “%1” from Kelvo AI?</source>
        <translation>Supprimer « %1 » de Kelvo AI ?</translation>
    </message>
    <message>
        <source>All memories, tasks and sessions of this project are removed from Kelvo AI. Files in the project folder are never touched.</source>
        <translation>Toutes les mémoires, tâches et sessions de ce projet sont retirées de Kelvo AI. Les fichiers du dossier du projet ne sont jamais modifiés.</translation>
    </message>
    <message>
        <source>Delete project memory</source>
        <translation>Supprimer la mémoire du projet</translation>
    </message>
    <message>
        <source>No description yet — add one in Settings.</source>
        <translation>Pas encore de description — ajoutez-en une dans Réglages.</translation>
    </message>
    <message>
        <source>No open tasks.</source>
        <translation>Aucune tâche ouverte.</translation>
    </message>
    <message>
        <source>No activity yet.</source>
        <translation>Aucune activité pour l’instant.</translation>
    </message>
    <message>
        <source>No AI session recorded yet. Run /set in a conversation.</source>
        <translation>Aucune session d’IA enregistrée. Lancez /set dans une conversation.</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Architecture</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Nothing recorded yet.</source>
        <translation>Rien d’enregistré pour l’instant.</translation>
    </message>
    <message>
        <source>Active tasks</source>
        <translation>Tâches actives</translation>
    </message>
    <message>
        <source>Important knowledge</source>
        <translation>Connaissances importantes</translation>
    </message>
    <message>
        <source>No verified decisions yet.</source>
        <translation>Aucune décision vérifiée pour l’instant.</translation>
    </message>
    <message>
        <source>Recent changes</source>
        <translation>Changements récents</translation>
    </message>
    <message>
        <source>Last session</source>
        <translation>Dernière session</translation>
    </message>
    <message>
        <source>No architecture recorded yet. Run /setup, or ask an AI to record the architecture with kelvo_remember.</source>
        <translation>Aucune architecture enregistrée. Lancez /setup, ou demandez à une IA d’enregistrer l’architecture avec kelvo_remember.</translation>
    </message>
    <message>
        <source>No sessions yet. An AI records one with kelvo_log_session at the end of /set.</source>
        <translation>Aucune session pour l’instant. Une IA en enregistre une avec kelvo_log_session à la fin de /set.</translation>
    </message>
    <message>
        <source>Knowledge Graph</source>
        <translation>Graphe de connaissances</translation>
    </message>
    <message>
        <source>This project&apos;s %1 memories and their links, in 3D, are on the Knowledge Graph page.</source>
        <translation>Les %1 mémoires de ce projet et leurs liens, en 3D, sont sur la page Graphe de connaissances.</translation>
    </message>
    <message>
        <source>No files recorded yet. Files appear when an AI logs a session with the files it changed.</source>
        <translation>Aucun fichier enregistré. Les fichiers apparaissent quand une IA enregistre une session avec les fichiers qu’elle a modifiés.</translation>
    </message>
    <message>
        <source>%1 memory, ~%2 tokens (estimate). Paste it into any AI.</source>
        <translation>%1 mémoire, ~%2 jetons (estimation). Collez-le dans n’importe quelle IA.</translation>
    </message>
    <message>
        <source>This project&apos;s %1 memory and its links, in 3D, are on the Knowledge Graph page.</source>
        <translation>%1 mémoire de ce projet, avec ses liens, en 3D, se trouve sur la page Graphe de connaissances.</translation>
    </message>
    <message>
        <source>The project %1 was not deleted.</source>
        <translation>Le projet %1 n’a pas été supprimé.</translation>
    </message>
</context>
<context>
    <name>ProjectsPage</name>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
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
        <source>Projects</source>
        <translation>Projets</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>Search projects</source>
        <translation>Rechercher des projets</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Tri</translation>
    </message>
    <message>
        <source>Grid view</source>
        <translation>Vue en grille</translation>
    </message>
    <message>
        <source>List view</source>
        <translation>Vue en liste</translation>
    </message>
    <message>
        <source>No projects yet</source>
        <translation>Aucun projet pour l’instant</translation>
    </message>
    <message>
        <source>Run /setup in Claude Code inside a project folder, or create one here and point it at the folder.</source>
        <translation>Lancez /setup dans Claude Code à l’intérieur d’un dossier de projet, ou créez-en un ici et associez-le au dossier.</translation>
    </message>
    <message>
        <source>No matching projects</source>
        <translation>Aucun projet correspondant</translation>
    </message>
    <message>
        <source>Try another search or status.</source>
        <translation>Essayez une autre recherche ou un autre statut.</translation>
    </message>
    <message>
        <source>Opening the memory…</source>
        <translation>Ouverture de la mémoire…</translation>
    </message>
    <message>
        <source>Another program holds the memory locked. The projects show here as soon as it lets go.</source>
        <translation>Un autre programme tient la mémoire verrouillée. Les projets s’afficheront ici dès qu’il la libérera.</translation>
    </message>
    <message>
        <source>%1 active</source>
        <comment>one project</comment>
        <translation>%1 actif</translation>
    </message>
    <message>
        <source>%1 active</source>
        <comment>several projects</comment>
        <translation>%1 actifs</translation>
    </message>
</context>
<context>
    <name>SettingsTab</name>
    <message>
        <source>Active</source>
        <translation>Actif</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inactif</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Archivé</translation>
    </message>
    <message>
        <source>Project name</source>
        <translation>Nom du projet</translation>
    </message>
    <message>
        <source>What the project is.</source>
        <translation>Ce qu’est le projet.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Re-scan folder</source>
        <translation>Analyser à nouveau le dossier</translation>
    </message>
    <message>
        <source>Delete project…</source>
        <translation>Supprimer le projet…</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the project</source>
        <translation>Impossible d’enregistrer le projet</translation>
    </message>
    <message>
        <source>Project saved</source>
        <translation>Projet enregistré</translation>
    </message>
    <message>
        <source>Couldn&apos;t re-scan the folder</source>
        <translation>Impossible d’analyser à nouveau le dossier</translation>
    </message>
    <message>
        <source>Folder re-scanned</source>
        <translation>Dossier analysé à nouveau</translation>
    </message>
    <message>
        <source>The project overview is up to date. New folders recorded as modules: %1.</source>
        <translation>La vue d’ensemble du projet est à jour. Nouveaux dossiers enregistrés comme modules&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The memory database isn&apos;t open.</source>
        <translation>La base de mémoire n’est pas ouverte.</translation>
    </message>
</context>
<context>
    <name>TaskRow</name>
    <message>
        <source>Task status</source>
        <translation>État de la tâche</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouverte</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminée</translation>
    </message>
    <message>
        <source>Status of %1: in progress</source>
        <translation>Statut de « %1 » : en cours</translation>
    </message>
    <message>
        <source>Status of %1: done</source>
        <translation>Statut de « %1 » : terminée</translation>
    </message>
    <message>
        <source>Status of %1: open</source>
        <translation>Statut de « %1 » : ouverte</translation>
    </message>
    <message>
        <source>The task “%1” keeps its status.</source>
        <translation>La tâche « %1 » garde son statut.</translation>
    </message>
</context>
<context>
    <name>TasksTab</name>
    <message>
        <source>The task “%1” was not added.</source>
        <translation>La tâche « %1 » n’a pas été ajoutée.</translation>
    </message>
    <message>
        <source>Add a task…</source>
        <translation>Ajouter une tâche…</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>No tasks yet. AIs add them with kelvo_remember, or add one above.</source>
        <translation>Aucune tâche pour l’instant. Les IA en ajoutent avec kelvo_remember, ou ajoutez-en une ci-dessus.</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouverte</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminée</translation>
    </message>
</context>
</TS>
