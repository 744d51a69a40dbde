<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>PromptEngineerModel</name>
    <message>
        <source>The prompt was not saved.</source>
        <translation>Le prompt n’a pas été enregistré.</translation>
    </message>
    <message>
        <source>The API key could not be saved in the keyring</source>
        <translation>La clé d’API n’a pas pu être enregistrée dans le trousseau</translation>
    </message>
    <message>
        <source>The API key could not be removed from the keyring</source>
        <translation>La clé d’API n’a pas pu être retirée du trousseau</translation>
    </message>
    <message>
        <source>Could not read the project memory</source>
        <translation>Impossible de lire la mémoire du projet</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Showing the local result instead.</source>
        <translation>Le résultat local est affiché à la place.</translation>
    </message>
    <message>
        <source>Switch to %1 in Claude account, then try again.</source>
        <translation>Passez à %1 dans Compte Claude, puis réessayez.</translation>
    </message>
    <message>
        <source>~%1 tokens (estimate).</source>
        <translation>~%1 jetons (estimation).</translation>
    </message>
    <message>
        <source>Prompt copied</source>
        <translation>Prompt copié</translation>
    </message>
    <message>
        <source>Could not save the prompt</source>
        <translation>Impossible d’enregistrer le prompt</translation>
    </message>
    <message>
        <source>The result cannot be stored as it is.</source>
        <translation>Le résultat ne peut pas être enregistré tel quel.</translation>
    </message>
    <message>
        <source>Prompt saved</source>
        <translation>Prompt enregistré</translation>
    </message>
    <message>
        <source>Claude (main app)</source>
        <translation>Claude (application principale)</translation>
    </message>
    <message>
        <source>Paste it in Claude with Ctrl+V.</source>
        <translation>Collez-le dans Claude avec Ctrl+V.</translation>
    </message>
    <message>
        <source>ChatGPT (web)</source>
        <translation>ChatGPT (web)</translation>
    </message>
    <message>
        <source>Paste it in ChatGPT with Ctrl+V.</source>
        <translation>Collez-le dans ChatGPT avec Ctrl+V.</translation>
    </message>
    <message>
        <source>The prompt is too long to start Claude Code with it</source>
        <translation>Le prompt est trop long pour démarrer Claude Code avec</translation>
    </message>
    <message>
        <source>It is on the clipboard: paste it into a Claude Code session.</source>
        <translation>Il est dans le presse-papiers : collez-le dans une session Claude Code.</translation>
    </message>
    <message>
        <source>your home folder</source>
        <translation>votre dossier personnel</translation>
    </message>
    <message>
        <source>Starting Claude Code</source>
        <translation>Démarrage de Claude Code</translation>
    </message>
    <message>
        <source>A terminal opens %1 in %2 with the prompt.</source>
        <translation>Un terminal ouvre %1 dans %2 avec le prompt.</translation>
    </message>
    <message>
        <source>Paste it in %1 with Ctrl+V.</source>
        <translation>Collez-le dans %1 avec Ctrl+V.</translation>
    </message>
    <message>
        <source>The saved prompt “%1” was not deleted.</source>
        <translation>Le prompt enregistré « %1 » n’a pas été supprimé.</translation>
    </message>
    <message>
        <source>The prompt was sent to %1, but its sending is not in the activity.</source>
        <translation>Le prompt a été envoyé à %1, mais son envoi ne figure pas dans l’activité.</translation>
    </message>
</context>
</TS>
