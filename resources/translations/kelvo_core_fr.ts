<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AutoBackup</name>
    <message>
        <source>Off</source>
        <translation>Désactivée</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Tous les jours</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Toutes les semaines</translation>
    </message>
</context>
<context>
    <name>KelvoBackup</name>
    <message>
        <source>This folder isn&apos;t a Kelvo AI backup.</source>
        <translation>Ce dossier n’est pas une sauvegarde de Kelvo AI.</translation>
    </message>
    <message>
        <source>Couldn&apos;t copy “%1”: %2</source>
        <translation>Impossible de copier « %1 » : %2</translation>
    </message>
    <message>
        <source>“%1” already exists.</source>
        <translation>« %1 » existe déjà.</translation>
    </message>
    <message>
        <source>The backup already holds a file of that name</source>
        <translation>La sauvegarde contient déjà un fichier de ce nom</translation>
    </message>
    <message>
        <source>This backup was never finished: Kelvo AI stopped while it was being made, so it can&apos;t be restored. Choose a backup whose name ends in .kelvobackup.</source>
        <translation>Cette sauvegarde n’a jamais été terminée : Kelvo AI s’est arrêté pendant qu’elle était faite, elle ne peut donc pas être restaurée. Choisissez une sauvegarde dont le nom finit par .kelvobackup.</translation>
    </message>
    <message>
        <source>This backup is incomplete: it has no manifest.json, which is written last, so it was stopped while it was being made and can&apos;t be restored.</source>
        <translation>Cette sauvegarde est incomplète : il lui manque manifest.json, écrit en dernier ; elle a donc été interrompue pendant qu’elle était faite et ne peut pas être restaurée.</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the backup in “%1”: %2</source>
        <translation>Impossible de créer la sauvegarde dans « %1 » : %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the backup to the disk: %1</source>
        <translation>Impossible d’enregistrer la sauvegarde sur le disque : %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t name the backup “%1”: %2</source>
        <translation>Impossible de nommer la sauvegarde « %1 » : %2</translation>
    </message>
</context>
<context>
    <name>KelvoStore</name>
    <message>
        <source>The backup&apos;s memory file can&apos;t be opened.</source>
        <translation>Le fichier de mémoire de la sauvegarde ne peut pas être ouvert.</translation>
    </message>
    <message>
        <source>This file isn&apos;t a Kelvo AI memory.</source>
        <translation>Ce fichier n’est pas une mémoire de Kelvo AI.</translation>
    </message>
    <message>
        <source>This backup comes from a newer Kelvo AI. Update the app first.</source>
        <translation>Cette sauvegarde vient d’une version plus récente de Kelvo AI. Mettez d’abord l’app à jour.</translation>
    </message>
    <message>
        <source>A memory needs a title.</source>
        <translation>Une mémoire a besoin d’un titre.</translation>
    </message>
    <message>
        <source>Memory %1</source>
        <translation>Mémoire %1</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>Project “%1”</source>
        <translation>Projet « %1 »</translation>
    </message>
    <message>
        <source>Task %1</source>
        <translation>Tâche %1</translation>
    </message>
    <message>
        <source>A project needs a name.</source>
        <translation>Un projet a besoin d’un nom.</translation>
    </message>
    <message>
        <source>The context budget must be between 1,000 and 32,000 tokens.</source>
        <translation>Le budget de contexte doit être compris entre 1&#x202f;000 et 32&#x202f;000 jetons.</translation>
    </message>
    <message>
        <source>Use at least 4 characters of the id.</source>
        <translation>Utilisez au moins 4 caractères de l’identifiant.</translation>
    </message>
    <message>
        <source>Id %1 matches several memories; use more characters.</source>
        <translation>L’identifiant %1 correspond à plusieurs mémoires ; utilisez plus de caractères.</translation>
    </message>
    <message>
        <source>Session %1</source>
        <translation>Session %1</translation>
    </message>
    <message>
        <source>This memory was saved by a newer version of Kelvo AI (database version %1; this version knows up to %2), so it was left as it is. Update Kelvo AI to use it.</source>
        <translation>Cette mémoire a été enregistrée par une version plus récente de Kelvo AI (base en version %1 ; cette version connaît jusqu’à la %2) : elle a été laissée telle quelle. Mettez Kelvo AI à jour pour l’utiliser.</translation>
    </message>
</context>
<context>
    <name>KelvoStoreError</name>
    <message>
        <source>Memory database error: %1</source>
        <translation>Erreur de la base de mémoire : %1</translation>
    </message>
    <message>
        <source>%1 not found.</source>
        <translation>%1 introuvable.</translation>
    </message>
</context>
<context>
    <name>NodeKind</name>
    <message>
        <source>Architecture</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Technical Decision</source>
        <translation>Décision technique</translation>
    </message>
    <message>
        <source>Feature</source>
        <translation>Fonctionnalité</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Known Issue</source>
        <translation>Problème connu</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
</context>
<context>
    <name>Reliability</name>
    <message>
        <source>Verified</source>
        <translation>Vérifié</translation>
    </message>
    <message>
        <source>Inferred</source>
        <translation>Déduit</translation>
    </message>
    <message>
        <source>Outdated</source>
        <translation>Obsolète</translation>
    </message>
    <message>
        <source>Needs Review</source>
        <translation>À revoir</translation>
    </message>
    <message numerus="yes">
        <source>%1 Verified</source>
        <translation>
            <numerusform>%1 Vérifié</numerusform>
            <numerusform>%1 Vérifiés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 Inferred</source>
        <translation>
            <numerusform>%1 Déduit</numerusform>
            <numerusform>%1 Déduits</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 Outdated</source>
        <translation>
            <numerusform>%1 Obsolète</numerusform>
            <numerusform>%1 Obsolètes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 Needs Review</source>
        <translation>
            <numerusform>%1 À revoir</numerusform>
            <numerusform>%1 À revoir</numerusform>
        </translation>
    </message>
</context>
</TS>
