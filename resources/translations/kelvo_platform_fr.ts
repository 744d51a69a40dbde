<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ChildProcess</name>
    <message>
        <source>The application is quitting.</source>
        <translation>L’application se ferme.</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>Not a regular file</source>
        <translation>Ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Larger than %1, more than such a file ever holds</source>
        <translation>Plus de %1, davantage que n’en contient jamais un tel fichier</translation>
    </message>
    <message>
        <source>A link to a file outside Kelvo AI&apos;s folders</source>
        <translation>Un lien vers un fichier hors des dossiers de Kelvo AI</translation>
    </message>
</context>
<context>
    <name>Folders</name>
    <message>
        <source>Couldn&apos;t create the folder “%1”: %2</source>
        <translation>Impossible de créer le dossier « %1 » : %2</translation>
    </message>
</context>
<context>
    <name>InstanceLock</name>
    <message>
        <source>The lock file keeps changing</source>
        <translation>Le fichier de verrou change sans cesse</translation>
    </message>
</context>
<context>
    <name>LoginItem</name>
    <message>
        <source>The program&apos;s path “%1” can&apos;t be written into a desktop entry.</source>
        <translation>Le chemin du programme « %1 » ne peut pas être écrit dans une entrée de bureau.</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove “%1”: %2</source>
        <translation>Impossible de supprimer « %1 » : %2</translation>
    </message>
</context>
<context>
    <name>PreferencesSaveCheck</name>
    <message>
        <source>%1 can&apos;t be written, so changes to the settings last only until Kelvo AI quits.</source>
        <translation>%1 n’est pas modifiable : les changements de réglages ne durent que jusqu’à la fermeture de Kelvo AI.</translation>
    </message>
</context>
<context>
    <name>Trash</name>
    <message>
        <source>The Trash folder %1 can&apos;t be used.</source>
        <translation>Le dossier de la corbeille %1 est inutilisable.</translation>
    </message>
</context>
</TS>
