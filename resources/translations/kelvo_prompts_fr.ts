<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>ClaudeAnswer</name>
    <message>
        <source>Claude Code stopped with status %1.</source>
        <translation>Claude Code s’est arrêté avec le statut %1.</translation>
    </message>
    <message>
        <source>Claude Code reported an error.</source>
        <translation>Claude Code a signalé une erreur.</translation>
    </message>
    <message>
        <source>no structured output</source>
        <translation>aucune sortie structurée</translation>
    </message>
    <message>
        <source>the structured output is not a JSON object</source>
        <translation>la sortie structurée n’est pas un objet JSON</translation>
    </message>
</context>
<context>
    <name>ClaudeAnswerError</name>
    <message>
        <source>Claude Code&apos;s answer could not be read: %1</source>
        <translation>La réponse de Claude Code n’a pas pu être lue : %1</translation>
    </message>
</context>
<context>
    <name>PromptEngineChoice</name>
    <message>
        <source>Local (offline)</source>
        <translation>Local (hors ligne)</translation>
    </message>
    <message>
        <source>Claude (subscription)</source>
        <translation>Claude (abonnement)</translation>
    </message>
    <message>
        <source>Claude API</source>
        <translation>API Claude</translation>
    </message>
</context>
<context>
    <name>PromptMode</name>
    <message>
        <source>Quick Task</source>
        <translation>Tâche rapide</translation>
    </message>
    <message>
        <source>Development</source>
        <translation>Développement</translation>
    </message>
    <message>
        <source>Deep Analysis</source>
        <translation>Analyse approfondie</translation>
    </message>
    <message>
        <source>Bug Fix</source>
        <translation>Correction de bug</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Optimisation</translation>
    </message>
    <message>
        <source>A small, contained change. Short prompt, no planning phase.</source>
        <translation>Une petite modification bien délimitée. Prompt court, sans phase de planification.</translation>
    </message>
    <message>
        <source>A new feature: plan, implement step by step, test.</source>
        <translation>Une nouvelle fonctionnalité : planifier, implémenter pas à pas, tester.</translation>
    </message>
    <message>
        <source>Understand before acting: read, explain, recommend. No code changes.</source>
        <translation>Comprendre avant d’agir : lire, expliquer, recommander. Aucune modification du code.</translation>
    </message>
    <message>
        <source>Reproduce, find the root cause, fix it once, prove it with a test.</source>
        <translation>Reproduire, trouver la cause, corriger une seule fois, le prouver par un test.</translation>
    </message>
    <message>
        <source>Measure first, change one thing at a time, measure again.</source>
        <translation>Mesurer d’abord, changer une chose à la fois, mesurer à nouveau.</translation>
    </message>
</context>
</TS>
