<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ClaudeCodeCLIError</name>
    <message>
        <source>Claude Code didn&apos;t finish in time and was stopped.</source>
        <translation>Claude Code n’a pas terminé à temps et a été arrêté.</translation>
    </message>
    <message>
        <source>Claude Code isn&apos;t installed (no claude program in ~/.local/bin, /usr/local/bin or /usr/bin).</source>
        <translation>Claude Code n’est pas installé (aucun programme claude dans ~/.local/bin, /usr/local/bin ou /usr/bin).</translation>
    </message>
    <message>
        <source>Claude Code was stopped: Kelvo AI is quitting.</source>
        <translation>Claude Code a été arrêté : Kelvo AI se ferme.</translation>
    </message>
</context>
<context>
    <name>ClaudeCodeStatus</name>
    <message>
        <source>Claude Code&apos;s sign-in status couldn&apos;t be read: %1</source>
        <translation>L’état de connexion de Claude Code n’a pas pu être lu : %1</translation>
    </message>
    <message>
        <source>“%1” is not a text.</source>
        <translation>« %1 » n’est pas un texte.</translation>
    </message>
    <message>
        <source>the answer is empty.</source>
        <translation>la réponse est vide.</translation>
    </message>
    <message>
        <source>the answer is not an object.</source>
        <translation>la réponse n’est pas un objet.</translation>
    </message>
    <message>
        <source>“loggedIn” is missing or not true or false.</source>
        <translation>« loggedIn » est absent ou n’est ni true ni false.</translation>
    </message>
</context>
<context>
    <name>ClaudeUsage</name>
    <message>
        <source>The usage answer couldn&apos;t be read: %1</source>
        <translation>La réponse d’utilisation n’a pas pu être lue : %1</translation>
    </message>
    <message>
        <source>“%1” is not an object.</source>
        <translation>« %1 » n’est pas un objet.</translation>
    </message>
    <message>
        <source>“%1.utilization” is not a number.</source>
        <translation>« %1.utilization » n’est pas un nombre.</translation>
    </message>
    <message>
        <source>“%1.resets_at” is not a text.</source>
        <translation>« %1.resets_at » n’est pas un texte.</translation>
    </message>
    <message>
        <source>the answer is not an object.</source>
        <translation>la réponse n’est pas un objet.</translation>
    </message>
</context>
<context>
    <name>ClaudeUsageError</name>
    <message>
        <source>Limits unavailable (HTTP %1).</source>
        <translation>Limites indisponibles (HTTP %1).</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>Use this account once in Claude Code to see its limits.</source>
        <translation>Utilisez ce compte une fois dans Claude Code pour voir ses limites.</translation>
    </message>
</context>
</TS>
