<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AnthropicEngineError</name>
    <message>
        <source>The Anthropic API rejected the key. Check it in %1.</source>
        <translation>L’API Anthropic a refusé la clé. Vérifiez-la sur %1.</translation>
    </message>
    <message>
        <source>Rate limited by the Anthropic API. Wait a moment and try again.</source>
        <translation>Limite de débit de l’API Anthropic atteinte. Patientez un instant, puis réessayez.</translation>
    </message>
    <message>
        <source>Anthropic API error %1: %2</source>
        <translation>Erreur %1 de l’API Anthropic : %2</translation>
    </message>
    <message>
        <source>The Anthropic API is unavailable (%1). %2</source>
        <translation>L’API Anthropic est indisponible (%1). %2</translation>
    </message>
    <message>
        <source>The answer could not be read: %1</source>
        <translation>La réponse n’a pas pu être lue : %1</translation>
    </message>
    <message>
        <source>Add an Anthropic API key to use this engine.</source>
        <translation>Ajoutez une clé d’API Anthropic pour utiliser ce moteur.</translation>
    </message>
    <message>
        <source>Claude declined this request.</source>
        <translation>Claude a refusé cette demande.</translation>
    </message>
    <message>
        <source>The answer was cut off before it was complete. Try again.</source>
        <translation>La réponse a été coupée avant d’être complète. Réessayez.</translation>
    </message>
</context>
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
    <name>HttpReasonPhrase</name>
    <message>
        <source>bad request</source>
        <translation>requête incorrecte</translation>
    </message>
    <message>
        <source>unauthorized</source>
        <translation>non autorisé</translation>
    </message>
    <message>
        <source>forbidden</source>
        <translation>interdit</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>introuvable</translation>
    </message>
    <message>
        <source>request timed out</source>
        <translation>délai de requête dépassé</translation>
    </message>
    <message>
        <source>request too large</source>
        <translation>requête trop volumineuse</translation>
    </message>
    <message>
        <source>too many requests</source>
        <translation>trop de requêtes</translation>
    </message>
    <message>
        <source>internal server error</source>
        <translation>erreur interne du serveur</translation>
    </message>
    <message>
        <source>bad gateway</source>
        <translation>passerelle incorrecte</translation>
    </message>
    <message>
        <source>service unavailable</source>
        <translation>service indisponible</translation>
    </message>
    <message>
        <source>gateway timed out</source>
        <translation>délai de la passerelle dépassé</translation>
    </message>
    <message>
        <source>informational</source>
        <translation>information</translation>
    </message>
    <message>
        <source>success</source>
        <translation>succès</translation>
    </message>
    <message>
        <source>redirected</source>
        <translation>redirigé</translation>
    </message>
    <message>
        <source>client error</source>
        <translation>erreur du client</translation>
    </message>
    <message>
        <source>server error</source>
        <translation>erreur du serveur</translation>
    </message>
    <message>
        <source>no response</source>
        <translation>aucune réponse</translation>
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
    <name>PromptFields</name>
    <message>
        <source>“%1” is missing or has the wrong type.</source>
        <translation>« %1 » est absent ou n’a pas le bon type.</translation>
    </message>
    <message>
        <source>The answer is empty.</source>
        <translation>La réponse est vide.</translation>
    </message>
    <message>
        <source>The answer is not valid JSON (%1).</source>
        <translation>La réponse n’est pas du JSON valide (%1).</translation>
    </message>
    <message>
        <source>The answer is not a JSON object.</source>
        <translation>La réponse n’est pas un objet JSON.</translation>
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
