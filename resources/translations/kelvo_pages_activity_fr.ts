<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Kelvo</name>
    <message>
        <source>Reading Claude Code&apos;s local logs…</source>
        <translation>Lecture des journaux locaux de Claude Code…</translation>
    </message>
    <message>
        <source>No sessions</source>
        <translation>Aucune session</translation>
    </message>
    <message>
        <source>Claude Code sessions appear here from its local logs. Claude Desktop keeps no logs on this computer: its sessions appear once logged through Kelvo AI&apos;s MCP server (/set).</source>
        <translation>Les sessions de Claude Code apparaissent ici d’après ses journaux locaux. Claude Desktop ne garde aucun journal sur cet ordinateur : ses sessions apparaissent une fois enregistrées par le serveur MCP de Kelvo AI (/set).</translation>
    </message>
    <message>
        <source>AI Activity</source>
        <translation>Activité IA</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Last 24 hours</source>
        <translation>Dernières 24 heures</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>7 derniers jours</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>30 derniers jours</translation>
    </message>
    <message>
        <source>Last 90 days</source>
        <translation>90 derniers jours</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Depuis toujours</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Any status</source>
        <translation>Tout statut</translation>
    </message>
    <message>
        <source>Synced with Kelvo</source>
        <translation>Synchronisé avec Kelvo</translation>
    </message>
    <message>
        <source>Not synced</source>
        <translation>Non synchronisé</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Hier</translation>
    </message>
    <message>
        <source>All projects</source>
        <translation>Tous les projets</translation>
    </message>
    <message>
        <source>Other folders</source>
        <translation>Autres dossiers</translation>
    </message>
    <message>
        <source>AI</source>
        <translation>IA</translation>
    </message>
    <message>
        <source>All AIs</source>
        <translation>Toutes les IA</translation>
    </message>
    <message>
        <source>All accounts</source>
        <translation>Tous les comptes</translation>
    </message>
    <message>
        <source>Not synced with Kelvo</source>
        <translation>Non synchronisé avec Kelvo</translation>
    </message>
    <message>
        <source>Decisions</source>
        <translation>Décisions</translation>
    </message>
    <message>
        <source>Files changed · %1</source>
        <translation>Fichiers modifiés · %1</translation>
    </message>
    <message>
        <source>Active time adds up the time between responses, leaving out pauses over 30 minutes.</source>
        <translation>Le temps actif additionne le temps entre les réponses, sans les pauses de plus de 30 minutes.</translation>
    </message>
    <message>
        <source>Nothing from this session was recorded in Kelvo AI&apos;s memory. Run /set or kelvo_log_session in the session to sync it.</source>
        <translation>Rien de cette session n’a été enregistré dans la mémoire de Kelvo AI. Lancez /set ou kelvo_log_session dans la session pour la synchroniser.</translation>
    </message>
    <message>
        <source>Close details</source>
        <translation>Fermer les détails</translation>
    </message>
    <message>
        <source>Not a Kelvo project</source>
        <translation>Pas un projet Kelvo</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Last activity</source>
        <translation>Dernière activité</translation>
    </message>
    <message>
        <source>Active time</source>
        <translation>Temps actif</translation>
    </message>
    <message>
        <source>Models</source>
        <translation>Modèles</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Not recorded</source>
        <translation>Non enregistré</translation>
    </message>
    <message>
        <source>Tokens · from the logs</source>
        <translation>Jetons · d’après les journaux</translation>
    </message>
    <message>
        <source>Requests</source>
        <translation>Requêtes</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Cache read</source>
        <translation>Lecture du cache</translation>
    </message>
    <message>
        <source>Cache write</source>
        <translation>Écriture du cache</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>By subagents</source>
        <translation>Par les sous-agents</translation>
    </message>
    <message>
        <source>%1 requests</source>
        <translation>%1 requêtes</translation>
    </message>
    <message>
        <source>+ %1 more</source>
        <translation>+ %1 de plus</translation>
    </message>
    <message>
        <source>%1 tokens</source>
        <translation>%1 jetons</translation>
    </message>
    <message>
        <source>Synced</source>
        <translation>Synchronisé</translation>
    </message>
    <message>
        <source>%2 of %1 session since %3 · from Claude Code&apos;s local logs and sessions logged in Kelvo AI</source>
        <translation>%2 sur %1 session depuis %3 · d’après les journaux locaux de Claude Code et les sessions enregistrées dans Kelvo AI</translation>
    </message>
    <message>
        <source>%2 of %1 sessions since %3 · from Claude Code&apos;s local logs and sessions logged in Kelvo AI</source>
        <translation>%2 sur %1 sessions depuis %3 · d’après les journaux locaux de Claude Code et les sessions enregistrées dans Kelvo AI</translation>
    </message>
    <message>
        <source>%2 of %1 session · from Claude Code&apos;s local logs and sessions logged in Kelvo AI</source>
        <translation>%2 sur %1 session · d’après les journaux locaux de Claude Code et les sessions enregistrées dans Kelvo AI</translation>
    </message>
    <message>
        <source>%2 of %1 sessions · from Claude Code&apos;s local logs and sessions logged in Kelvo AI</source>
        <translation>%2 sur %1 sessions · d’après les journaux locaux de Claude Code et les sessions enregistrées dans Kelvo AI</translation>
    </message>
    <message>
        <source>%1 request</source>
        <translation>%1 requête</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>Session details</source>
        <translation>Détails de la session</translation>
    </message>
</context>
</TS>
