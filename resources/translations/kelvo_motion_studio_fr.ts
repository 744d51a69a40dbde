<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BriefChoices</name>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
</context>
<context>
    <name>MotionHistoryRecord</name>
    <message>
        <source>The video plan “%1” is not in the history.</source>
        <translation>Le plan vidéo « %1 » n’est pas dans l’historique.</translation>
    </message>
</context>
<context>
    <name>MotionStudioModel</name>
    <message>
        <source>Welcome! Here’s what’s new in this version.</source>
        <translation>Bienvenue ! Voici les nouveautés de cette version.</translation>
    </message>
    <message>
        <source>Default account</source>
        <translation>Compte par défaut</translation>
    </message>
    <message>
        <source>Sign in in a terminal</source>
        <translation>Connectez-vous dans un terminal</translation>
    </message>
    <message>
        <source>Follow the steps in the browser, then come back: Kelvo AI checks again by itself.</source>
        <translation>Suivez les étapes dans le navigateur, puis revenez : Kelvo AI vérifie de nouveau tout seul.</translation>
    </message>
    <message>
        <source>Could not start Claude Code</source>
        <translation>Impossible de démarrer Claude Code</translation>
    </message>
    <message>
        <source>Pick a voice</source>
        <translation>Choisissez une voix</translation>
    </message>
    <message>
        <source>Choose a voice, or turn the voiceover off.</source>
        <translation>Choisissez une voix, ou désactivez la voix off.</translation>
    </message>
    <message>
        <source>Add your ElevenLabs key</source>
        <translation>Ajoutez votre clé ElevenLabs</translation>
    </message>
    <message>
        <source>ElevenLabs Music needs it, or pick another music source.</source>
        <translation>ElevenLabs Music en a besoin, ou choisissez une autre source de musique.</translation>
    </message>
    <message>
        <source>Could not read the project memory</source>
        <translation>Impossible de lire la mémoire du projet</translation>
    </message>
    <message>
        <source>Showing the brief as the prompt instead, without a storyboard.</source>
        <translation>Le brief est affiché comme prompt à la place, sans storyboard.</translation>
    </message>
    <message>
        <source>Claude Code isn&apos;t connected</source>
        <translation>Claude Code n’est pas connecté</translation>
    </message>
    <message>
        <source>Claude: %1</source>
        <translation>Claude : %1</translation>
    </message>
    <message>
        <source>The analysis failed</source>
        <translation>L’analyse a échoué</translation>
    </message>
    <message>
        <source>Switch to %1 in Claude account, then try again.</source>
        <translation>Passez à %1 dans Compte Claude, puis réessayez.</translation>
    </message>
    <message>
        <source>Connect another account in Claude account, or wait for the reset.</source>
        <translation>Connectez un autre compte dans Compte Claude, ou attendez la réinitialisation.</translation>
    </message>
    <message>
        <source>%1 reached its limit</source>
        <translation>%1 a atteint sa limite</translation>
    </message>
    <message>
        <source>Could not save the key</source>
        <translation>Impossible d’enregistrer la clé</translation>
    </message>
    <message>
        <source>Check the region</source>
        <translation>Vérifiez la région</translation>
    </message>
    <message>
        <source>Use the region name from the Azure portal, for example switzerlandnorth.</source>
        <translation>Utilisez le nom de région du portail Azure, par exemple switzerlandnorth.</translation>
    </message>
    <message>
        <source>Could not remove the key</source>
        <translation>Impossible de supprimer la clé</translation>
    </message>
    <message>
        <source>Voice preview failed</source>
        <translation>L’aperçu de la voix a échoué</translation>
    </message>
    <message>
        <source>No terminal could be started. Run %1 yourself.</source>
        <translation>Aucun terminal n’a pu être démarré. Lancez %1 vous-même.</translation>
    </message>
    <message>
        <source>Starting Claude Code (Opus)</source>
        <translation>Démarrage de Claude Code (Opus)</translation>
    </message>
    <message>
        <source>A terminal opens in %1. The video renders there.</source>
        <translation>Un terminal s’ouvre dans %1. La vidéo y est rendue.</translation>
    </message>
    <message>
        <source>The video went to Claude Code, but its sending is not in the activity.</source>
        <translation>La vidéo est partie vers Claude Code, mais son envoi ne figure pas dans l’activité.</translation>
    </message>
    <message>
        <source>The video plan “%1” was not deleted from the history.</source>
        <translation>Le plan vidéo « %1 » n’a pas été supprimé de l’historique.</translation>
    </message>
</context>
<context>
    <name>StudioText</name>
    <message>
        <source>%1 styles</source>
        <translation>%1 styles</translation>
    </message>
</context>
</TS>
