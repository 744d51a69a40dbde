<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Kelvo</name>
    <message>
        <source>Period</source>
        <translation>Période</translation>
    </message>
    <message>
        <source>No data for this period.</source>
        <translation>Aucune donnée pour cette période.</translation>
    </message>
    <message>
        <source>Reading Claude Code&apos;s local logs…</source>
        <translation>Lecture des journaux locaux de Claude Code…</translation>
    </message>
    <message>
        <source>Analytics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Real usage from Claude Code&apos;s local logs and Kelvo AI&apos;s memory. Estimates are labelled.</source>
        <translation>Consommation réelle d’après les journaux locaux de Claude Code et la mémoire de Kelvo AI. Les estimations sont signalées.</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 jours</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 jours</translation>
    </message>
    <message>
        <source>90 days</source>
        <translation>90 jours</translation>
    </message>
    <message>
        <source>Without cache reads (they are most of the volume)</source>
        <translation>Sans les lectures du cache (elles font l’essentiel du volume)</translation>
    </message>
    <message>
        <source>Daily token usage</source>
        <translation>Jetons par jour</translation>
    </message>
    <message>
        <source>Claude Code · from the logs</source>
        <translation>Claude Code · d’après les journaux</translation>
    </message>
    <message>
        <source>Context per request</source>
        <translation>Contexte par requête</translation>
    </message>
    <message>
        <source>Average tokens read per request</source>
        <translation>Jetons lus en moyenne par requête</translation>
    </message>
    <message>
        <source>Sessions per day</source>
        <translation>Sessions par jour</translation>
    </message>
    <message>
        <source>Claude Code logs + sessions logged in Kelvo</source>
        <translation>Journaux de Claude Code + sessions enregistrées dans Kelvo</translation>
    </message>
    <message>
        <source>By model</source>
        <translation>Par modèle</translation>
    </message>
    <message>
        <source>All tokens</source>
        <translation>Tous les jetons</translation>
    </message>
    <message>
        <source>By project</source>
        <translation>Par projet</translation>
    </message>
    <message>
        <source>Matched by folder</source>
        <translation>Rattaché par dossier</translation>
    </message>
    <message>
        <source>By account</source>
        <translation>Par compte</translation>
    </message>
    <message>
        <source>Claude Code accounts</source>
        <translation>Comptes Claude Code</translation>
    </message>
    <message>
        <source>Claude Desktop keeps no token usage on this computer, and Anthropic offers no usage API for Claude.ai subscriptions: only Claude Code usage is shown. Token counts come from the API responses stored in Claude Code&apos;s logs; figures marked “estimate” are computed by Kelvo AI (≈ 4 characters per token).</source>
        <translation>Claude Desktop ne garde aucune consommation de jetons sur cet ordinateur, et Anthropic n’offre aucune API de consommation pour les abonnements Claude.ai : seule la consommation de Claude Code est montrée. Les nombres de jetons viennent des réponses de l’API gardées dans les journaux de Claude Code ; les chiffres marqués « estimation » sont calculés par Kelvo AI (≈ 4 caractères par jeton).</translation>
    </message>
    <message>
        <source>Tokens processed</source>
        <translation>Jetons traités</translation>
    </message>
    <message>
        <source>%1 requests</source>
        <translation>%1 requêtes</translation>
    </message>
    <message>
        <source>Output tokens</source>
        <translation>Jetons de sortie</translation>
    </message>
    <message>
        <source>Written by the models</source>
        <translation>Écrits par les modèles</translation>
    </message>
    <message>
        <source>Read from cache</source>
        <translation>Lu depuis le cache</translation>
    </message>
    <message>
        <source>of the context</source>
        <translation>du contexte</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>Context served</source>
        <translation>Contexte servi</translation>
    </message>
    <message>
        <source>~%1 tokens · estimate</source>
        <translation>~%1 jetons · estimation</translation>
    </message>
    <message>
        <source>Prompt savings</source>
        <translation>Économies de prompts</translation>
    </message>
    <message>
        <source>No memories yet.</source>
        <translation>Aucune mémoire pour l’instant.</translation>
    </message>
    <message>
        <source>Memory efficiency</source>
        <translation>Efficacité de la mémoire</translation>
    </message>
    <message>
        <source>Kelvo AI memory</source>
        <translation>Mémoire de Kelvo AI</translation>
    </message>
    <message>
        <source>verified (%1 memories)</source>
        <translation>vérifiées (%1 mémoires)</translation>
    </message>
    <message>
        <source>contexts served</source>
        <translation>contextes servis</translation>
    </message>
    <message>
        <source>tokens per prompt · estimate</source>
        <translation>jetons par prompt · estimation</translation>
    </message>
    <message>
        <source>since %1</source>
        <translation>depuis %1</translation>
    </message>
    <message>
        <source>%1 request</source>
        <translation>%1 requête</translation>
    </message>
    <message>
        <source>%1 Kelvo project</source>
        <translation>%1 projet Kelvo</translation>
    </message>
    <message>
        <source>%1 Kelvo projects</source>
        <translation>%1 projets Kelvo</translation>
    </message>
    <message>
        <source>%1 saved prompt · estimate</source>
        <translation>%1 prompt enregistré · estimation</translation>
    </message>
    <message>
        <source>%1 saved prompts · estimate</source>
        <translation>%1 prompts enregistrés · estimation</translation>
    </message>
    <message>
        <source>verified (%1 memory)</source>
        <translation>vérifiée (%1 mémoire)</translation>
    </message>
    <message>
        <source>%1 tokens in all: %2</source>
        <translation>%1 jetons en tout : %2</translation>
    </message>
    <message>
        <source>Highest: %1 tokens per request on %2. Latest: %3 on %4.</source>
        <translation>Maximum : %1 jetons par requête le %2. Dernier : %3 le %4.</translation>
    </message>
    <message>
        <source>%1 session in all</source>
        <translation>%1 session en tout</translation>
    </message>
    <message>
        <source>%1 sessions in all</source>
        <translation>%1 sessions en tout</translation>
    </message>
    <message>
        <source>%1, most on %2: %3</source>
        <translation>%1, le plus le %2 : %3</translation>
    </message>
    <message>
        <source>context served</source>
        <translation>contexte servi</translation>
    </message>
</context>
</TS>
