<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Settings aren&apos;t saved</source>
        <translation>Les réglages ne sont pas enregistrés</translation>
    </message>
    <message>
        <source>Backup without some files</source>
        <translation>Sauvegarde incomplète</translation>
    </message>
    <message>
        <source>The automatic backup holds the memory but left out, as unreadable: %1.</source>
        <translation>La sauvegarde automatique contient la mémoire mais a laissé de côté, car illisibles : %1.</translation>
    </message>
    <message>
        <source>A change to the memory wasn&apos;t saved</source>
        <translation>Une modification de la mémoire n’a pas été enregistrée</translation>
    </message>
</context>
<context>
    <name>KelvoAIApp</name>
    <message>
        <source>About Kelvo AI</source>
        <translation>À propos de Kelvo AI</translation>
    </message>
    <message>
        <source>Kelvo AI %1</source>
        <translation>Kelvo AI %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 Switch to its window, or quit it and start Kelvo AI again.</source>
        <translation>%1 Passez à sa fenêtre, ou quittez-le et relancez Kelvo AI.</translation>
    </message>
    <message>
        <source>Kelvo AI is already running</source>
        <translation>Kelvo AI est déjà ouvert</translation>
    </message>
    <message>
        <source>Kelvo AI can&apos;t start</source>
        <translation>Kelvo AI ne peut pas démarrer</translation>
    </message>
    <message>
        <source>Kelvo AI is finishing a backup…</source>
        <translation>Kelvo AI termine une sauvegarde…</translation>
    </message>
    <message>
        <source>Kelvo AI is quitting…</source>
        <translation>Kelvo AI se ferme…</translation>
    </message>
    <message>
        <source>Kelvo AI opens again as soon as it has finished.</source>
        <translation>Kelvo AI se rouvre dès qu’il a terminé.</translation>
    </message>
    <message>
        <source>Kelvo AI isn&apos;t answering</source>
        <translation>Kelvo AI ne répond pas</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Kelvo AI</source>
        <translation>Kelvo AI</translation>
    </message>
</context>
<context>
    <name>QuitAfterWrites</name>
    <message>
        <source>Saving…</source>
        <translation>Enregistrement…</translation>
    </message>
    <message>
        <source>Kelvo AI quits as soon as your changes to the memory are saved. Another program is using the memory at the moment.</source>
        <translation>Kelvo AI se ferme dès que vos modifications de la mémoire sont enregistrées. Un autre programme utilise la mémoire en ce moment.</translation>
    </message>
    <message>
        <source>Quit Anyway</source>
        <translation>Quitter quand même</translation>
    </message>
    <message>
        <source>A change to the memory wasn&apos;t saved</source>
        <translation>Une modification de la mémoire n’a pas été enregistrée</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
</context>
<context>
    <name>ShellCommands</name>
    <message>
        <source>&amp;Kelvo AI</source>
        <translation>&amp;Kelvo AI</translation>
    </message>
    <message>
        <source>About Kelvo AI</source>
        <translation>À propos de Kelvo AI</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>Quit Kelvo AI</source>
        <translation>Quitter Kelvo AI</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Présentation</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Aller</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Couldn&apos;t create the folder “%1”.</source>
        <translation>Impossible de créer le dossier « %1 ».</translation>
    </message>
    <message>
        <source>Without a lock file, another start of Kelvo AI could run beside this one and overwrite its files. Make the folder writable, or free space on its disk, and start Kelvo AI again.</source>
        <translation>Sans fichier de verrou, un autre lancement de Kelvo AI pourrait s’exécuter à côté de celui-ci et écraser ses fichiers. Rendez le dossier accessible en écriture, ou libérez de l’espace sur son disque, puis relancez Kelvo AI.</translation>
    </message>
    <message>
        <source>Couldn&apos;t make the lock file “%1”: %2.</source>
        <translation>Impossible de créer le fichier de verrou « %1 » : %2.</translation>
    </message>
    <message>
        <source>Another process holds Kelvo AI&apos;s lock file “%1” for this home folder, but this start couldn&apos;t reach it through “%2”.</source>
        <translation>Un autre processus détient le fichier de verrou de Kelvo AI « %1 » pour ce dossier personnel, mais ce lancement n’a pas pu le joindre par « %2 ».</translation>
    </message>
    <message>
        <source>Kelvo AI is already running for this home folder as process %1 on the computer “%2”, which holds the lock file “%3”. Quit it there. If Kelvo AI no longer runs on that computer, delete that file (“rm %4” in a terminal), then start Kelvo AI again.</source>
        <translation>Kelvo AI est déjà ouvert pour ce dossier personnel : le processus %1 sur l’ordinateur « %2 » détient le fichier de verrou « %3 ». Quittez-le sur cet ordinateur. Si Kelvo AI n’y est plus ouvert, supprimez ce fichier (« rm %4 » dans un terminal), puis relancez Kelvo AI.</translation>
    </message>
    <message>
        <source>Kelvo AI is already running for this home folder as process %1 in another session, which has a runtime folder of its own.</source>
        <translation>Kelvo AI est déjà ouvert pour ce dossier personnel (processus %1) dans une autre session, qui a son propre dossier d’exécution.</translation>
    </message>
    <message>
        <source>Kelvo AI is running as process %1 but isn&apos;t answering. End it with “kill %1” in a terminal, or with “kill -9 %1” if it&apos;s still there a few seconds later, then start Kelvo AI again.</source>
        <translation>Kelvo AI est ouvert (processus %1) mais ne répond pas. Arrêtez-le avec « kill %1 » dans un terminal, ou avec « kill -9 %1 » s’il est toujours là quelques secondes plus tard, puis relancez Kelvo AI.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdater</name>
    <message>
        <source>Software Update</source>
        <translation>Mise à jour de logiciels</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Ouvrir la page de téléchargement</translation>
    </message>
    <message>
        <source>Updates aren&apos;t set up for this copy of Kelvo AI: it has no update feed. Install new versions the way you installed this one.</source>
        <translation>Les mises à jour ne sont pas configurées pour cette copie de Kelvo AI : elle n&apos;a pas de flux de mises à jour. Installez les nouvelles versions comme vous avez installé celle-ci.</translation>
    </message>
    <message>
        <source>Couldn&apos;t check for updates: %1</source>
        <translation>Impossible de rechercher des mises à jour : %1</translation>
    </message>
    <message>
        <source>Kelvo AI %1 is available; you have %2.</source>
        <translation>Kelvo AI %1 est disponible ; vous avez la version %2.</translation>
    </message>
    <message>
        <source>Kelvo AI %1 is the newest version.</source>
        <translation>Kelvo AI %1 est la version la plus récente.</translation>
    </message>
    <message>
        <source>The update feed isn&apos;t readable: %1</source>
        <translation>Le flux de mises à jour est illisible : %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
</TS>
