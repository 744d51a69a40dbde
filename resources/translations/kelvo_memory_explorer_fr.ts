<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>MemoryCategory</name>
    <message>
        <source>Global Memory</source>
        <translation>Mémoire globale</translation>
    </message>
    <message>
        <source>Project Memory</source>
        <translation>Mémoire du projet</translation>
    </message>
    <message>
        <source>Architecture</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Technical Decisions</source>
        <translation>Décisions techniques</translation>
    </message>
    <message>
        <source>Features</source>
        <translation>Fonctionnalités</translation>
    </message>
    <message>
        <source>Modules</source>
        <translation>Modules</translation>
    </message>
    <message>
        <source>Known Issues</source>
        <translation>Problèmes connus</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <source>Session History</source>
        <translation>Historique des sessions</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Archivés</translation>
    </message>
</context>
<context>
    <name>MemoryEditorModel</name>
    <message>
        <source>The memory “%1” was not saved.</source>
        <translation>La mémoire « %1 » n’a pas été enregistrée.</translation>
    </message>
    <message>
        <source>The memory “%1” is still archived.</source>
        <translation>La mémoire « %1 » reste archivée.</translation>
    </message>
    <message>
        <source>The memory “%1” was not archived.</source>
        <translation>La mémoire « %1 » n’a pas été archivée.</translation>
    </message>
    <message>
        <source>The memory “%1” was not deleted.</source>
        <translation>La mémoire « %1 » n’a pas été supprimée.</translation>
    </message>
    <message>
        <source>The earlier version of “%1” was not restored.</source>
        <translation>La version précédente de « %1 » n’a pas été rétablie.</translation>
    </message>
</context>
<context>
    <name>MemoryExplorerModel</name>
    <message>
        <source>The memory isn&apos;t available.</source>
        <translation>La mémoire n’est pas disponible.</translation>
    </message>
</context>
</TS>
